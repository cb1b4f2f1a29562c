#pragma once
// The main window's key dispatcher: an application event filter that sees a
// key press before any control of the main window does, notes when it
// arrived (the cause time of the sound), and runs the command bound to it
// through the command map: pop-up menu entries, then the actions, else the
// key goes on to the focused control. A held note key plays once: the
// dispatcher knows which keys are down, and forgets them when the window
// loses the activation (their releases go elsewhere). It also opens the
// pop-up menu on a right click anywhere on the window.
#include "base/TimeBase.h"
#include "ui/CommandMap.h"

#include <QObject>
#include <QHash>
#include <QSet>
#include <functional>
#include <optional>

class QKeyEvent;

class QWidget;

namespace sev {

// The time of the input event being handled (the key or mouse press that
// caused the current command), or now when there is none.
class CauseTime {
public:
    explicit CauseTime(Clock &clock) : m_clock(clock) {}
    TimePoint get() const { return m_has ? m_time : m_clock.now(); }
    void set(TimePoint t) { m_time = t; m_has = true; }
    void clear() { m_has = false; }

private:
    Clock &m_clock;
    TimePoint m_time{};
    bool m_has = false;
};

class KeyDispatcher : public QObject {
    Q_OBJECT
public:
    // beforeInput runs on every key press and mouse press in the
    // window before it is handled (the window ends a drag by its pad there).
    KeyDispatcher(QWidget &window, Clock &clock, CommandMap &commands, CauseTime &cause,
                  std::function<void()> beforeInput);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static std::optional<CommandMap::PressedKey> pressedKey(const QKeyEvent *ke);
    // The key held down: its native key code, or the key when there is none.
    static int heldKeyId(const QKeyEvent *ke);
    // Whether a key press repeats a press still held (notes it held).
    bool isRepeat(const QKeyEvent *ke);
    bool inWindow(QObject *watched) const;

    QWidget &m_window;
    Clock &m_clock;
    CommandMap &m_commands;
    CauseTime &m_cause;
    std::function<void()> m_beforeInput;
    // Keys pressed in the window and not let go, as far as we heard.
    QSet<int> m_held;
    // When each key was last let go (the platform's event time).
    QHash<int, quint64> m_releasedAt;
    // The window lost the activation since the last key press.
    bool m_focusLost = false;
};

} // namespace sev
