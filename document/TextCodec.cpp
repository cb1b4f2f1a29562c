/*
 * Converts between QString and the bytes of the four TextEncoding values: it detects and produces
 * byte-order marks, decodes, and appends encoded text. Windows-1254 goes both ways through
 * HighHalf, whose reverse is built once into a table indexed by UTF-16 code unit. UTF-8 decoding
 * uses QStringDecoder, while UTF-8 encoding and UTF-16 in both directions work by hand on code
 * units. A reader calls detectByteOrderMark, then decodeText on the bytes after the mark; a writer
 * appends byteOrderMark and then appendEncoded.
 */
#include "document/TextCodec.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace sev {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Windows-1254 bytes 0x80..0xFF. The bytes the code page leaves undefined
// (81, 8D, 8E, 8F, 90, 9D, 9E) map to the C1 control of the same value.
constexpr std::array<char16_t, 128> HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF, // F8
};

// UTF-16 code unit -> Windows-1254 byte, 0 where the code page has none
// (U+0000 itself is handled before the lookup).
const std::array<std::uint8_t, 0x10000> &ansiEncodeTable()
{
    // Built on first use and kept for the life of the program, so every later call returns the
    // same table without rebuilding it.
    static const auto table = [] {
        auto *t = new std::array<std::uint8_t, 0x10000>{};
        for (unsigned c = 1; c < 0x80; ++c)
            (*t)[c] = static_cast<std::uint8_t>(c);
        // Filling the table from HighHalf makes encoding the exact reverse of decodeAnsi, so the
        // C1 controls that undefined bytes decode to encode back to those same bytes.
        for (unsigned b = 0; b < 128; ++b)
            (*t)[HighHalf[b]] = static_cast<std::uint8_t>(0x80 + b);
        return t;
    }();
    return *table;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendAnsi(QByteArray &out, QStringView text)
{
    const auto &table = ansiEncodeTable();
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        // A surrogate pair is one character the code page lacks: one "?".
        if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(s[i + 1]))
            ++i;
        const std::uint8_t b = table[c];
        out.append(b ? static_cast<char>(b) : '?');
    }
}

void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        // Held as char32_t so a joined surrogate pair fits. One continuation byte is shared by all
        // lengths at the end; for example, U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
        char32_t c = s[i];
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        if (isHighSurrogate(static_cast<char16_t>(c)) && i + 1 < n && isLowSurrogate(s[i + 1])) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written in
            // four bytes starting with F0.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement; // UTF-8 cannot carry a lone surrogate
        }
        if (c < 0x800) {
            out.append(static_cast<char>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out.append(static_cast<char>(0xE0 | (c >> 12)));
            out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out.append(static_cast<char>(0xF0 | (c >> 18)));
            out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        // This always holds here, since ASCII returned early and the replacement is above 0x7F; it
        // adds the last six bits of every multi-byte form.
        if (c >= 0x80)
            out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendUtf16(QByteArray &out, QStringView text, bool bigEndian)
{
    const qsizetype start = out.size();
    // Each code unit becomes exactly two bytes, so the array is grown once and filled through a
    // pointer. Surrogates are copied unpaired or not, which keeps them as they were read.
    out.resize(start + text.size() * 2);
    char *p = out.data() + start;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        *p++ = bigEndian ? hi : lo;
        *p++ = bigEndian ? lo : hi;
    }
}

QString decodeAnsi(QByteArrayView bytes)
{
    // One character per byte, so the string has its final length from the start.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *d++ = b < 0x80 ? char16_t(b) : HighHalf[b - 0x80];
    }
    return text;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    const bool oddByte = bytes.size() % 2 != 0;
    // For example, 5 bytes give 2 code units plus one replacement character, 3 characters in all.
    QString text(units + (oddByte ? 1 : 0), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i, b += 2)
        *d++ = bigEndian ? char16_t((b[0] << 8) | b[1]) : char16_t((b[1] << 8) | b[0]);
    if (oddByte)
        *d = Replacement; // half a code unit is no character
    return text;
}

} // namespace

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Ansi: break;
    }
    return {};
}

// The Ansi result with length 0 means there is no mark; the caller then decodes the whole buffer.
// A null `encoding` only skips reporting the encoding.
qsizetype detectByteOrderMark(QByteArrayView bytes, TextEncoding *encoding)
{
    TextEncoding found = TextEncoding::Ansi;
    qsizetype length = 0;
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3))) {
        found = TextEncoding::Utf8;
        length = 3;
    } else if (bytes.startsWith(QByteArrayView("\xFF\xFE", 2))) {
        found = TextEncoding::Utf16LE;
        length = 2;
    } else if (bytes.startsWith(QByteArrayView("\xFE\xFF", 2))) {
        found = TextEncoding::Utf16BE;
        length = 2;
    }
    if (encoding)
        *encoding = found;
    return length;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: {
        // The file's own mark is already skipped: a further U+FEFF is text
        // (QString::fromUtf8 would drop it, and the list would change).
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case TextEncoding::Utf16LE: return decodeUtf16(bytes, false);
    case TextEncoding::Utf16BE: return decodeUtf16(bytes, true);
    case TextEncoding::Ansi: break;
    }
    return decodeAnsi(bytes);
}

// The mark is never written here; a caller writing a file appends byteOrderMark first.
void appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: appendUtf8(out, text); return;
    case TextEncoding::Utf16LE: appendUtf16(out, text, false); return;
    case TextEncoding::Utf16BE: appendUtf16(out, text, true); return;
    case TextEncoding::Ansi: break;
    }
    appendAnsi(out, text);
}

} // namespace sev
