#pragma once
// The status line: a flat button (a click stops a recording) whose text is
// one line as wide as the pad allows. A text longer than that shows cut with
// "…", and whole in its hint, so a long summary (how an opened tune was
// fitted, with every fret moved) can still be read.
#include <QPushButton>

namespace sev {

class StatusLine : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString fullText READ fullText WRITE setFullText)
public:
    using QPushButton::QPushButton;

    QString fullText() const { return m_full; }
    void setFullText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fit();
    QString m_full;
};

} // namespace sev
