#include "ui/PadButton.h"

#include "ui/ColorConv.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace sev {

PadButton::PadButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setAttribute(Qt::WA_Hover, true);
}

void PadButton::setFaceColor(TColor c)
{
    m_face = c;
    update();
}

void PadButton::setTextColor(TColor c)
{
    m_text = c;
    update();
}

void PadButton::setTextStyle(TextStyle s)
{
    if (m_style == s)
        return;
    m_style = s;
    update();
}

void PadButton::enterEvent(QEnterEvent *e)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(e);
    emit mouseEntered();
}

void PadButton::leaveEvent(QEvent *e)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(e);
    emit mouseLeft();
}

void PadButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    QColor face = toQColor(m_face);
    if (!isEnabled())
        face = face.lighter(105);
    p.fillRect(r, face);

    // A frame: the hot-track colour while the mouse is over the button, the
    // highlight colour while it is pressed, a quiet edge otherwise.
    QColor frame = face.darker(135);
    int frameWidth = 1;
    if (down) {
        frame = toQColor(m_highlight);
        frameWidth = 2;
    } else if (m_hotTrack && m_hovered && isEnabled()) {
        frame = toQColor(m_hotTrackColor);
        frameWidth = 2;
    }
    p.setPen(QPen(frame, frameWidth));
    p.drawRect(r.adjusted(frameWidth / 2, frameWidth / 2, -(frameWidth + 1) / 2, -(frameWidth + 1) / 2));
    if (hasFocus() && !down) {
        p.setPen(QPen(face.darker(160), 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }

    QColor textColor = isEnabled() ? toQColor(m_text) : toQColor(m_text).lighter(160);
    QRect textRect = r;
    if (down)
        textRect.translate(1, 1);
    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (m_style == TextStyle::Raised) {
        // Embossed caption: a light edge above-left, a dark one below-right.
        p.setPen(QColor(255, 255, 255));
        p.drawText(textRect.translated(-1, -1), flags, text());
        p.setPen(m_light ? face.darker(140) : QColor(64, 64, 64));
        p.drawText(textRect.translated(1, 1), flags, text());
    }
    p.setPen(textColor);
    p.drawText(textRect, flags, text());
}

} // namespace sev
