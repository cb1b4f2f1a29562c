#pragma once
// Dragging the bare pad moves the window, as its title bar would: the window
// manager's move where there is one, our own otherwise. A double click on
// the pad is the pad's own command. The drag counts as a modal interaction:
// a recorded pause leaves it out.
#include "base/TimeBase.h"

#include <QObject>
#include <QPoint>

class QWidget;

namespace sev {

class PadDrag : public QObject {
    Q_OBJECT
public:
    PadDrag(QWidget &window, QWidget &pad);

    // The application lost or got back the input: true when that was the
    // window manager's move of ours (taken care of here), not a switch to
    // another program.
    bool applicationStateChanged(bool active);
    // The window moved (on the screen).
    void windowMoved();
    // Ends a drag (any later key or click does too: the window manager may
    // keep the button release to itself).
    void end();

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int MoveThreshold = 3; // pixels a click may wobble and stay a click
    QWidget &m_window;
    QWidget &m_pad;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_regainedInput = false;   // the window manager gave pointer and keyboard back
    TimePoint m_lastMove{};         // when the window last moved during a drag
    bool m_systemMove = false;
    QPoint m_startGlobal;
    QPoint m_startWindow;
};

} // namespace sev
