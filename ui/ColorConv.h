#pragma once
// Stored colours (TColor) to Qt colours and back. System colours follow the
// application palette, so a control left at clBtnFace keeps looking native.
#include "base/Color.h"
#include <QColor>

class QWidget;

namespace sev {
QColor toQColor(TColor c);
// A fixed colour from what a colour dialog picked (never a system colour).
TColor fromQColor(const QColor &c);
// Fills a widget's background with a stored colour.
void setBackground(QWidget *w, TColor c);
} // namespace sev
