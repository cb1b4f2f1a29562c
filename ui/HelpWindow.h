#pragma once
// The help window: a frameless, always-on-top window with a blue title panel
// that moves it, a close button that hides it, and the fixed help text.
// Created once with the main window as its owner; shown and hidden only.
#include <QPoint>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace sev {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *owner);

    // Shows the window; when it is already visible, only brings it to the front.
    void showWindow();

    // The 54 lines of the help text (the last two are the maker's web and
    // e-mail addresses).
    static QStringList helpLines();

    QWidget *titlePanel() const { return m_titlePanel; }
    QToolButton *closeButton() const { return m_closeButton; }
    QPlainTextEdit *memo() const { return m_memo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeClicked();

    QWidget *m_titlePanel = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_titleText = nullptr;
    QToolButton *m_closeButton = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    bool m_placed = false;
    // Our own drag, where the platform has no system move (no window manager).
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace sev
