#pragma once
// Text encodings of note-list files and text exports. Files without a
// byte-order mark are 8-bit text in Windows-1254 (the Turkish ANSI code
// page), decoded and encoded by a table of our own: Qt 6 only offers it
// with ICU, and we want the same bytes on every platform.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace sev {

enum class TextEncoding {
    Ansi,     // Windows-1254, never a byte-order mark
    Utf8,     // EF BB BF
    Utf16LE,  // FF FE
    Utf16BE,  // FE FF
};

// The mark that precedes text in this encoding (empty for Ansi).
QByteArray byteOrderMark(TextEncoding encoding);

// Detects a leading byte-order mark; returns its length (0 when none) and
// the encoding it selects (Ansi when none).
qsizetype detectByteOrderMark(QByteArrayView bytes, TextEncoding *encoding);

// Decoding never fails: invalid UTF-8 and a lone trailing byte of UTF-16
// become U+FFFD; unpaired UTF-16 surrogates are kept as they are, so they
// are written back unchanged. Bytes that Windows-1254 leaves undefined map
// to the C1 control of the same value, as Windows does.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// Appends the text to `out` in the encoding, without a mark. A character
// that Windows-1254 lacks is written as "?" (one per code point).
void appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding);

} // namespace sev
