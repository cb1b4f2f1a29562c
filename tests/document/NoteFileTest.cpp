// Reading and writing note-list files and the text export, byte for byte.
#include "tests/support/ErrorText.h"
#include "document/NoteFile.h"
#include "base/Error.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace sev;
using sevtest::errorOf;

namespace {

// The explicit length keeps bytes after an embedded NUL. The const char* constructor would stop at
// the first zero byte.
QByteArray bytes(const char *s, qsizetype n) { return QByteArray(s, n); }

// Copies the UTF-16 units exactly as written, so expected lines can hold marks and code points
// above 0x7F.
QList<QString> L(std::initializer_list<const char16_t *> items)
{
    QList<QString> out;
    // Not QString::fromUtf16: it would drop a leading U+FEFF.
    for (const char16_t *s : items)
        out.append(QString(reinterpret_cast<const QChar *>(s), qsizetype(std::char_traits<char16_t>::length(s))));
    return out;
}

// Each test gets its own temporary directory under the scratch directory. QTemporaryDir deletes it
// when the fixture is destroyed.
class FileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // An ASSERT failure here returns only from writeRaw, but it still marks the test as failed.
    void writeRaw(const QString &name, const QByteArray &data)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }
    // If the file cannot be opened, the EXPECT records the failure with the name and an empty
    // array is returned.
    QByteArray readRaw(const QString &name)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }
    QTemporaryDir dir{sevtest::scratchDir() + QStringLiteral("/files-XXXXXX")};
};

} // namespace

// One row of the parse table: the raw file bytes, the encoding the parser should detect, and the
// lines it should produce.
struct ParseCase {
    const char *name;
    QByteArray input;
    TextEncoding encoding;
    QList<QString> lines;
};

TEST(NoteFileParse, TableOfInputs)
{
    // CR LF, a lone CR and a lone LF each end a line, and LF followed by CR counts as two breaks.
    // A final break adds no line, but a second one adds an empty line. Text from the first NUL on
    // is dropped, in 8-bit and UTF-16 alike. A leading mark selects UTF-8 or UTF-16 and is removed
    // only once. Without a mark the bytes are read as Windows-1254, and bytes undefined there keep
    // their value as a code point.
    const ParseCase cases[] = {
        {"three lines, last without break", "00=0\r\n05=120\r\n13=7", TextEncoding::Ansi,
         L({u"00=0", u"05=120", u"13=7"})},
        {"malformed lines taken as they are", "14=5\r\n7=5\r\n\r\nab\r\n", TextEncoding::Ansi,
         L({u"14=5", u"7=5", u"", u"ab"})},
        {"empty file", "", TextEncoding::Ansi, {}},
        {"only CR LF", "\r\n", TextEncoding::Ansi, L({u""})},
        {"lone CR and lone LF break lines too", "a\rb\nc\r\n", TextEncoding::Ansi, L({u"a", u"b", u"c"})},
        {"LF CR is two breaks", "a\n\rb", TextEncoding::Ansi, L({u"a", u"", u"b"})},
        {"two breaks at the end keep one empty line", "a\r\n\r\n", TextEncoding::Ansi, L({u"a", u""})},
        {"text from the first NUL on ignored", bytes("00=1\r\n05=2\0\r\n07=3\r\n", 19), TextEncoding::Ansi,
         L({u"00=1", u"05=2"})},
        {"NUL first", bytes("\0" "00=1", 5), TextEncoding::Ansi, {}},
        {"Windows-1254 letters", "M\xDD\xDE\xD0\xF0\xFD\xFE\x80", TextEncoding::Ansi, L({u"MİŞĞğış€"})},
        {"undefined 1254 bytes keep their value", "\x81\x8E\x9E", TextEncoding::Ansi, L({u"\u0081\u008E\u009E"})},
        {"UTF-8 mark", "\xEF\xBB\xBF" "00=0\r\nM\xC4\xB0\r\n", TextEncoding::Utf8, L({u"00=0", u"Mİ"})},
        {"UTF-8 mark only", "\xEF\xBB\xBF", TextEncoding::Utf8, {}},
        {"UTF-8 mark, a second mark stays text", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", TextEncoding::Utf8,
         L({u"\uFEFFa"})},
        {"UTF-16 mark, a second mark stays text", bytes("\xFF\xFE\xFF\xFE" "a\0", 6), TextEncoding::Utf16LE,
         L({u"\uFEFFa"})},
        {"invalid UTF-8 becomes replacement characters", "\xEF\xBB\xBF" "a\xFF\r\n\xC4", TextEncoding::Utf8,
         L({u"a\uFFFD", u"\uFFFD"})},
        {"UTF-16 LE", bytes("\xFF\xFE" "0\0" "5\0" "=\0" "1\0" "\r\0\n\0" "\x30\x01", 16), TextEncoding::Utf16LE,
         L({u"05=1", u"İ"})},
        {"UTF-16 BE", bytes("\xFE\xFF" "\0" "0" "\0" "5" "\0\r" "\0\n" "\x01\x30", 12), TextEncoding::Utf16BE,
         L({u"05", u"İ"})},
        {"UTF-16 odd byte count", bytes("\xFF\xFE" "a\0" "b", 5), TextEncoding::Utf16LE, L({u"a\uFFFD"})},
        {"UTF-16 single byte after the mark", bytes("\xFE\xFF" "a", 3), TextEncoding::Utf16BE, L({u"\uFFFD"})},
        {"UTF-16 NUL unit", bytes("\xFF\xFE" "a\0" "\0\0" "b\0", 8), TextEncoding::Utf16LE, L({u"a"})},
        {"a lone mark byte is 1254 text", "\xFF" "a", TextEncoding::Ansi, L({u"ÿa"})},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // parseNoteFile works on bytes alone, without touching a file, so each row is checked on
        // its own.
        const NoteFileContent got = parseNoteFile(c.input);
        EXPECT_EQ(got.encoding, c.encoding);
        EXPECT_EQ(got.lines, c.lines);
    }
}

