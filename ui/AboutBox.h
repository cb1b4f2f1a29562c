#pragma once
// The about box: the maker's addresses and the year in a small always-on-top
// dialog. A click anywhere on it or any key (a modifier alone included)
// hides it. Created once with the main window as its owner.
#include <QWidget>

class QLabel;

namespace sev {

class AboutBox : public QWidget {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *owner);

    // Shows the box; when it is already visible, only brings it to the front.
    void showWindow();

    // The label's text: five lines separated by CR.
    static QString aboutText();

    QLabel *label() const { return m_label; }

protected:
    bool event(QEvent *event) override;

private:

    QLabel *m_label = nullptr;
    bool m_placed = false;
};

} // namespace sev
