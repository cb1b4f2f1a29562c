/*
 * Finds, reads and writes the key file of fourteen note values. read opens the file and hands its
 * bytes to parse, which detects the byte-order mark, decodes the text, splits it with splitLines
 * and reads each line as a strict integer; the form it finds is stored in m_encoding. write calls
 * encode with that stored form, so a save keeps the form the file was read in, and replaces the
 * file whole.
 */
#include "settings/KeyFile.h"

#include "base/AtomicFile.h"
#include "base/Error.h"
#include "base/IntText.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace sev {

QString KeyFile::chooseLocation(const QString &programDir)
{
    QString dir = programDir;
    // An empty, missing, non-directory or read-only program directory falls back to the per-user
    // settings folder.
    if (!dir.isEmpty() && QFileInfo(dir).isDir() && QFileInfo(dir).isWritable()) {
        // A separator is added only when the path does not already end with either slash.
        if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
            dir += QLatin1Char('/');
        return dir + fileName();
    }
    return SettingsStore::userFolder() + QLatin1Char('/') + fileName();
}

std::vector<QString> KeyFile::splitLines(const QString &text)
{
    std::vector<QString> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Example: "1\r\n2\n\n3" gives "1", "2", "", "3"; an empty text gives no lines at all.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.push_back(text.mid(start, i - start));
        // CR followed by LF is one break: the LF is skipped so that it does not end an empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A final break leaves start equal to n, so "1\r\n" gives the single line "1".
    if (start < n)
        lines.push_back(text.mid(start));
    return lines;
}

namespace {

QString decodeAnsi(QByteArrayView bytes)
{
    // Text without a mark is the Turkish 8-bit code page; only digits are
    // expected, so Latin-1 serves when the converter is not available.
    QStringDecoder decoder("windows-1254");
    if (decoder.isValid())
        return decoder.decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

KeyFileContent KeyFile::read()
{
    const QFileInfo info(m_path);
    // A missing path or a directory is not an error: the default content has status Missing, and
    // m_encoding is left unchanged.
    if (!info.exists() || info.isDir())
        return KeyFileContent();

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::FileOpen, QDir::toNativeSeparators(m_path), file.errorString());
    return parse(file.readAll(), &m_encoding);
}

KeyFileContent KeyFile::parse(QByteArrayView bytes, KeyFileEncoding *encoding)
{
    KeyFileContent result;
    QString text;
    // The UTF-8 mark is checked first, then the two UTF-16 marks; the mark is removed before
    // decoding, and a text with no mark goes to the 8-bit decoder.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *encoding = KeyFileEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        *encoding = KeyFileEncoding::Utf16LeBom;
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        *encoding = KeyFileEncoding::Utf16BeBom;
        text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
    } else {
        *encoding = KeyFileEncoding::Ansi;
        text = decodeAnsi(bytes);
    }

    const std::vector<QString> lines = splitLines(text);
    result.lineCount = static_cast<int>(lines.size());
    // The encoding is already set by this point, so a file with the wrong number of lines still
    // keeps its form for the next write.
    if (lines.size() != static_cast<std::size_t>(NoteCount)) {
        result.status = KeyFileContent::Status::WrongLineCount;
        return result;
    }
    for (int k = 0; k < NoteCount; ++k) {
        try {
            // Values are appended in line order, so at a bad line they hold exactly the lines
            // before it.
            result.values.push_back(readIntStrict(lines[static_cast<std::size_t>(k)]));
        } catch (const Error &e) {
            result.status = KeyFileContent::Status::BadLine;
            result.badLine = k;
            result.error = e;
            return result;
        }
    }
    result.status = KeyFileContent::Status::Values;
    return result;
}

QByteArray KeyFile::encode(const std::array<std::uint16_t, NoteCount> &values, KeyFileEncoding encoding)
{
    QString text;
    for (std::uint16_t v : values)
        text += QString::number(v) + QStringLiteral("\r\n");

    switch (encoding) {
    case KeyFileEncoding::Ansi:
        return text.toLatin1(); // digits only
    case KeyFileEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case KeyFileEncoding::Utf16LeBom:
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case KeyFileEncoding::Utf16BeBom:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    }
    // Reached only for a value outside the enumeration.
    return QByteArray();
}

void KeyFile::write(const std::array<std::uint16_t, NoteCount> &values) const
{
    const QByteArray bytes = encode(values, m_encoding);
    // The parent folders are created first, so that the first save into a new per-user folder can
    // succeed.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (const std::optional<SaveFailure> failed = replaceFile(m_path, bytes))
        throw Error(ErrorKind::FileCreate, QDir::toNativeSeparators(m_path), *failed);
}

} // namespace sev