TEST(NoteFileParse, UnpairedUtf16SurrogatesSurviveARoundTrip)
{
    const QByteArray file("\xFF\xFE" "\x00\xD8" "a\0" "\r\0\n\0" "\x00\xDC", 12);
    const NoteFileContent got = parseNoteFile(file);
    ASSERT_EQ(got.lines.size(), 2);
    EXPECT_EQ(got.lines[0].size(), 2);
    EXPECT_EQ(encodeLines(got.lines, got.encoding, true), file + QByteArray("\r\0\n\0", 4));
}

TEST(NoteFileEncode, LinesWrittenReadBackTheSame)
{
    // Empty lists and lists of empty lines survive because every written line ends with a break.
    // One empty line writes one CR LF, which parses back as one empty line.
    const QList<QString> lists[] = {
        {},
        L({u""}),
        L({u"", u""}),
        L({u"00=0", u"05=120", u"13=7"}),
        L({u"14=5", u"7=5", u"", u"ab", u"03=abc"}),
        L({u"MİŞ€", u"\u0081", u"x"}),
    };
    for (TextEncoding enc : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        for (const QList<QString> &lines : lists) {
            SCOPED_TRACE(int(enc));
            // Getting the encoding back shows the writer emits whatever the reader needs to tell
            // UTF-8 and UTF-16 from 8-bit text. The Windows-1254 rows rely on undefined bytes
            // keeping their value.
            const NoteFileContent back = parseNoteFile(encodeLines(lines, enc, true));
            EXPECT_EQ(back.lines, lines);
            EXPECT_EQ(back.encoding, enc);
        }
    }
    // Outside the Windows-1254 table: one "?" per character, a pair included.
    EXPECT_EQ(encodeLines(L({u"a\u0416\U0001F3B5\u00D0"}), TextEncoding::Ansi, true), QByteArray("a???\r\n"));
}

// A list that was never opened has the default 8-bit encoding, so no mark is written and each line
// ends with CR LF, the last one included.
TEST_F(FileTest, FreshRecordingIsSavedAsTheFourteenAsciiBytes)
{
    NoteList list;
    list.append(QStringLiteral("00=0"));
    list.append(QStringLiteral("05=120"));
    saveNoteFile(list, path("a.znl"));
    EXPECT_EQ(readRaw("a.znl"), QByteArray("\x30\x30\x3D\x30\x0D\x0A\x30\x35\x3D\x31\x32\x30\x0D\x0A"));
}

