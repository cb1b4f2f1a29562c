#pragma once
// A key field: whatever key is pressed in it, with whatever modifiers (Tab,
// Esc, Enter and the F keys included), becomes its shortcut value, shown by
// the label the user's layout gives the key. Pressing
// modifiers alone shows them until a key follows; released, the field shows
// its value again.
#include <QLineEdit>
#include <cstdint>
#include <optional>

class QKeyEvent;

namespace sev {

// The shortcut value of a key event as a note key (its place, see
// settings/VirtualKeys.h), with the platform's own key information where it
// has some.
std::optional<std::uint16_t> shortcutFromKeyEvent(const QKeyEvent *event);

class HotKeyField : public QLineEdit {
    Q_OBJECT
public:
    explicit HotKeyField(QWidget *parent = nullptr);

    std::uint16_t value() const { return m_value; }
    // Keeps only the virtual-key code and the three modifier bits.
    void setValue(std::uint32_t value);

signals:
    void valueChanged(std::uint16_t value);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showValue();

    std::uint16_t m_value = 0;
};

} // namespace sev
