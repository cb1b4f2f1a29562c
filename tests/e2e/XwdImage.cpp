/*
 * Turns an xwd screen dump into an RGB32 image. The header of 25 big-endian numbers is read and
 * checked, and only ZPixmap dumps of a true- or direct-colour visual at 24 or 32 bits per pixel
 * pass. Each pixel is built from its bytes in the dump's byte order, and each colour mask is then
 * scaled to 0–255. A file that fails any check gives a null image.
 */
#include "tests/e2e/XwdImage.h"

#include <QFile>
#include <QtEndian>
#include <bit>

namespace e2e {

namespace {

// The header's fields, in the order of the format (each a 32-bit number,
// most significant byte first).
enum Field {
    HeaderSize, FileVersion, PixmapFormat, PixmapDepth, PixmapWidth, PixmapHeight, XOffset, ByteOrder,
    BitmapUnit, BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
    BlueMask, BitsPerRgb, ColormapEntries, NColors, FieldCount = 25
};
constexpr int ZPixmap = 2;
constexpr int TrueColor = 4, DirectColor = 5;
constexpr int ColorEntrySize = 12;

// Scales the masked bits to 0–255: for mask 0x1f the shift is 0 and max is 31, so 16 becomes 16 *
// 255 / 31 = 131; a zero mask gives 0.
int channel(quint32 pixel, quint32 mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const quint32 max = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

QImage readXwd(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    if (data.size() < FieldCount * 4)
        return {};
    quint32 h[FieldCount];
    for (int i = 0; i < FieldCount; ++i)
        h[i] = qFromBigEndian<quint32>(data.constData() + 4 * i);
    if (h[FileVersion] != 7 || h[PixmapFormat] != ZPixmap
        || (h[VisualClass] != TrueColor && h[VisualClass] != DirectColor)
        || (h[BitsPerPixel] != 32 && h[BitsPerPixel] != 24))
        return {};
    const int width = int(h[PixmapWidth]), height = int(h[PixmapHeight]);
    const qint64 bpl = h[BytesPerLine], bytes = h[BitsPerPixel] / 8;
    // Pixels start HeaderSize bytes in, past NColors colour entries of 12 bytes each.
    const qint64 start = qint64(h[HeaderSize]) + qint64(h[NColors]) * ColorEntrySize;
    // The 64-bit sums keep a large header or row length from wrapping, and this check keeps every
    // row read below inside the data.
    if (width <= 0 || height <= 0 || bpl < width * bytes || start + bpl * height > data.size())
        return {};
    const bool lsbFirst = h[ByteOrder] == 0;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const uchar *>(data.constData() + start + bpl * y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar *p = line + x * bytes;
            quint32 v = 0;
            // Example: the four bytes 11 22 33 44 give 0x44332211 when the least significant byte
            // comes first, and 0x11223344 otherwise.
            for (int b = 0; b < bytes; ++b)
                v |= quint32(p[b]) << (8 * (lsbFirst ? b : bytes - 1 - b));
            out[x] = qRgb(channel(v, h[RedMask]), channel(v, h[GreenMask]), channel(v, h[BlueMask]));
        }
    }
    return image;
}

} // namespace e2e
