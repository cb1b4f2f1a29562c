// The program under a window manager (openbox), as every user runs it: the
// window manager frames the window, takes the pointer for its moves and
// activates windows; and the player's faults that show there and anywhere.
#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/XwdImage.h"

#include <QImage>
#include <QRegularExpression>

#include <csignal>

using namespace e2e;

namespace {

// The bare pad between the status button and the list's separator.
constexpr int PadX = 251, PadY = 130;
// The tool button "Menü" (the first of the tool bar, at 11,0 in the strip).
constexpr int MenuButtonX = 1 + 11 + 30, MenuButtonY = 1 + 11;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Onset gaps in real milliseconds.
std::vector<double> realGaps(const ProgramRun &p, const std::vector<Onset> &onsets, std::size_t from, std::size_t count)
{
    std::vector<double> gaps;
    for (std::size_t i = from + 1; i < from + count; ++i)
        gaps.push_back(p.realMs(onsets[i - 1].frame, onsets[i].frame));
    return gaps;
}

std::string show(const std::vector<double> &gaps)
{
    std::ostringstream s;
    for (double g : gaps)
        s << g << " ";
    return s.str();
}

// A saved recording of three notes: its two pauses as written and the
// gaps between the notes as heard in the program's stream.
struct ThreeNoteTake {
    int pauses[2] = {0, 0};
    std::vector<double> gaps;
};

::testing::AssertionResult readThreeNoteTake(const ProgramRun &p, const QString &file, ThreeNoteTake &take)
{
    const QString text = QString::fromLatin1(readAll(file));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^00=0\r\n01=(\\d+)\r\n02=(\\d+)\r\n$")).match(text);
    if (!m.hasMatch())
        return ::testing::AssertionFailure() << "not one recording of three notes: " << text.toStdString();
    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    if (scan.onsets.size() != 3u)
        return ::testing::AssertionFailure() << describe(scan);
    take.pauses[0] = m.captured(1).toInt();
    take.pauses[1] = m.captured(2).toInt();
    take.gaps = realGaps(p, scan.onsets, 0, 3);
    std::cout << text.toStdString() << "heard " << show(take.gaps) << "\n";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(UnderWindowManager, PlaybackChosenInThePopUpMenuKeepsItsGaps)
{
    // "Yürüt > Notaları Çal", from the right-click menu and from the tool
    // button "Menü": the menu is still in its exec() when the entry runs.
    const QString list = path(QStringLiteral("gaps.znl"));
    // 300 ms apart, so each note is heard long enough to be told apart.
    ASSERT_TRUE(writeFile(list, "00=0\r\n02=300\r\n04=300\r\n07=300\r\n"));
    ProgramRun &p = launch(QStringLiteral("menuplay"));
    QString why;
    ASSERT_TRUE(p.start({list}, &why)) << why.toStdString();

    const QStringList playEntry = {"Down", "Down", "Down", "Down", "Down", "Right", "Return"};
    ASSERT_TRUE(p.menu(playEntry, &why)) << why.toStdString();
    ASSERT_TRUE(listen(p, 900 + 700));
    ASSERT_TRUE(p.focus() && p.click(MenuButtonX, MenuButtonY));
    QThread::msleep(300); // the menu drops down
    ASSERT_TRUE(p.xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + playEntry).ok());
    ASSERT_TRUE(listen(p, 900 + 700));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    const std::string heard = describe(scan);
    EXPECT_TRUE(scan.problem.isEmpty()) << heard;
    ASSERT_EQ(scan.onsets.size(), 8u) << heard;
    for (std::size_t from : {0u, 4u}) {
        SCOPED_TRACE(from == 0 ? "from the pop-up menu" : "from the tool button");
        const std::vector<double> gaps = realGaps(p, scan.onsets, from, 4);
        // Held open across the playback, the menu's modal time made these
        // gaps seconds long; the exact rhythm (to 3 ms, with a retake when
        // the machine's load spoils one) is the recorded-tune test's.
        for (double g : gaps)
            EXPECT_NEAR(g, 300.0, 50.0) << show(gaps) << "\n" << heard;
    }
}

TEST_F(UnderWindowManager, PadClickAndDragDuringARecordingOnlyPauseTheCount)
{
    ProgramRun &p = launch(QStringLiteral("padclick"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    const QRect before = p.clientRect();
    ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
    // A click on the bare pad between the first two notes.
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("a"), QStringLiteral("sleep"), QStringLiteral("0.3")}));
    ASSERT_TRUE(p.click(PadX, PadY));
    ASSERT_TRUE(p.xdo({QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"), QStringLiteral("s"),
                       QStringLiteral("sleep"), QStringLiteral("0.3")}).ok());
    // A drag of the window by its pad between the next two, taking half a
    // second: the window manager moves the window, and holds pointer and
    // keyboard meanwhile.
    constexpr int Steps = 10, StepX = 6, StepY = 4;
    QStringList drag{QStringLiteral("mousemove"), QStringLiteral("--window"), p.window(), QString::number(PadX),
                     QString::number(PadY), QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= Steps; ++step)
        drag << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove_relative")
             << QStringLiteral("--") << QString::number(StepX) << QString::number(StepY);
    drag << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3")
         << QStringLiteral("key") << QStringLiteral("d");
    ASSERT_TRUE(p.xdo(drag).ok());
    ASSERT_TRUE(listen(p, 300));
    // The window followed the pointer (the window manager's move starts
    // once the pointer has moved a step or two).
    const QPoint moved = p.clientRect().topLeft() - before.topLeft();
    EXPECT_GE(moved.x(), (Steps - 2) * StepX);
    EXPECT_LE(moved.x(), Steps * StepX);
    EXPECT_GE(moved.y(), (Steps - 2) * StepY);
    EXPECT_LE(moved.y(), Steps * StepY);
    ASSERT_TRUE(p.click(StatusX, StatusY)); // ends the recording
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
    const QString file = path(QStringLiteral("padclick.znl"));
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(p, QStringLiteral("^Kaydet"), file));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    // One recording of three notes: neither the click nor the drag ended it.
    ThreeNoteTake take;
    ASSERT_TRUE(readThreeNoteTake(p, file, take));
    const std::vector<double> &gaps = take.gaps;
    // The click took no time from the count: the pause is the whole gap.
    EXPECT_NEAR(take.pauses[0], gaps[0], 30.0);
    // The drag (half a second of it) is not in the pause, the rest is.
    const double dragMs = Steps * 50.0;
    EXPECT_NEAR(take.pauses[1], gaps[1] - dragMs, 120.0);
    EXPECT_GE(take.pauses[1], 300);
}

