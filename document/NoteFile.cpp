/*
 * Reads and writes note-list files. readWholeFile fetches the bytes under a 2 GB cap,
 * parseNoteFile finds the byte-order mark, decodes the rest and splits it into lines, and
 * openNoteFile hands those lines to the NoteList only once all of that has succeeded. Writing goes
 * the other way: encodeLines turns lines into bytes with CR LF after each, and saveNoteFile and
 * exportVisibleList pass the result to writeFileAtomically. Read failures, including running out
 * of memory, become FileOpen errors carrying the path and a system message.
 */
#include "document/NoteFile.h"

#include "base/AtomicFile.h"
#include "base/Error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <new>

namespace sev {

namespace {

// Files this big are not note lists; reading one whole would only exhaust
// memory (its lines take several times the file's size).
constexpr qint64 MaxFileSize = qint64(1) << 31;

// Gives the C library's wording for errno codes raised here by hand (EISDIR, EFBIG, ENOMEM), so
// they read like the messages of a failing system call.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Error openError(const QString &path, const QString &reason)
{
    return Error(ErrorKind::FileOpen, path, reason);
}

} // namespace

QList<QString> splitNoteLines(QStringView text)
{
    // Cut before splitting, so nothing after the first NUL can form a line.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.left(nul);

    QList<QString> lines;
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // A CR directly followed by LF is one break: "a\r\nb\rc\n" gives "a", "b", "c", and since
        // start then equals n no empty last line is added; "\n\n" gives two empty lines.
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

NoteFileContent parseNoteFile(QByteArrayView bytes)
{
    NoteFileContent content;
    // The mark's length is returned so that sliced(mark) decodes only the text after it.
    const qsizetype mark = detectByteOrderMark(bytes, &content.encoding);
    const QString text = decodeText(bytes.sliced(mark), content.encoding);
    content.lines = splitNoteLines(text);
    return content;
}

QByteArray encodeLines(const QList<QString> &lines, TextEncoding encoding, bool withMark)
{
    QByteArray out;
    // A reservation only: 3 bytes for a mark, each line's characters plus 2 for CR LF, doubled for
    // UTF-16.
    qsizetype estimate = withMark ? 3 : 0;
    for (const QString &line : lines)
        estimate += line.size() + 2;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        estimate *= 2;
    out.reserve(estimate);
    if (withMark)
        out.append(byteOrderMark(encoding));
    const QString lineEnd = QStringLiteral("\r\n");
    for (const QString &line : lines) {
        appendEncoded(out, line, encoding);
        appendEncoded(out, lineEnd, encoding);
    }
    return out;
}

QByteArray readWholeFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw openError(path, systemText(EISDIR));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw openError(path, file.errorString());
    // Checked before any reading, so an oversized regular file allocates nothing.
    if (file.size() >= MaxFileSize)
        throw openError(path, systemText(EFBIG));

    QByteArray data;
    try {
        // A regular file is read in place, looping because a read may return fewer bytes than
        // asked; the chunk loop below still runs afterwards and picks up anything added since the
        // size was taken, under the same limit.
        if (!file.isSequential()) {
            data.resize(file.size());
            qint64 got = 0;
            while (got < data.size()) {
                const qint64 r = file.read(data.data() + got, data.size() - got);
                if (r < 0)
                    throw openError(path, file.errorString());
                if (r == 0)
                    break; // the file became shorter while we read it
                got += r;
            }
            data.truncate(got);
        }
        // A device or pipe has no size: read it in pieces, up to the limit.
        char chunk[65536];
        for (;;) {
            const qint64 r = file.read(chunk, sizeof chunk);
            if (r < 0)
                throw openError(path, file.errorString());
            if (r == 0)
                break;
            // The same limit as the size check above, applied to the running total, since a
            // sequential device reports no size in advance.
            if (data.size() + r >= MaxFileSize)
                throw openError(path, systemText(EFBIG));
            data.append(chunk, r);
        }
    } catch (const std::bad_alloc &) {
        throw openError(path, systemText(ENOMEM));
    }
    return data;
}

void openNoteFile(NoteList &list, const QString &path)
{
    NoteFileContent content;
    try {
        // Decoding happens before the list is touched, so an error from reading or from memory
        // leaves both lists and the encoding as they were.
        content = parseNoteFile(readWholeFile(path));
    } catch (const std::bad_alloc &) {
        throw openError(path, systemText(ENOMEM));
    }
    list.assign(std::move(content.lines));
    list.setEncoding(content.encoding);
}

void saveNoteFile(const NoteList &list, const QString &path)
{
    const auto remembered = list.encoding();
    // The mark is written exactly when an encoding is remembered; a list with none is saved as
    // Ansi without a mark.
    const TextEncoding encoding = remembered.value_or(TextEncoding::Ansi);
    writeFileAtomically(path, encodeLines(list.noteLines(), encoding, remembered.has_value()));
}

void exportVisibleList(const NoteList &list, const QString &path)
{
    writeFileAtomically(path, encodeLines(list.displayLines(), TextEncoding::Ansi, false));
}

} // namespace sev
