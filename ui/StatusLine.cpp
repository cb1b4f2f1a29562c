#include "ui/StatusLine.h"

#include <QEvent>
#include <QFontMetrics>

namespace sev {

void StatusLine::setFullText(const QString &text)
{
    m_full = text;
    fit();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fit(); // the view scale changes the width and the font
}

void StatusLine::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

void StatusLine::fit()
{
    // The room for the text: the button less its left padding and a little
    // air on both sides, so the last letter is never clipped.
    const int room = std::max(0, width() - 8);
    const QFontMetrics metrics(font());
    const QString shown =
        metrics.horizontalAdvance(m_full) <= room ? m_full : metrics.elidedText(m_full, Qt::ElideRight, room);
    setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}

} // namespace sev