TEST_F(UnderWindowManager, AMenuAndADialogDuringARecordingAndAPlaybackLeaveOutTheirTime)
{
    // Recording: the pop-up menu held open between the first two notes, the
    // question of "Aç" (answered No, so the recording goes on) between the
    // next two. Each was open for HeldMs or a little more; the pauses leave
    // that time out and keep the rest.
    constexpr int HeldMs = 600;
    const QString held = QString::number(HeldMs / 1000.0);
    ProgramRun &p = launch(QStringLiteral("modalrec"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("a"), QStringLiteral("sleep"), QStringLiteral("0.3")}));
    ASSERT_TRUE(p.click(PadX, PadY, 3));
    ASSERT_TRUE(p.xdo({QStringLiteral("sleep"), held, QStringLiteral("key"), QStringLiteral("Escape"),
                       QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"), QStringLiteral("s"),
                       QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"), QStringLiteral("ctrl+o")}).ok());
    const QString question = p.waitForWindow(QStringLiteral("^UYARI"));
    ASSERT_FALSE(question.isEmpty()) << "no question before opening";
    ASSERT_TRUE(p.xdo({QStringLiteral("sleep"), held, QStringLiteral("key"), QStringLiteral("Escape"),
                       QStringLiteral("sleep"), QStringLiteral("0.3")}).ok());
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("d")}));
    ASSERT_TRUE(listen(p, 300));
    ASSERT_TRUE(p.click(StatusX, StatusY)); // ends the recording
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
    const QString file = path(QStringLiteral("modalrec.znl"));
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(p, QStringLiteral("^Kaydet"), file));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    ThreeNoteTake take;
    ASSERT_TRUE(readThreeNoteTake(p, file, take));
    const std::vector<double> &gaps = take.gaps;
    for (int i : {1, 2}) {
        SCOPED_TRACE(i == 1 ? "menu" : "question");
        const int pause = take.pauses[i - 1];
        // The two waits of 0.3 s around the menu or the question are in it
        // (with the key tool's own time)...
        EXPECT_GE(pause, 600 - 20);
        EXPECT_LE(pause, 600 + 400);
        // ...the time the menu or the question was open is not.
        EXPECT_LE(pause, gaps[std::size_t(i - 1)] - (HeldMs - 20));
    }

    // Playback: notes 800 ms apart; the pop-up menu held open after the
    // first note, and after the third the step dialog ("SABİT DEĞİŞİMİ",
    // from the menu's "Nota Zaman İşlemleri > Ayarlar"). Playback holds
    // while they are open and the notes after them keep the rhythm.
    const QString list = path(QStringLiteral("modalplay.znl"));
    ASSERT_TRUE(writeFile(list, "00=0\r\n02=800\r\n04=800\r\n07=800\r\n09=800\r\n"));
    ProgramRun &q = launch(QStringLiteral("modalplay"));
    ASSERT_TRUE(q.start({list}, &why)) << why.toStdString();
    ASSERT_TRUE(q.keys({QStringLiteral("key"), QStringLiteral("ctrl+F9"), QStringLiteral("sleep"), QStringLiteral("0.3")}));
    ASSERT_TRUE(q.click(PadX, PadY, 3));
    ASSERT_TRUE(q.xdo({QStringLiteral("sleep"), held, QStringLiteral("key"), QStringLiteral("Escape"),
                       QStringLiteral("sleep"), QStringLiteral("1.6")}).ok());
    QStringList stepEntry;
    for (int i = 0; i < 9; ++i)
        stepEntry << QStringLiteral("Down");
    stepEntry << QStringLiteral("Right") << QStringLiteral("Up") << QStringLiteral("Return");
    ASSERT_TRUE(q.menu(stepEntry, &why)) << why.toStdString();
    const QString stepDialog = q.waitForWindow(QStringLiteral("^SAB"));
    ASSERT_FALSE(stepDialog.isEmpty()) << "no step dialog";
    ASSERT_TRUE(q.xdo({QStringLiteral("sleep"), held, QStringLiteral("key"), QStringLiteral("Escape")}).ok());
    ASSERT_TRUE(listen(q, 2500));
    ASSERT_NO_FATAL_FAILURE(quit(q));

    const OnsetScan played = scanOnsets(readStream(q.streamFile()));
    ASSERT_EQ(played.onsets.size(), 5u) << describe(played);
    const std::vector<double> playGaps = realGaps(q, played.onsets, 0, 5);
    std::cout << "played " << show(playGaps) << "\n";
    // The gaps the menu and the dialog fell into grew by their time...
    for (std::size_t i : {0u, 2u}) {
        EXPECT_GE(playGaps[i], 800.0 + HeldMs - 20) << show(playGaps);
        EXPECT_LE(playGaps[i], 800.0 + HeldMs + 1500) << show(playGaps);
    }
    // ...and the others are as written (the exact rhythm, to 3 ms with a
    // retake when the machine's load spoils one, is the recorded-tune test's).
    for (std::size_t i : {1u, 3u})
        EXPECT_NEAR(playGaps[i], 800.0, 50.0) << show(playGaps);
}

