// The real program, as a user meets it: started under an Xvfb of the test's
// own, played with real X key and mouse events (xdotool), and listened to
// through SDL's disk driver, whose stream is exactly what would have gone to
// the speakers.
#include "music/NoteTable.h"
#include "tests/e2e/E2eFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

using namespace e2e;

namespace {

TEST_F(EndToEnd, EachDefaultKeySoundsItsOwnNote)
{
    ProgramRun &p = launch(QStringLiteral("keys"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();

    // The default keys in note order; "semicolon" is the key right of L.
    const QStringList keys = {"a", "s", "d", "f", "g", "h", "j", "k", "l", "semicolon", "q", "w", "e", "r"};
    ASSERT_EQ(keys.size(), sev::NoteCount);
    ASSERT_TRUE(p.keys(tune(keys, QList<double>(keys.size() - 1, 0.35)), 30000));
    ASSERT_TRUE(listen(p, 400));
    quit(p);

    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    EXPECT_TRUE(scan.problem.isEmpty()) << describe(scan);
    ASSERT_EQ(scan.onsets.size(), keys.size()) << describe(scan);
    for (int i = 0; i < sev::NoteCount; ++i) {
        const Onset &o = scan.onsets[std::size_t(i)];
        SCOPED_TRACE("key " + keys[i].toStdString());
        EXPECT_EQ(o.code, i) << "sounds " << o.code << " instead of " << sev::noteTable()[i].caption.toStdString();
        // The stream carries the note itself, not something like it, and
        // every other note leaves a clear part of it unexplained.
        EXPECT_LT(unexplainedDb(o.score), -40.0) << describe(scan);
        EXPECT_GT(unexplainedDb(o.runnerUpScore), -30.0) << "code " << o.runnerUpCode << " is nearly as close";
        // One onset per press, each note lasting until the next key: 350 ms
        // apart plus the 12 ms xdotool holds a key.
        if (i > 0)
            EXPECT_NEAR(p.realMs(scan.onsets[std::size_t(i - 1)].frame, o.frame), 362.0, 150.0)
                << "stream clock steps: " << p.clock().steps() << "\n" << describe(scan);
    }
}

// One take of the tune: recorded with the box checked, saved, played back.
struct Take {
    std::vector<int> pauses;      // from the saved file
    std::vector<double> recorded; // onset gaps of the recorded notes (real ms)
    std::vector<double> played;   // onset gaps of the played-back notes (real ms)
    std::string heard;
    bool inTime(double tolerance) const
    {
        for (std::size_t i = 0; i < recorded.size(); ++i)
            if (std::abs(played[i] - recorded[i]) > tolerance || std::abs(pauses[i + 1] - recorded[i]) > tolerance)
                return false;
        return true;
    }
};

TEST_F(EndToEnd, RecordedTuneKeepsItsGapsAndPlaysBackInItsRhythm)
{
    const QStringList keys = {"a", "d", "g", "k"};
    const std::vector<int> codes = {0, 2, 4, 7};
    const QList<double> gaps = {0.30, 0.60, 0.45};
    // Onsets within 3 ms. A loaded machine can delay a key event past the
    // output's fixed delay now and then, so a take that misses is played
    // once more; faults of the program miss every time.
    constexpr double Tolerance = 3.0;
    Take take;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        take = Take{};
        const QString name = QStringLiteral("rhythm%1").arg(attempt);
        ProgramRun &p = launch(name);
        QString why;
        ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
        ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
        ASSERT_TRUE(p.keys(tune(keys, gaps), 20000));
        ASSERT_TRUE(listen(p, 300));
        ASSERT_TRUE(p.click(StatusX, StatusY)); // ends the recording
        ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
        const QString file = path(name + QStringLiteral(".znl"));
        ASSERT_NO_FATAL_FAILURE(saveThroughDialog(p, QStringLiteral("^Kaydet"), file));
        // "Notaları Çal" through its pop-up menu shortcut.
        ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+F9")}));
        ASSERT_TRUE(listen(p, 300 + 600 + 450 + 700));
        ASSERT_NO_FATAL_FAILURE(quit(p));

        const QString text = QString::fromLatin1(readAll(file));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^00=(\\d+)\r\n02=(\\d+)\r\n04=(\\d+)\r\n07=(\\d+)\r\n$")).match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        for (int i = 1; i <= 4; ++i)
            take.pauses.push_back(m.captured(i).toInt());
        EXPECT_EQ(take.pauses[0], 0) << "the first note of a recording waits for nothing";

        const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
        take.heard = describe(scan);
        EXPECT_TRUE(scan.problem.isEmpty()) << take.heard;
        ASSERT_EQ(scan.onsets.size(), 2 * codes.size()) << take.heard;
        for (std::size_t i = 0; i < scan.onsets.size(); ++i)
            ASSERT_EQ(scan.onsets[i].code, codes[i % codes.size()]) << "onset " << i << "\n" << take.heard;
        // Measured in real time: the disk driver's frame rate is no clock.
        for (std::size_t i = 1; i < codes.size(); ++i) {
            const auto &on = scan.onsets;
            take.recorded.push_back(p.realMs(on[i - 1].frame, on[i].frame));
            take.played.push_back(p.realMs(on[i + codes.size() - 1].frame, on[i + codes.size()].frame));
            std::cout << "take " << attempt << ", gap " << i << ": " << take.pauses[i] << " ms in the file, "
                      << take.recorded.back() << " ms recorded, " << take.played.back() << " ms played back\n";
            // The keys went in with these gaps (xdotool keeps time only roughly).
            ASSERT_NEAR(take.recorded.back(), gaps[qsizetype(i) - 1] * 1000.0, 150.0) << take.heard;
        }
        if (take.inTime(Tolerance))
            break;
    }
    for (std::size_t i = 0; i < take.recorded.size(); ++i) {
        SCOPED_TRACE("gap " + std::to_string(i + 1));
        // The file's pause is the gap the user played...
        EXPECT_NEAR(take.pauses[i + 1], take.recorded[i], Tolerance) << take.heard;
        // ...and playing it back reproduces that gap.
        EXPECT_NEAR(take.played[i], take.recorded[i], Tolerance) << take.heard;
    }
}

TEST_F(EndToEnd, SavedListOpensFromTheCommandLineExportsAndSavesItsEdits)
{
    const QString list = path(QStringLiteral("liste.znl"));
    const QString exported = path(QStringLiteral("liste.txt"));
    const QString edited = path(QStringLiteral("liste2.znl"));
    QString why;

    // A new user records three notes and saves them.
    ProgramRun &first = launch(QStringLiteral("record"));
    ASSERT_TRUE(first.start({}, &why)) << why.toStdString();
    EXPECT_TRUE(first.xdo({QStringLiteral("getwindowgeometry"), first.window()}).out.contains(QStringLiteral("489x170")));
    ASSERT_TRUE(first.click(AutoRecordX, AutoRecordY));
    ASSERT_TRUE(first.keys(tune({"a", "l", "q"}, {0.30, 0.40})));
    ASSERT_TRUE(listen(first, 300));
    ASSERT_TRUE(first.click(StatusX, StatusY));
    ASSERT_TRUE(first.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(first, QStringLiteral("^Kaydet"), list));
    ASSERT_NO_FATAL_FAILURE(quit(first));
    EXPECT_TRUE(QFile::exists(first.configHome() + QStringLiteral("/Sevrinto/Sevrinto.ini")))
        << "closing did not save the settings";

    // The file: the numeric lines, CR LF after each, the first pause 0, the
    // others the gaps between the presses.
    const QByteArray bytes = readAll(list);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^00=0\r\n08=(\\d+)\r\n10=(\\d+)\r\n$")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch()) << bytes.toStdString();
    const int lastPause = m.captured(2).toInt();
    EXPECT_NEAR(m.captured(1).toInt(), 312, 150);
    EXPECT_NEAR(lastPause, 412, 150);

    // The same user starts the program with that file.
    ProgramRun &second = launch(QStringLiteral("reopen"));
    ASSERT_TRUE(second.start({list}, &why)) << why.toStdString();
    // The list pane opened with the file.
    EXPECT_TRUE(second.xdo({QStringLiteral("getwindowgeometry"), second.window()}).out.contains(QStringLiteral("489x400")));

    // Pop-up menu: Dosya > Nota Göründüğü Gibi Kaydet.
    ASSERT_TRUE(second.menu({"Down", "Down", "Down", "Down", "Down", "Down", "Right", "Down", "Down", "Down", "Return"},
                            &why))
        << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(second, QStringLiteral("Gibi Kaydet$"), exported));
    EXPECT_EQ(readAll(exported), QByteArray("DO-K (00)\r\nDO-\xDD (08)\r\nSOL- (10)\r\n"));

    // Delete the second line: select it in the list, then Nota İşlemleri >
    // Seçili Nota Sil (the submenu's last entry: Right lands on its first
    // enabled entry, Up wraps around to the last).
    ASSERT_TRUE(second.click(ListLineX, ListTopY + 2 + ListLineHeight + ListLineHeight / 2));
    ASSERT_TRUE(second.menu({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Up", "Return"},
                            &why))
        << why.toStdString();
    // Nota Zaman İşlemleri > Tüm Nota + 500 (fourth from the end).
    ASSERT_TRUE(second.menu({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Up", "Up",
                             "Up", "Up", "Return"},
                            &why))
        << why.toStdString();
    ASSERT_TRUE(second.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(second, QStringLiteral("^Kaydet"), edited));
    ASSERT_NO_FATAL_FAILURE(quit(second));
    EXPECT_EQ(readAll(edited), QByteArray("00=500\r\n10=") + QByteArray::number(lastPause + 500) + "\r\n");
}

// A 64 KB tmpfs of the test's own at a folder, filled to the last byte
// (root only: where mounting is refused the test skips and says why).
class FullDisk {
public:
    explicit FullDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            m_why = QStringLiteral("cannot mount a small tmpfs here (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~FullDisk()
    {
        if (m_why.isEmpty())
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    QString why() const { return m_why; }
    void fill() const
    {
        const int fd = ::open(QFile::encodeName(m_folder + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0644);
        const QByteArray block(512, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }
    // Every file on it (hidden ones too), relative to its top.
    QStringList files() const
    {
        QStringList found;
        QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(m_folder).relativeFilePath(it.next());
        found.sort();
        return found;
    }
private:
    QString m_folder;
    QString m_why;
};

// Waits for the program's error box (the application's title alone),
// and closes it with Return.
void dismissErrorBox(const ProgramRun &p, const char *what)
{
    const QString box = p.waitForWindow(QStringLiteral("^Sevrinto$"));
    ASSERT_FALSE(box.isEmpty()) << "no error box " << what;
    ASSERT_TRUE(p.focus(box));
    ASSERT_TRUE(p.xdo({QStringLiteral("key"), QStringLiteral("Return")}).ok());
}

TEST_F(EndToEnd, SavingOntoAFullDiskShowsAnErrorAndLeavesNothingBehind)
{
    const FullDisk disk(path(QStringLiteral("full")));
    if (!disk.why().isEmpty())
        GTEST_SKIP() << disk.why().toStdString();
    disk.fill();
    QString why;
    ProgramRun &p = launch(QStringLiteral("fullsave"));
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
    ASSERT_TRUE(p.keys(tune({"a", "l", "q"}, {0.2, 0.2})));
    ASSERT_TRUE(p.click(StatusX, StatusY));
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
    const QString dialog = p.waitForWindow(QStringLiteral("^Kaydet"));
    ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
    ASSERT_TRUE(p.typeIntoDialog(dialog, path(QStringLiteral("full/liste.znl"))));
    ASSERT_NO_FATAL_FAILURE(dismissErrorBox(p, "after saving onto the full disk"));
    EXPECT_EQ(disk.files(), QStringList{QStringLiteral("filler")});
    ASSERT_NO_FATAL_FAILURE(quit(p));
}

TEST_F(EndToEnd, RegisteringOnAFullDiskShowsAnErrorAndKeepsMimeappsList)
{
    // The user's configuration folder is the full disk: mimeapps.list and
    // the settings live there.
    const FullDisk disk(path(QStringLiteral("user/config")));
    if (!disk.why().isEmpty())
        GTEST_SKIP() << disk.why().toStdString();
    const QByteArray list("[Default Applications]\ntext/plain=editor.desktop;\n");
    {
        QFile f(path(QStringLiteral("user/config/mimeapps.list")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(list), list.size());
    }
    disk.fill();
    QString why;
    ProgramRun &p = launch(QStringLiteral("fullregister"));
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    // Dosya Türü Tanıt (*.znl), the menu's second entry.
    ASSERT_TRUE(p.menu({"Down", "Down", "Return"}, &why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(dismissErrorBox(p, "after registering"));
    EXPECT_EQ(readAll(path(QStringLiteral("user/config/mimeapps.list"))), list);
    const QStringList expected{QStringLiteral("filler"), QStringLiteral("mimeapps.list")};
    EXPECT_EQ(disk.files(), expected);

    // Closing cannot save the settings there: reported once, then the program ends.
    ASSERT_TRUE(p.menu({"Up", "Return"}, &why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(dismissErrorBox(p, "about the settings at close"));
    ASSERT_TRUE(p.waitForExit(10000)) << "the program did not end after the settings error";
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(disk.files(), expected);
}

} // namespace
