#pragma once
// The help window: a frameless, always-on-top window with a blue title panel
// that moves it, a close button that hides it, and the fixed help text.
// Created once with the main window as its owner; shown and hidden only.
#include "ui/Language.h"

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
    // Speaks the interface's language, and follows it when it changes.
    explicit HelpWindow(QWidget *owner);

    // Shows the window; when it is already visible, only brings it to the front.
    void showWindow();

    // Swaps the help text, its title and the window caption. The reader keeps
    // their place as near as the two texts allow: the same share of the text
    // stays scrolled past (both texts have the same sections in the same order).
    void setLanguage(Language language);
    Language language() const { return m_language; }

    // The lines of the help text in a language; the last two are the maker's
    // web and e-mail addresses.
    static QStringList helpLines(Language language);
    static QString titleText(Language language);
    static QString captionText(Language language);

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
    Language m_language = Language::Turkish;
    bool m_placed = false;
    // Our own drag, where the platform has no system move (no window manager).
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace sev