TEST_F(FileTest, OpenGivesNoteLinesDisplayLinesNoPositionAndRemembersEncoding)
{
    writeRaw("in.znl", "00=0\r\n05=120\r\n13=7");
    NoteList list;
    list.append(QStringLiteral("07=1"));
    list.setPosition(0);
    openNoteFile(list, path("in.znl"));
    EXPECT_EQ(list.noteLines(), L({u"00=0", u"05=120", u"13=7"}));
    EXPECT_EQ(list.displayLines(), L({u"DO-K (00)", u"LA (05)", u"BİTİŞ (13)"}));
    EXPECT_EQ(list.position(), -1);
    EXPECT_EQ(list.encoding(), TextEncoding::Ansi);

    writeRaw("odd.znl", "14=5\r\n7=5\r\n\r\nab\r\n");
    openNoteFile(list, path("odd.znl"));
    // Lines that get no table entry show their first two characters. The empty line and "ab" show
    // as they are.
    EXPECT_EQ(list.displayLines(), L({u"14", u"7=", u"", u"ab"}));
}

TEST_F(FileTest, Utf8MarkIsKeptAcrossNewAndAFreshRecording)
{
    writeRaw("u.znl", "\xEF\xBB\xBF" "03=5\r\n");
    NoteList list;
    openNoteFile(list, path("u.znl"));
    // Re-saving writes the UTF-8 mark again because the list remembered the encoding from the file
    // it opened.
    saveNoteFile(list, path("again.znl"));
    EXPECT_EQ(readRaw("again.znl"), QByteArray("\xEF\xBB\xBF" "03=5\r\n"));

    // clear() keeps the remembered encoding, so a fresh recording after it is still saved with the
    // UTF-8 mark.
    list.clear();
    list.append(QStringLiteral("00=0"));
    saveNoteFile(list, path("fresh.znl"));
    EXPECT_EQ(readRaw("fresh.znl"), QByteArray("\xEF\xBB\xBF" "00=0\r\n"));

    // A later file without a mark brings the list back to 8-bit text.
    writeRaw("plain.znl", "01=1\n");
    // The LF break in the file is written back as CR LF.
    openNoteFile(list, path("plain.znl"));
    saveNoteFile(list, path("plain2.znl"));
    EXPECT_EQ(readRaw("plain2.znl"), QByteArray("01=1\r\n"));
}

TEST_F(FileTest, Utf16FilesAreSavedInTheirOwnByteOrder)
{
    // A big-endian file with an LF break is saved big-endian again, with its mark and with CR LF
    // in place of the LF.
    const QByteArray be("\xFE\xFF" "\0" "0" "\0" "1" "\0=" "\0" "9" "\0\n", 12);
    writeRaw("be.znl", be);
    NoteList list;
    openNoteFile(list, path("be.znl"));
    saveNoteFile(list, path("be2.znl"));
    EXPECT_EQ(readRaw("be2.znl"), QByteArray("\xFE\xFF" "\0" "0" "\0" "1" "\0=" "\0" "9" "\0\r\0\n", 14));
}

TEST_F(FileTest, ExportWritesDisplayLinesInWindows1254)
{
    NoteList list;
    list.append(QStringLiteral("02=5"));
    list.append(QStringLiteral("13=0"));
    list.append(QStringLiteral("7=1"));
    list.setEncoding(TextEncoding::Utf8); // the export never takes the numeric list's encoding
    // The export writes the display lines, not the note lines, with CR LF after each. "7=1" is
    // exported as its display text "7=".
    exportVisibleList(list, path("x.txt"));
    EXPECT_EQ(readRaw("x.txt"), QByteArray("M\xDD (02)\r\nB\xDDT\xDD\xDE (13)\r\n7=\r\n"));
}

