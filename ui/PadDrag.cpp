#include "ui/PadDrag.h"

#include "ui/QtEventLoop.h"
#include "ui/WindowPlacement.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace sev {

PadDrag::PadDrag(QWidget &window, QWidget &pad) : QObject(&window), m_window(window), m_pad(pad)
{
    pad.installEventFilter(this);
}

bool PadDrag::applicationStateChanged(bool active)
{
    // The window manager holds pointer and keyboard while it moves the
    // window, and the program looks inactive meanwhile: that is our own
    // move, not a switch to another program. Getting them back ends it
    // (the button's release went to the window manager).
    if (!m_dragging || !m_systemMove)
        return false;
    if (active) {
        m_regainedInput = true;
        end();
    }
    return true;
}

void PadDrag::windowMoved()
{
    if (m_dragging)
        m_lastMove = SteadyClock::now();
}

bool PadDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_pad)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit doubleClicked();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            break;
        end();
        m_pressed = true;
        m_startGlobal = me->globalPosition().toPoint();
        m_startWindow = m_window.pos();
        break;
    }
    case QEvent::MouseMove: {
        // The move starts with the mouse moving, not with the press: a
        // window manager takes the pointer for its move, and a plain click
        // (or the second click of a double click) must stay ours.
        auto *me = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(me->buttons() & Qt::LeftButton))
            break;
        const QPoint travelled = me->globalPosition().toPoint() - m_startGlobal;
        if (!m_dragging && travelled.manhattanLength() >= MoveThreshold) {
            m_dragging = true;
            QtEventLoop::modalClock().begin(SteadyClock::now());
            // The window catches up with the pointer first: a window
            // manager's move goes on from where the pointer is now. (A
            // compositor without global positions takes it from the press.)
            if (canPlaceWindows())
                m_window.move(m_startWindow + travelled);
            QWindow *w = m_window.windowHandle();
            m_systemMove = w && w->startSystemMove();
            m_lastMove = SteadyClock::now();
        }
        if (m_dragging && !m_systemMove)
            m_window.move(m_startWindow + travelled);
        break;
    }
    case QEvent::MouseButtonRelease:
        // Qt lets the button go as the window manager takes the pointer for
        // its move; the move itself goes on.
        m_pressed = false;
        if (!m_systemMove)
            end();
        break;
    case QEvent::Hide:
        m_pressed = false;
        end();
        break;
    case QEvent::Enter:
        // A Wayland compositor takes the pointer away for its move and
        // gives it back, over the pad that moved with it, as the button is
        // let go; the window never hears of its move otherwise.
        if (m_dragging && m_systemMove && !canPlaceWindows())
            end();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PadDrag::end()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // The window manager's move ends with a button release that only it
    // sees: unless it ended as we got pointer and keyboard back (now), the
    // drag lasted until the window last moved. A Wayland window hears of no
    // move: its drag ends now, with the pointer's return.
    const TimePoint end = m_systemMove && !m_regainedInput && canPlaceWindows() ? m_lastMove : SteadyClock::now();
    m_systemMove = false;
    m_regainedInput = false;
    QtEventLoop::modalClock().end(end);
}

} // namespace sev
