#pragma once
// Reads the screen dumps of xwd (the X window dump format) into an image, so
// a test's screenshot can be saved as PNG and looked at or measured.
#include <QImage>
#include <QString>

namespace e2e {

// The dump at `path` as an RGB image; a null image when the file is not a
// true-colour dump of 24 or 32 bits per pixel.
QImage readXwd(const QString &path);

} // namespace e2e
