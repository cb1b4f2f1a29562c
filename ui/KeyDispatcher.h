#pragma once
// The main window's key dispatcher: an application event filter that sees a
// key press before any control of the main window does, notes when it
// arrived (the cause time of the sound), and runs the command bound to it in
// the window's order: pop-up menu entries, then the window's actions, else
// the key goes on to the focused control. It also opens the pop-up menu on a
// right click anywhere on the window.
#include <QObject>

namespace sev {

class TForm1;

class KeyDispatcher : public QObject {
    Q_OBJECT
public:
    explicit KeyDispatcher(TForm1 &form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inMainWindow(QObject *watched) const;

    TForm1 &m_form;
};

} // namespace sev
