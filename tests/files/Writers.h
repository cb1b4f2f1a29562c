#pragma once
// Every file the program saves, each behind one call: the in-process tests
// and the helper program (which saves as another user, or gets killed
// mid-save) use the same list.
#include "document/NoteFile.h"
#include "ui/ErrorText.h"
#include "document/NoteList.h"
#include "settings/KeyFile.h"
#include "settings/SettingsStore.h"
#include "shell/RegistrationIo.h"

#include "base/Error.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace sevtest {

struct Writer {
    const char *name;
    const char *fileName;
    // Whether the content follows the asked size (the key file is always 14 lines).
    bool sized;
    // What the file holds before the save (about `size` bytes for the sized ones).
    std::function<QByteArray(qsizetype size)> oldBytes;
    // Saves about `size` bytes; returns the error text, empty on success.
    std::function<QString(const QString &path, qsizetype size)> save;
};

// A note list of about `size` bytes: lines "05=<i>" padded to 10 bytes with CR LF.
inline QList<QString> noteLinesOfSize(qsizetype size, int code = 5)
{
    QList<QString> lines;
    const qsizetype count = qMax<qsizetype>(1, size / 10);
    for (qsizetype i = 0; i < count; ++i)
        lines.append(QStringLiteral("%1=%2").arg(code, 2, 10, QLatin1Char('0')).arg(i % 100000, 5, 10, QLatin1Char('0')));
    return lines;
}

// Saves a note list of these lines, as Save does after a fresh recording.
inline void saveLines(const QList<QString> &lines, const QString &path)
{
    sev::NoteList list;
    list.assign(lines);
    sev::saveNoteFile(list, path);
}

inline QString errorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const sev::Error &e) {
        return sev::errorText(e);
    }
    return QString();
}

inline QByteArray padding(const char *head, qsizetype size)
{
    QByteArray out(head);
    for (int i = 0; out.size() < size; ++i)
        out += "x" + QByteArray::number(i) + "=" + QByteArray(60, 'a') + '\n';
    return out;
}

inline const std::vector<Writer> &allWriters()
{
    static const std::vector<Writer> writers{
        {"note list", "list.znl", true,
         [](qsizetype) { return QByteArray("13=99\r\n").repeated(300); },
         [](const QString &path, qsizetype size) {
             return errorText([&] { saveLines(noteLinesOfSize(size), path); });
         }},
        {"text export", "list.txt", true,
         [](qsizetype) { return QByteArray("LA (05)\r\n").repeated(230); },
         [](const QString &path, qsizetype size) {
             sev::NoteList list;
             list.assign(noteLinesOfSize(size));
             return errorText([&] { sev::exportVisibleList(list, path); });
         }},
        {"key file", "Tuslar.ini", false,
         [](qsizetype) { return QByteArray("65\r\n").repeated(14); },
         [](const QString &path, qsizetype) {
             std::array<std::uint16_t, sev::NoteCount> values{};
             for (int k = 0; k < sev::NoteCount; ++k)
                 values[size_t(k)] = std::uint16_t(24641 + k);
             return errorText([&] { sev::KeyFile(path).write(values); });
         }},
        {"settings file", "Sevrinto.ini", true,
         [](qsizetype size) { return padding("[General]\nkc=clRed\n[Other]\n", size); },
         [](const QString &path, qsizetype) {
             sev::SettingTexts texts;
             for (int i = 0; i < sev::SettingCount; ++i)
                 texts[size_t(i)] = QStringLiteral("$00C8B99D");
             const std::optional<sev::Error> error = sev::SettingsStore(path).writeAll(texts);
             return error ? sev::errorText(*error) : QString();
         }},
        {"mimeapps.list", "mimeapps.list", true,
         [](qsizetype size) { return padding("[Default Applications]\n", size); },
         [](const QString &path, qsizetype size) {
             QByteArray old = padding("[Default Applications]\n", size);
             const std::optional<sev::Error> error = sev::writeRegistrationFile(
                 path, sev::withDefaultApplication(old, QStringLiteral("application/x-zezoverur"),
                                                   QStringLiteral("sevrinto-zezoverur.desktop")));
             return error ? sev::errorText(*error) : QString();
         }},
    };
    return writers;
}

inline const Writer *writerNamed(const QString &name)
{
    for (const Writer &w : allWriters())
        if (name == QLatin1String(w.name))
            return &w;
    return nullptr;
}

} // namespace sevtest
