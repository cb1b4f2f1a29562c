/*
 * Turns stored TColor values into QColors for painting, and QColors back into stored values. A
 * system colour is looked up by its low byte in the current application palette on every call, so
 * it follows palette changes. clNone and clDefault become the palette's window colour. Any other
 * value is unpacked with red in the low byte, then green, then blue. setBackground applies the
 * result to a widget's Window role.
 */
#include "ui/ColorConv.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace sev {

namespace {
QColor systemQColor(int index)
{
    // The palette is read on each call and never cached, so a palette change shows the next time a
    // colour is converted.
    const QPalette p = QApplication::palette();
    switch (index) {
    case 0: return p.color(QPalette::Button);           // clScrollBar
    case 1: return p.color(QPalette::Window);           // clBackground
    case 2: return p.color(QPalette::Highlight);        // clActiveCaption
    case 3: return p.color(QPalette::Inactive, QPalette::Highlight);
    case 4: return p.color(QPalette::Window);           // clMenu
    case 5: return p.color(QPalette::Base);             // clWindow
    case 6: return p.color(QPalette::Shadow);           // clWindowFrame
    case 7: return p.color(QPalette::WindowText);       // clMenuText
    case 8: return p.color(QPalette::WindowText);       // clWindowText
    case 9: return p.color(QPalette::HighlightedText);  // clCaptionText
    case 10: case 11: return p.color(QPalette::Window);
    case 12: return p.color(QPalette::Dark);            // clAppWorkSpace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);          // clBtnFace
    case 16: return p.color(QPalette::Dark);            // clBtnShadow
    case 17: return p.color(QPalette::Disabled, QPalette::WindowText); // clGrayText
    case 18: return p.color(QPalette::ButtonText);      // clBtnText
    case 19: return p.color(QPalette::Inactive, QPalette::WindowText);
    case 20: return p.color(QPalette::Light);           // clBtnHighlight
    case 21: return p.color(QPalette::Shadow);          // cl3DDkShadow
    case 22: return p.color(QPalette::Midlight);        // cl3DLight
    case 23: return p.color(QPalette::ToolTipText);     // clInfoText
    case 24: return p.color(QPalette::ToolTipBase);     // clInfoBk
    case 26: return p.color(QPalette::Link);            // clHotLight
    case 27: return p.color(QPalette::Highlight);
    case 28: return p.color(QPalette::Inactive, QPalette::Highlight);
    case 29: return p.color(QPalette::Highlight);       // clMenuHighlight
    case 30: return p.color(QPalette::Window);          // clMenuBar
    // Index 25, and any index outside 0 to 30, gets the window colour.
    default: return p.color(QPalette::Window);
    }
}
} // namespace

QColor toQColor(TColor c)
{
    // Only the low byte picks the palette role, so system colours differ from one another only in
    // that byte.
    if (isSystemColor(c))
        return systemQColor(c & 0xFF);
    if (c == clNone || c == clDefault)
        return QApplication::palette().color(QPalette::Window);
    // Example: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor fromQColor(const QColor &c)
{
    // Alpha is dropped; only the three channels are packed.
    return rgbColor(c.red(), c.green(), c.blue());
}

void setBackground(QWidget *w, TColor c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(c));
    w->setPalette(p);
    // Without auto-fill, Qt does not paint the Window role behind a child widget, so the palette
    // change alone would not show.
    w->setAutoFillBackground(true);
}

} // namespace sev
