#pragma once
// Fonts by pixel height: the windows are laid out in pixels, so their fonts are too.
#include <QFont>

namespace sev {

inline QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace sev
