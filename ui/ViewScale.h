#pragma once
// The arithmetic of the view scale: the window's controls are laid out in
// pixels and scaled by whole-number ratios, edges rounded to the nearest pixel.
#include <QRect>
#include <QString>
#include <array>

namespace sev {

// The scales the view offers besides the designed size, in per cent.
constexpr std::array<int, 6> kViewScales{80, 90, 110, 125, 150, 200};

// a * m / d rounded to the nearest whole number (halves away from zero).
int mulDiv(int a, int m, int d);
// A rectangle with its edges scaled by m / d, so neighbours stay neighbours.
QRect scaleRect(const QRect &r, int m, int d);
// A font's size in points from its pixel height at 96 dpi, and back.
int pointsFromPixels(double pixels);
int pixelsFromPoints(int points);
// The command that sets a stored view scale (0: the designed size), or an
// empty text for a value no command sets.
QString scaleActionId(int percent);

} // namespace sev
