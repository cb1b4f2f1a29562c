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

int KeyDispatcher::heldKeyId(const QKeyEvent *ke)
{
    return ke->nativeScanCode() ? int(ke->nativeScanCode()) : -ke->key();
}

bool KeyDispatcher::isRepeat(const QKeyEvent *ke)
{
    // A press is a repeat when its key is still down, as far as we know: the
    // platform's repeat flag alone is not enough. An X server repeats a key
    // as a release and a press of the same instant, and Qt flags the pair
    // only when the press has already arrived as it reads the release: one
    // pair in a few reached us as a real release and press, and the note
    // played again. And Qt keeps calling a key's presses repeats after a
    // repeat whose release went to another program, so the first press back
    // in the window was lost.
    const int id = heldKeyId(ke);
    const auto released = m_releasedAt.constFind(id);
    const bool sameInstant =
        ke->timestamp() != 0 && released != m_releasedAt.constEnd() && *released == ke->timestamp();
    const bool repeat = m_held.contains(id) || sameInstant || (ke->isAutoRepeat() && !m_focusLost);
    m_focusLost = false;
    m_held.insert(id);
    return repeat;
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
        if (isRepeat(ke) && m_commands.playsOncePerPress(*key)) {
            // A held note key plays once; its repeats go nowhere. Other
            // commands repeat as a held key does.
            return true;
        }
        m_cause.set(arrived);
        const bool handled = m_commands.dispatchKey(*key);
        m_cause.clear();
        return handled;
    }
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (!ke->isAutoRepeat()) {
            m_held.remove(heldKeyId(ke));
            m_releasedAt.insert(heldKeyId(ke), ke->timestamp());
        }
        return false;
    }
    case QEvent::WindowDeactivate:
        // The release of a key held now goes to another window, or to no
        // one we hear of: nothing counts as held any more.
        if (watched == &m_window) {
            m_held.clear();
            m_focusLost = true;
        }
        return false;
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