namespace {

// The start size and the list toggle by Ctrl+L and by double clicks on the
// bare pad, with the window's outer size as the window manager frames it.
void startSizeAndListToggles(ProgramRun &p)
{
    QThread::msleep(300); // the window settles in its frame
    EXPECT_EQ(p.outerSize(), QSize(489, 170)) << "client " << p.clientSize().width() << "x" << p.clientSize().height();
    auto outerAfter = [&p](const QStringList &xdo) {
        EXPECT_TRUE(p.focus() && p.xdo(xdo).ok());
        QThread::msleep(300);
        return p.outerSize();
    };
    // The first toggle after the start shows the list.
    EXPECT_EQ(outerAfter({QStringLiteral("key"), QStringLiteral("ctrl+l")}), QSize(489, 400));
    const QStringList doubleClick{QStringLiteral("mousemove"), QStringLiteral("--window"), p.window(),
                                  QString::number(PadX),       QString::number(PadY),  QStringLiteral("click"),
                                  QStringLiteral("--repeat"),  QStringLiteral("2"),    QStringLiteral("--delay"),
                                  QStringLiteral("80"),        QStringLiteral("1")};
    EXPECT_EQ(outerAfter(doubleClick), QSize(489, 167));
    EXPECT_EQ(outerAfter(doubleClick), QSize(489, 400));
}

} // namespace

