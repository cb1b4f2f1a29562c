#include "ui/KeyDispatcher.h"

#include "core/TimeBase.h"
#include "settings/VirtualKeys.h"
#include "ui/Unit1.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace sev {

KeyDispatcher::KeyDispatcher(TForm1 &form) : QObject(&form), m_form(form) {}

bool KeyDispatcher::inMainWindow(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    return w && w->window() == &m_form;
}

bool KeyDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Taken at the first sight of the event: the note's onset is placed
        // from here, whatever happens before the sound is asked for.
        const TimePoint arrived = m_form.clock().now();
        if (!inMainWindow(watched))
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        m_form.endPadDrag();
        const auto value = shortcutFromKey(ke->key(), ke->modifiers(), ke->nativeScanCode());
        if (!value)
            return false;
        if (ke->isAutoRepeat()) {
            // A held key plays once; the repeats of a bound key go nowhere.
            return m_form.isShortcutBound(*value);
        }
        m_form.setCauseTime(arrived);
        const bool handled = m_form.dispatchShortcut(*value);
        m_form.clearCauseTime();
        return handled;
    }
    case QEvent::MouseButtonPress:
        if (inMainWindow(watched))
            m_form.setCauseTime(m_form.clock().now());
        return false;
    case QEvent::MouseButtonRelease:
        if (inMainWindow(watched))
            m_form.clearCauseTime();
        return false;
    case QEvent::ContextMenu: {
        if (!inMainWindow(watched))
            return false;
        auto *ce = static_cast<QContextMenuEvent *>(event);
        m_form.endPadDrag();
        m_form.popupMenu(ce->globalPos());
        return true;
    }
    default:
        return false;
    }
}

} // namespace sev
