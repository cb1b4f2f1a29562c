#pragma once
// The key file "Tuslar.ini": the fourteen note keys as shortcut values, one
// unsigned decimal number a line, CR LF after every line, nothing else.
#include "base/Error.h"
#include "music/NoteTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sev {

// The text form the file was found in; a save writes the same form back.
enum class KeyFileEncoding { Ansi, Utf8Bom, Utf16LeBom, Utf16BeBom };

struct KeyFileContent {
    enum class Status {
        Missing,        // no such file (or not a file)
        WrongLineCount, // not exactly 14 lines
        Values,         // 14 integers
        BadLine,        // line badLine (0-based) is not an integer
    };
    Status status = Status::Missing;
    // Values: all 14; BadLine: the lines before the bad one.
    std::vector<std::int32_t> values;
    int badLine = -1;
    std::optional<Error> error;  // BadLine: the strict integer reading's error
    int lineCount = 0;
};

class KeyFile {
public:
    static QString fileName() { return QStringLiteral("Tuslar.ini"); }
    // The one place of the key file, chosen once at start: the program's
    // directory when it is writable (a portable install), otherwise the
    // per-user settings folder.
    static QString chooseLocation(const QString &programDir);

    explicit KeyFile(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    // Reads the file. A file that could be read remembers its encoding for
    // the next write. Lines split at CR LF, CR or LF; a line break at the end
    // does not start another line. Throws an Error when the file exists
    // but cannot be opened.
    KeyFileContent read();
    // Writes the fourteen values, replacing the file through a temporary
    // file. Throws an Error when it cannot be written; the previous file
    // is then left whole.
    void write(const std::array<std::uint16_t, NoteCount> &values) const;

    KeyFileEncoding encoding() const { return m_encoding; }

    // The reader and the writer on bytes: the file's content with the form
    // it was found in, and the bytes a save writes in a form.
    static KeyFileContent parse(QByteArrayView bytes, KeyFileEncoding *encoding);
    static QByteArray encode(const std::array<std::uint16_t, NoteCount> &values, KeyFileEncoding encoding);

    // The whole text split into lines as the reader sees them (tests).
    static std::vector<QString> splitLines(const QString &text);

private:
    QString m_path;
    KeyFileEncoding m_encoding = KeyFileEncoding::Ansi;
};

} // namespace sev