TEST_F(UnderWindowManager, StartSizeIsTheOuterSizeAndTheFirstToggleShowsTheList)
{
    ProgramRun &p = launch(QStringLiteral("size"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(startSizeAndListToggles(p));
    ASSERT_NO_FATAL_FAILURE(quit(p));
}

TEST_F(EndToEnd, StartSizeAndListTogglesWithoutAWindowManager)
{
    ProgramRun &p = launch(QStringLiteral("size"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(startSizeAndListToggles(p));
    ASSERT_NO_FATAL_FAILURE(quit(p));
}

TEST_F(UnderWindowManager, StoredViewScaleScalesTheWindowWithItsControls)
{
    ProgramRun &p = launch(QStringLiteral("scale"));
    ASSERT_TRUE(writeFile(p.configHome() + QStringLiteral("/Sevrinto/Sevrinto.ini"), "[General]\nGorunum=125\n"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    p.xdo({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    QThread::msleep(300);
    const QString shot = path(QStringLiteral("scale125"));
    ASSERT_TRUE(m_x.screenshot(shot));
    const QImage screen(shot + QStringLiteral(".png"));
    ASSERT_FALSE(screen.isNull());
    const QRect client = p.clientRect();
    std::cout << "screenshot " << shot.toStdString() << ".png, client " << client.x() << "," << client.y() << " "
              << client.width() << "x" << client.height() << "\n";

    // The client area is the start size's, less the frame, scaled by 125 %.
    const QSize outer = p.outerSize();
    const QSize frame = outer - client.size();
    EXPECT_NEAR(client.width(), (489 - frame.width()) * 1.25, 1.0);
    EXPECT_NEAR(client.height(), (170 - frame.height()) * 1.25, 1.0);
    EXPECT_TRUE(screen.rect().contains(client)) << "the window is not fully on the screen";
    // The right column of the pad (notes 09 and 13, at 422..468 across the
    // pad and 8..46 and 49..87 down it, scaled) is inside the window and
    // drawn: a light button face (away from the caption), not the pad's
    // silver.
    for (const QPoint &designed : {QPoint(1 + 427, 30 + 14), QPoint(1 + 427, 30 + 55)}) {
        const QPoint at(client.x() + int(designed.x() * 1.25), client.y() + int(designed.y() * 1.25));
        ASSERT_TRUE(client.contains(at));
        const QColor c = screen.pixelColor(at);
        EXPECT_GT(c.lightness(), 225) << "at " << at.x() << "," << at.y() << ": " << c.name().toStdString();
    }
    // The pad's silver reaches the right edge: no empty margin, no cut-off.
    const QColor edge = screen.pixelColor(client.right() - 3, client.y() + int(110 * 1.25));
    EXPECT_EQ(edge, QColor(0xC0, 0xC0, 0xC0)) << edge.name().toStdString();
    ASSERT_NO_FATAL_FAILURE(quit(p));
}

TEST_F(UnderWindowManager, AStallDuringPlaybackDelaysTheNotesAndKeepsTheRhythm)
{
    // 400 ms apart, so each note is heard long enough to be told apart
    // (the stream holds nothing of the stall: its writer stops too).
    const QString list = path(QStringLiteral("stall.znl"));
    ASSERT_TRUE(writeFile(list, "00=0\r\n02=400\r\n04=400\r\n07=400\r\n10=400\r\n12=400\r\n"));
    const std::vector<int> codes = {0, 2, 4, 7, 10, 12};
    ProgramRun &p = launch(QStringLiteral("stall"));
    QString why;
    ASSERT_TRUE(p.start({list}, &why)) << why.toStdString();
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+F9")}));
    // The whole program stops for 900 ms, some 200 ms after the second
    // note: two notes fall due meanwhile.
    QThread::msleep(600);
    ASSERT_EQ(::kill(pid_t(p.pid()), SIGSTOP), 0);
    QThread::msleep(900);
    ASSERT_EQ(::kill(pid_t(p.pid()), SIGCONT), 0);
    ASSERT_TRUE(listen(p, 4 * 400 + 600));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    const std::string heard = describe(scan);
    EXPECT_TRUE(scan.problem.isEmpty()) << heard;
    ASSERT_EQ(scan.onsets.size(), codes.size()) << "every note sounds\n" << heard;
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(scan.onsets[i].code, codes[i]) << "onset " << i << "\n" << heard;
    const std::vector<double> gaps = realGaps(p, scan.onsets, 0, codes.size());
    // No note is rushed: the stall lengthens the gaps around it, and the
    // gaps after it keep their 400 ms. (Real time near the stall is only
    // roughly known: the stream's writer stopped too.)
    double total = 0.0;
    for (double g : gaps) {
        EXPECT_GT(g, 340.0) << show(gaps) << "\n" << heard;
        total += g;
    }
    for (std::size_t i = gaps.size() - 2; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], 400.0, 25.0) << "gap " << i << ": " << show(gaps) << "\n" << heard;
    // The tune is longer by the stall, less the part of a pause it took.
    EXPECT_GT(total, 5 * 400.0 + 900.0 - 400.0) << show(gaps);
    EXPECT_LT(total, 5 * 400.0 + 900.0 + 100.0) << show(gaps);
}

TEST_F(UnderWindowManager, AltLetterNoteKeysPlayInsteadOfMnemonics)
{
    // Note 00 on Alt+O (the check box's mnemonic), note 03 on Alt+N (the
    // change panel's "Di&nle"); the other notes keep their keys.
    ProgramRun &p = launch(QStringLiteral("altkeys"));
    QByteArray keyFile;
    for (int v : {32768 + 'O', 83, 68, 32768 + 'N', 71, 72, 74, 75, 76, 186, 81, 87, 69, 82})
        keyFile += QByteArray::number(v) + "\r\n";
    ASSERT_TRUE(writeFile(m_dir->filePath(QStringLiteral("user/bin/Tuslar.ini")), keyFile));
    const QString list = path(QStringLiteral("one.znl"));
    ASSERT_TRUE(writeFile(list, "07=0\r\n"));
    QString why;
    ASSERT_TRUE(p.start({list}, &why)) << why.toStdString();
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("alt+o")}));
    ASSERT_TRUE(listen(p, 400));
    // The change panel open on the list's line (note 07): Alt+N plays note
    // 03, not the panel's "Di&nle" of note 07.
    ASSERT_TRUE(p.click(ListLineX, ListTopY + 2 + ListLineHeight / 2));
    ASSERT_TRUE(p.menu({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Return"}, &why))
        << why.toStdString();
    QThread::msleep(300);
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("alt+n")}));
    ASSERT_TRUE(listen(p, 400));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    const std::string heard = describe(scan);
    ASSERT_EQ(scan.onsets.size(), 2u) << heard;
    EXPECT_EQ(scan.onsets[0].code, 0) << heard;
    EXPECT_EQ(scan.onsets[1].code, 3) << heard;
}