TEST_F(FileTest, UnreadableFilesReportTheFileAndLeaveTheListAlone)
{
    NoteList list;
    list.append(QStringLiteral("05=1"));
    list.setPosition(0);
    list.setEncoding(TextEncoding::Utf16BE);

    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    {
        QFile big(path("big.znl"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 1 << 31 is 2147483648 bytes. Opening this file has to fail with the "File too large"
        // reason.
        ASSERT_TRUE(big.resize(qint64(1) << 31)); // sparse: takes no disk
    }
    struct { QString name; QString reason; } cases[] = {
        {QStringLiteral("missing.znl"), QStringLiteral("No such file or directory")},
        {QStringLiteral("folder"), QStringLiteral("Is a directory")},
        {QStringLiteral("big.znl"), QStringLiteral("File too large")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString msg = errorOf([&] { openNoteFile(list, path(c.name)); });
        // The message quotes the path and appends the system's reason text for the failure.
        EXPECT_EQ(msg, QStringLiteral("\"%1\" dosyası açılamıyor. %2").arg(path(c.name), c.reason));
        EXPECT_EQ(list.noteLines(), L({u"05=1"}));
        EXPECT_EQ(list.displayLines(), L({u"LA (05)"}));
        EXPECT_EQ(list.position(), 0);
        EXPECT_EQ(list.encoding(), TextEncoding::Utf16BE);
    }
}

TEST_F(FileTest, FailedWritesLeaveTheOldFileWhole)
{
    NoteList list;
    list.append(QStringLiteral("05=1"));
    writeRaw("old.znl", "13=99\r\n");

    // A target that is a folder, or lies in a folder that does not exist.
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // A folder as the target gets its own reason text.
    EXPECT_EQ(errorOf([&] { saveNoteFile(list, path("folder")); }),
              QStringLiteral("\"%1\" dosyası oluşturulamıyor. Bu bir klasör").arg(path("folder")));
    // A missing parent folder is checked only by prefix, because its reason text comes from the
    // system.
    EXPECT_TRUE(errorOf([&] { exportVisibleList(list, path("nowhere/x.txt")); })
                    .startsWith(QStringLiteral("\"%1\" dosyası oluşturulamıyor. ").arg(path("nowhere/x.txt"))));

    // The disk fills up half way: the write fails, the old file stays.
    QList<QString> many;
    for (int i = 0; i < 20000; ++i)
        many.append(QStringLiteral("05=%1").arg(i));
    list.assign(many);
    // A soft RLIMIT_FSIZE of 4096 bytes makes writes past that size fail, and the 20000 lines go
    // well beyond it. Ignoring SIGXFSZ keeps the process from being killed, so the write returns
    // an error instead. Both settings are restored straight after the save, before any check.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const QString msg = errorOf([&] { saveNoteFile(list, path("old.znl")); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(msg, QStringLiteral("\"%1\" dosyası oluşturulamıyor. Dosya boyutu sınırı aşıldı. Eski dosya olduğu gibi duruyor")
                       .arg(path("old.znl")));
    EXPECT_EQ(readRaw("old.znl"), QByteArray("13=99\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("old.znl")}))
        << "no temporary file is left behind";
}

TEST_F(FileTest, UnwritableFolderLeavesTheOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    NoteList list;
    list.append(QStringLiteral("05=1"));
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    writeRaw("ro/old.znl", "13=99\r\n");
    // The file is read-only and the folder has no write bit. Both the save and the export must
    // fail with the creation message, the old bytes must stay, and the export must create nothing.
    QFile::setPermissions(path("ro/old.znl"), QFileDevice::ReadOwner);
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString msg = errorOf([&] { saveNoteFile(list, path("ro/old.znl")); });
    const QString fresh = errorOf([&] { exportVisibleList(list, path("ro/new.txt")); });
    // The write bit is restored before the checks so the temporary directory can still be deleted.
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("\"%1\" dosyası oluşturulamıyor. ").arg(path("ro/old.znl")))) << msg.toStdString();
    EXPECT_TRUE(fresh.startsWith(QStringLiteral("\"%1\" dosyası oluşturulamıyor. ").arg(path("ro/new.txt"))));
    EXPECT_EQ(readRaw("ro/old.znl"), QByteArray("13=99\r\n"));
    EXPECT_FALSE(QFile::exists(path("ro/new.txt")));
}

TEST_F(FileTest, WritableFileInAReadOnlyFolderIsNotRewrittenInPlace)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder (tests/files covers this case as another user)";
    NoteList list;
    list.append(QStringLiteral("05=1"));
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    writeRaw("ro/old.znl", "13=99\r\n");
    // Only the folder is read-only and the file itself stays writable, so an in-place overwrite
    // would be possible. The expected message shows the save refuses it and leaves the old file
    // untouched.
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString msg = errorOf([&] { saveNoteFile(list, path("ro/old.znl")); });
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(msg, QStringLiteral("\"%1\" dosyası oluşturulamıyor. Klasöre yazılamıyor (Erişim izni yok). "
                                  "Eski dosya, bozulmasın diye yerinde değiştirilmedi")
                       .arg(path("ro/old.znl")));
    EXPECT_EQ(readRaw("ro/old.znl"), QByteArray("13=99\r\n"));
}
