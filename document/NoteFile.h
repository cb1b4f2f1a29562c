#pragma once
// The note-list file (*.znl) and the plain-text export.
//
// A note-list file holds the numeric list only: one note line per text line,
// CR LF after every line, no header. It is read whole; a leading byte-order
// mark chooses UTF-8 or UTF-16 (LE/BE), otherwise the bytes are
// Windows-1254. Lines end at CR LF, a lone CR or a lone LF; a break at the
// very end adds no empty line; text from the first NUL on is ignored; lines
// are taken as they are, well formed or not.
//
// File errors throw an Error (FileOpen when reading, FileCreate when
// writing) that ui/ErrorText.h words as
//   "<path>" dosyası açılamıyor. <reason>      (Cannot open file "<path>". <reason>)
//   "<path>" dosyası oluşturulamıyor. <reason> (Cannot create file "<path>". <reason>)
// Saving replaces the file as a whole (base/AtomicFile.h): a save that fails
// leaves the old file as it was.
#include "document/NoteList.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace sev {

struct NoteFileContent {
    QList<QString> lines;
    TextEncoding encoding = TextEncoding::Ansi;
};

// The lines of a text: cut at CR LF / CR / LF, up to the first NUL.
QList<QString> splitNoteLines(QStringView text);
// Decodes the bytes of a whole note-list file. Never fails.
NoteFileContent parseNoteFile(QByteArrayView bytes);
// The bytes of a file of these lines: the encoding's mark (when `withMark`),
// then every line followed by CR LF.
QByteArray encodeLines(const QList<QString> &lines, TextEncoding encoding, bool withMark);

// Reads a whole file (files of 2 GB and more are refused as too large).
QByteArray readWholeFile(const QString &path);

// Open, steps 4 and 5: reads the file and, only when that succeeded,
// replaces both lists (a reset for the views) and remembers the encoding
// found. On error the lists and the encoding stay as they were.
void openNoteFile(NoteList &list, const QString &path);
// Save, step 4: the numeric list in its remembered encoding with its mark,
// or Windows-1254 without a mark when no encoding is remembered.
void saveNoteFile(const NoteList &list, const QString &path);
// The text export: every display line + CR LF, Windows-1254, no mark.
void exportVisibleList(const NoteList &list, const QString &path);

} // namespace sev
