/*
 * Tests KeyFile, which reads and writes "Tuslar.ini", a file of fourteen integer lines, one per
 * note. read() returns a KeyFileContent whose status is Missing, WrongLineCount, BadLine or
 * Values, and it records the byte-order mark it found; the next write() puts that same mark back.
 * The fixture works in a temporary folder. Some tests lower the process file-size limit, or put a
 * plain file where a folder should be, to force a write to fail and then check what is left on
 * disk. chooseLocation takes the given folder when it can be used and falls back to the user's
 * settings folder.
 */
#include "base/Error.h"
#include "ui/ErrorText.h"
#include "settings/KeyFile.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace sev;

namespace {

// Fourteen values, one per note, used as the content for writes; several tests expect to read
// exactly this list back.
const std::array<std::uint16_t, NoteCount> kDefaults{65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 81, 87, 69, 82};

class KeyFileFixture : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, which is removed together with the fixture.
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/Tuslar.ini"); }
    void writeBytes(const QByteArray &bytes)
    {
        QFile f(path());
        // An ASSERT inside this void helper only returns from the helper, so the test itself
        // carries on after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readBytes() const
    {
        QFile f(path());
        // A file that cannot be opened reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Builds count lines of consecutive numbers, each followed by eol; for example lines(65, 3)
    // gives "65\r\n66\r\n67\r\n".
    static QByteArray lines(int from, int count, const char *eol = "\r\n")
    {
        QByteArray b;
        for (int i = 0; i < count; ++i)
            b += QByteArray::number(from + i) + eol;
        return b;
    }
};

} // namespace

TEST(KeyFileLines, SplitAtCrLfCrOrLfWithoutATrailingEmptyLine)
{
    struct Case { const char *text; std::vector<QString> lines; };
    const Case cases[] = {
        {"", {}},
        {"1", {"1"}},
        {"1\r\n2\r\n", {"1", "2"}},
        {"1\r2\n3", {"1", "2", "3"}},
        {"1\r\n\r\n", {"1", ""}},
        {"\n", {""}},
        {"1\n\r2", {"1", "", "2"}}, // LF then CR: two breaks
    };
    // The cases show that a final break ends the last line without adding an empty one, while a
    // second break adds one empty line. CR LF counts as a single break, but LF followed by CR
    // counts as two.
    for (const Case &c : cases)
        EXPECT_EQ(KeyFile::splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST_F(KeyFileFixture, ReadsFourteenValues)
{
    writeBytes(lines(65, 14));
    KeyFile file(path());
    const KeyFileContent c = file.read();
    ASSERT_EQ(c.status, KeyFileContent::Status::Values);
    ASSERT_EQ(c.values.size(), 14u);
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(c.values[k], 65 + k);
}

TEST_F(KeyFileFixture, MissingOrWrongLineCount)
{
    KeyFile file(path());
    EXPECT_EQ(file.read().status, KeyFileContent::Status::Missing);

    // Each of these is wrong: 13 or 15 lines, 14 lines plus an empty fifteenth, an empty file, and
    // 14 LF lines plus one more LF. An empty file counts as zero lines, not as a missing file.
    const QByteArray cases[] = {lines(1, 13), lines(1, 15), lines(1, 14) + "\r\n", QByteArray(),
                                lines(1, 14, "\n") + "\n"};
    for (const QByteArray &bytes : cases) {
        writeBytes(bytes);
        EXPECT_EQ(file.read().status, KeyFileContent::Status::WrongLineCount) << bytes.size();
    }
    // Any of the three line breaks counts, mixed too.
    writeBytes(lines(1, 5, "\r") + lines(6, 5, "\n") + lines(11, 4, "\r\n"));
    // 5 + 5 + 4 makes 14 lines, ended by CR, LF and CR LF in turn.
    EXPECT_EQ(file.read().status, KeyFileContent::Status::Values);
}

TEST_F(KeyFileFixture, NonIntegerLineStopsTheReading)
{
    QByteArray bytes = lines(65, 4) + "abc\r\n" + lines(70, 9);
    writeBytes(bytes);
    KeyFile file(path());
    const KeyFileContent c = file.read();
    ASSERT_EQ(c.status, KeyFileContent::Status::BadLine);
    // badLine is zero-based: "abc" follows four good lines, so it is index 4, and only the four
    // values read before it are kept.
    EXPECT_EQ(c.badLine, 4);
    EXPECT_EQ(c.values, (std::vector<std::int32_t>{65, 66, 67, 68}));
    EXPECT_EQ(sev::errorText(*c.error), QStringLiteral("'abc' geçerli bir tamsayı değeri değil"));

    // The strict reading: a leading blank and "$" are fine, a trailing blank is not.
    writeBytes(" 65\r\n$53\r\n" + lines(1, 10) + "66 \r\n7\r\n");
    const KeyFileContent d = file.read();
    ASSERT_EQ(d.status, KeyFileContent::Status::BadLine);
    // Index 12 is "66 ": two lines, then ten more, then the bad one. The second line, "$53", reads
    // as hex 0x53.
    EXPECT_EQ(d.badLine, 12);
    EXPECT_EQ(d.values[0], 65);
    EXPECT_EQ(d.values[1], 0x53);
    EXPECT_EQ(sev::errorText(*d.error), QStringLiteral("'66 ' geçerli bir tamsayı değeri değil"));
}

TEST_F(KeyFileFixture, WritesFourteenCrLfLinesOfDigits)
{
    KeyFile file(path());
    auto values = kDefaults;
    values[0] = 24641;
    file.write(values);
    // Only the digits are written, with CR LF after every line including the last, and no mark at
    // the start.
    EXPECT_EQ(readBytes(), "24641\r\n83\r\n68\r\n70\r\n71\r\n72\r\n74\r\n75\r\n76\r\n186\r\n81\r\n87\r\n69\r\n82\r\n");
    const KeyFileContent c = file.read();
    ASSERT_EQ(c.status, KeyFileContent::Status::Values);
    EXPECT_EQ(c.values[0], 24641);
}

TEST_F(KeyFileFixture, ByteOrderMarkIsCarriedOverToTheNextSave)
{
    const QString text = QString::fromLatin1(lines(65, 14));
    struct Case { KeyFileEncoding encoding; QByteArray bytes; QByteArray mark; };
    QByteArray le, be;
    // Makes UTF-16 little- and big-endian copies of the ASCII text by putting each character's low
    // byte next to a zero byte, in the order each encoding uses.
    for (QChar ch : text) {
        le += char(ch.unicode() & 0xFF);
        le += char(0);
        be += char(0);
        be += char(ch.unicode() & 0xFF);
    }
    const Case cases[] = {
        {KeyFileEncoding::Utf8Bom, QByteArray("\xEF\xBB\xBF") + text.toLatin1(), QByteArray("\xEF\xBB\xBF")},
        {KeyFileEncoding::Utf16LeBom, QByteArray("\xFF\xFE") + le, QByteArray("\xFF\xFE")},
        {KeyFileEncoding::Utf16BeBom, QByteArray("\xFE\xFF") + be, QByteArray("\xFE\xFF")},
    };
    for (const Case &c : cases) {
        writeBytes(c.bytes);
        KeyFile file(path());
        const KeyFileContent read = file.read();
        ASSERT_EQ(read.status, KeyFileContent::Status::Values);
        // The last line of lines(65, 14) is 65 + 13 = 78, so reading it shows the whole file was
        // decoded.
        EXPECT_EQ(read.values[13], 78);
        EXPECT_EQ(file.encoding(), c.encoding);
        file.write(kDefaults);
        const QByteArray written = readBytes();
        // The mark found on reading is written again at the start of the next save.
        EXPECT_TRUE(written.startsWith(c.mark));
        EXPECT_EQ(file.read().values, std::vector<std::int32_t>(kDefaults.begin(), kDefaults.end()));
        EXPECT_EQ(file.encoding(), c.encoding);
    }
    // A file without a mark is read and written as plain 8-bit text.
    writeBytes(lines(65, 14));
    KeyFile plain(path());
    plain.read();
    // With no mark, the encoding is Ansi.
    EXPECT_EQ(plain.encoding(), KeyFileEncoding::Ansi);
    plain.write(kDefaults);
    // No mark is written: the file starts directly with the first value.
    EXPECT_TRUE(readBytes().startsWith("65\r\n83\r\n"));
}

TEST_F(KeyFileFixture, FailedWriteLeavesThePreviousFileWhole)
{
    const QByteArray old = lines(100, 14);
    writeBytes(old);
    KeyFile file(path());

    // Let the file system refuse anything past 8 bytes of a file, so the
    // write fails half-way (this also works for a privileged user).
    struct rlimit saved {};
    // Saves the current limit so that it can be restored afterwards.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring the
    // signal makes the oversized write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 8;
    // From here on, writing past 8 bytes of any file fails, and the default values take more than
    // 8 bytes.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        file.write(kDefaults);
    } catch (const Error &e) {
        threw = true;
        // The error must name the file it failed on.
        EXPECT_TRUE(sev::errorText(e).contains(QStringLiteral("Tuslar.ini"))) << sev::errorText(e).toStdString();
    }
    // The limit and the handler are restored before the checks below, so a failing check cannot
    // leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readBytes(), old);
    // The key file is the only file left in the folder, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tuslar.ini"});
}

TEST_F(KeyFileFixture, UnwritablePlaceIsACommandError)
{
    QFile blocker(dir.path() + QStringLiteral("/notAFolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of this path is a plain file, so no folder can be made there and the write must
    // throw.
    KeyFile file(dir.path() + QStringLiteral("/notAFolder/Tuslar.ini"));
    EXPECT_THROW(file.write(kDefaults), Error);
    EXPECT_EQ(file.read().status, KeyFileContent::Status::Missing);
}

TEST_F(KeyFileFixture, LocationIsTheProgramFolderWhenWritableElseTheUserFolder)
{
    // A trailing slash on the folder gives the same result as no slash.
    EXPECT_EQ(KeyFile::chooseLocation(dir.path() + QLatin1Char('/')), dir.path() + QStringLiteral("/Tuslar.ini"));
    EXPECT_EQ(KeyFile::chooseLocation(dir.path()), dir.path() + QStringLiteral("/Tuslar.ini"));
    const QString user = SettingsStore::userFolder() + QStringLiteral("/Tuslar.ini");
    // A folder that does not exist, or an empty path, falls back to the user's folder.
    EXPECT_EQ(KeyFile::chooseLocation(dir.path() + QStringLiteral("/missing/")), user);
    EXPECT_EQ(KeyFile::chooseLocation(QString()), user);

    // The user folder need not exist yet: the first save creates it.
    KeyFile file(dir.path() + QStringLiteral("/new/folder/Tuslar.ini"));
    // The write creates the missing "new/folder" path first.
    file.write(kDefaults);
    EXPECT_EQ(file.read().status, KeyFileContent::Status::Values);
}
