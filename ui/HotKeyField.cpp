#include "ui/HotKeyField.h"

#include "settings/VirtualKeys.h"
#include "ui/KeyLabels.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace sev {

std::optional<std::uint16_t> shortcutFromKeyEvent(const QKeyEvent *event)
{
#ifdef Q_OS_WIN
    // Windows hands us the virtual-key code itself.
    const quint32 vk = event->nativeVirtualKey();
    if (vk > 0 && vk < 256 && !isModifierKey(event->key())) {
        switch (vk) {
        case 0x10: case 0x11: case 0x12: case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5:
            return std::nullopt;
        default:
            return static_cast<std::uint16_t>(vk | shortcutModifierBits(event->modifiers()));
        }
    }
#endif
    // The fields hold note keys: places on the board.
    return noteKeyFromKey(event->key(), event->modifiers(), event->nativeScanCode());
}

HotKeyField::HotKeyField(QWidget *parent)
    : QLineEdit(parent)
{
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    setDragEnabled(false);
    showValue();
}

void HotKeyField::setValue(std::uint32_t value)
{
    const std::uint16_t v = normalizedShortcut(value);
    const bool changed = v != m_value;
    m_value = v;
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

void HotKeyField::showValue()
{
    setText(shortcutText(m_value, keyLabels()));
    setCursorPosition(static_cast<int>(text().size()));
}

bool HotKeyField::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Every key belongs to the field, none to a shortcut of the window.
        e->accept();
        return true;
    case QEvent::KeyPress:
        // Before the widget's own handling, which would move the focus on Tab.
        keyPressEvent(static_cast<QKeyEvent *>(e));
        return true;
    case QEvent::KeyRelease:
        keyReleaseEvent(static_cast<QKeyEvent *>(e));
        return true;
    case QEvent::Show:
        // The user may have switched layouts since the value was shown.
        showValue();
        return QLineEdit::event(e);
    default:
        return QLineEdit::event(e);
    }
}

void HotKeyField::keyPressEvent(QKeyEvent *e)
{
    e->accept();
    learnKeyLabel(e);
    if (isModifierKey(e->key())) {
        const std::uint16_t bits = shortcutModifierBits(e->modifiers());
        if (bits) {
            setText(shortcutModifierText(bits));
            setCursorPosition(static_cast<int>(text().size()));
        }
        return;
    }
    if (const auto v = shortcutFromKeyEvent(e))
        setValue(*v);
    else
        showValue();
}

void HotKeyField::keyReleaseEvent(QKeyEvent *e)
{
    e->accept();
    // A modifier let go without a key: back to the value.
    if (isModifierKey(e->key()))
        showValue();
}

void HotKeyField::inputMethodEvent(QInputMethodEvent *e)
{
    e->ignore();
}

void HotKeyField::contextMenuEvent(QContextMenuEvent *e)
{
    // No edit menu: paste or cut would put text in place of a key.
    e->accept();
}

void HotKeyField::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    setCursorPosition(static_cast<int>(text().size()));
}

void HotKeyField::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    showValue();
}

} // namespace sev
