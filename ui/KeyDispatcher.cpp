#include "ui/KeyDispatcher.h"

#include "settings/VirtualKeys.h"
#include "ui/CommandMap.h"
#include "ui/KeyLabels.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace sev {

KeyDispatcher::KeyDispatcher(QWidget &window, Clock &clock, CommandMap &commands, CauseTime &cause,
                             std::function<void()> beforeInput)
    : QObject(&window), m_window(window), m_clock(clock), m_commands(commands), m_cause(cause),
      m_beforeInput(std::move(beforeInput))
{
}

std::optional<CommandMap::PressedKey> KeyDispatcher::pressedKey(const QKeyEvent *ke)
{
    const auto label = shortcutFromKey(ke->key(), ke->modifiers(), ke->nativeScanCode());
    const auto place = noteKeyFromKey(ke->key(), ke->modifiers(), ke->nativeScanCode());
    if (!label && !place)
        return std::nullopt;
    return CommandMap::PressedKey{label.value_or(0), place.value_or(0)};
}

bool KeyDispatcher::inWindow(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    return w && w->window() == &m_window;
}

bool KeyDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Taken at the first sight of the event: the note's onset is placed
        // from here, whatever happens before the sound is asked for.
        const TimePoint arrived = m_clock.now();
        auto *ke = static_cast<QKeyEvent *>(event);
        learnKeyLabel(ke);
        if (!inWindow(watched))
            return false;
        m_beforeInput();
        const auto key = pressedKey(ke);
        if (!key)
            return false;
        if (ke->isAutoRepeat() && m_commands.playsOncePerPress(*key)) {
            // A held note key plays once; its repeats go nowhere. Other
            // commands repeat as a held key does.
            return true;
        }
        m_cause.set(arrived);
        const bool handled = m_commands.dispatchKey(*key);
        m_cause.clear();
        return handled;
    }
    case QEvent::ShortcutOverride: {
        // Qt offers a key to its own shortcuts (the mnemonics of the check
        // box and of the change panel's buttons) before anyone sees it
        // pressed. A key of the command map is ours: claiming it here lets
        // it through as a key press, which the case above dispatches.
        if (!inWindow(watched))
            return false;
        const auto key = pressedKey(static_cast<QKeyEvent *>(event));
        if (!key || !m_commands.isKeyBound(*key))
            return false;
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
        if (inWindow(watched)) {
            m_beforeInput();
            m_cause.set(m_clock.now());
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (inWindow(watched))
            m_cause.clear();
        return false;
    case QEvent::ContextMenu: {
        if (!inWindow(watched))
            return false;
        auto *ce = static_cast<QContextMenuEvent *>(event);
        m_beforeInput();
        m_commands.popup(ce->globalPos());
        return true;
    }
    default:
        return false;
    }
}

} // namespace sev
