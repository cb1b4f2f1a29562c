/*
 * The view-scale arithmetic: every scaled edge and font size goes through mulDiv, so each value is
 * rounded once to the nearest pixel.
 */
#include "ui/ViewScale.h"

#include <algorithm>
#include <cmath>

namespace sev {

int mulDiv(int a, int m, int d)
{
    const long long num = static_cast<long long>(a) * m;
    const long long q = (2 * num + (num >= 0 ? d : -d)) / (2LL * d);
    return static_cast<int>(q);
}

QRect scaleRect(const QRect &r, int m, int d)
{
    const int left = mulDiv(r.left(), m, d);
    const int top = mulDiv(r.top(), m, d);
    const int right = mulDiv(r.left() + r.width(), m, d);
    const int bottom = mulDiv(r.top() + r.height(), m, d);
    return QRect(left, top, right - left, bottom - top);
}

int pointsFromPixels(double pixels)
{
    return static_cast<int>(std::lround(pixels * 72.0 / 96.0));
}

int pixelsFromPoints(int points)
{
    // A font is never set below one pixel.
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

QString scaleActionId(int percent)
{
    // 0 gives "scale-100", a value in kViewScales gives its own command such as "scale-125", and
    // any other value, 100 included, gives an empty text.
    if (percent == 0)
        return QStringLiteral("scale-100");
    if (std::find(kViewScales.begin(), kViewScales.end(), percent) == kViewScales.end())
        return {};
    return QStringLiteral("scale-%1").arg(percent);
}

} // namespace sev
