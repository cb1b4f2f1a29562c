// The program as a Wayland desktop runs it: natively, under a real
// compositor (headless sway), which places the windows itself, frames them,
// moves them for the program and sends keys through its own keymaps.
#include "tests/e2e/StreamAnalysis.h"
#include "tests/e2e/WaylandSession.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace e2e;

namespace {

// Places in the main window's client area (the pad panel starts at 1,30).
constexpr int AutoRecordX = 1 + 10 + 8, AutoRecordY = 30 + 53 + 8;
constexpr int StatusX = 1 + 10 + 20, StatusY = 30 + 76 + 10;
constexpr int PadX = 251, PadY = 130; // the bare pad

std::string describe(const OnsetScan &scan)
{
    std::ostringstream s;
    for (const Onset &o : scan.onsets)
        s << "  " << framesToMs(o.frame) << " ms: code " << o.code << " (r " << o.score << ")\n";
    if (!scan.problem.isEmpty())
        s << "  " << scan.problem.toStdString() << "\n";
    return s.str();
}

std::vector<int> codes(const OnsetScan &scan)
{
    std::vector<int> c;
    for (const Onset &o : scan.onsets)
        c.push_back(o.code);
    return c;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UnderWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"sway", "swaymsg", "wtype", "grim"})
            if (!haveTool(QString::fromLatin1(tool)))
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so")))
            GTEST_SKIP() << "Qt's Wayland platform (qt6-wayland) is not installed";
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sev-wl-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        QString why;
        ASSERT_TRUE(m_sway.start(&why)) << why.toStdString();
    }

    void TearDown() override
    {
        if (m_dir && HasFailure()) {
            m_sway.screenshot(m_dir->filePath(QStringLiteral("failure")));
            m_dir->setAutoRemove(false);
            std::cerr << "Left for inspection (stream, program output, screenshot): " << m_dir->path().toStdString()
                      << "\n";
        }
        m_runs.clear();
    }

    WaylandRun &launch(const QString &name)
    {
        m_runs.push_back(std::make_unique<WaylandRun>(m_sway, m_dir->filePath(QStringLiteral("user")),
                                                      m_dir->filePath(name + QStringLiteral(".raw"))));
        return *m_runs.back();
    }

    QString path(const QString &name) const { return m_dir->filePath(name); }

    static bool listen(WaylandRun &p, int ms)
    {
        return p.waitForStreamFrames(p.streamFrames() + qint64(ms) * StreamRate / 1000, 10000 + ms);
    }

    void quit(WaylandRun &p)
    {
        QString why;
        ASSERT_TRUE(p.quitThroughMenu(&why)) << why.toStdString();
        EXPECT_EQ(p.exitCode(), 0);
    }

    SwayServer m_sway;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<WaylandRun>> m_runs;
};

// Waits until the main window's client area has the size (the compositor
// applies a new size a frame or two later).
QSize settledClientSize(const WaylandRun &p, const QSize &want)
{
    QElapsedTimer t;
    t.start();
    QSize now;
    do {
        now = p.clientRect().size();
        if (now == want)
            break;
        QThread::msleep(50);
    } while (t.elapsed() < sevtest::waitLimitMs(3000));
    return now;
}

} // namespace

TEST_F(UnderWayland, StartsNativelyPlaysKeysOnceAndTogglesTheList)
{
    WaylandRun &p = launch(QStringLiteral("start"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    // No frame of the program's own: the compositor draws it, so the start
    // size is the client's.
    EXPECT_EQ(settledClientSize(p, QSize(489, 170)), QSize(489, 170));
    const QRect frame = p.frameRect();
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(frame)) << frame.x() << "," << frame.y();

    const QString shot = path(QStringLiteral("start"));
    ASSERT_TRUE(m_sway.screenshot(shot));
    const QImage screen(shot + QStringLiteral(".png"));
    ASSERT_FALSE(screen.isNull());
    const QRect client = p.clientRect();
    // The pad's silver right of the status button, and a light note button.
    EXPECT_EQ(screen.pixelColor(client.topLeft() + QPoint(PadX, PadY)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_GT(screen.pixelColor(client.topLeft() + QPoint(1 + 427, 30 + 14)).lightness(), 225);
    std::cout << "screenshot " << shot.toStdString() << ".png\n";

    // Three notes by their keys, one call of wtype each and one together:
    // its keymap changes with every call.
    ASSERT_TRUE(p.type({QStringLiteral("h")}));
    ASSERT_TRUE(listen(p, 400));
    ASSERT_TRUE(p.type({QStringLiteral("j"), QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("k"),
                        QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("l")}));
    ASSERT_TRUE(listen(p, 400));
    // A note key held past the repeat delay (Qt repeats keys itself on
    // Wayland) plays once.
    ASSERT_TRUE(m_sway.keyboard(QStringLiteral("down 30")));
    QThread::msleep(1500);
    ASSERT_TRUE(m_sway.keyboard(QStringLiteral("up 30")));
    ASSERT_TRUE(listen(p, 300));

    // The list toggle by Ctrl+L and by double clicks on the bare pad.
    ASSERT_TRUE(p.type({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("l"), QStringLiteral("-m"),
                        QStringLiteral("ctrl")}));
    EXPECT_EQ(settledClientSize(p, QSize(489, 400)), QSize(489, 400));
    ASSERT_TRUE(p.pointAt(PadX, PadY));
    ASSERT_TRUE(p.clickHere() && p.clickHere());
    EXPECT_EQ(settledClientSize(p, QSize(489, 167)), QSize(489, 167));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    EXPECT_TRUE(scan.problem.isEmpty()) << describe(scan);
    EXPECT_EQ(codes(scan), (std::vector<int>{5, 6, 7, 8, 0})) << describe(scan);
}

TEST_F(UnderWayland, RecordsWithItsPausesWhileTheWindowIsDraggedByThePad)
{
    WaylandRun &p = launch(QStringLiteral("record"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    const QRect before = p.frameRect();
    ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
    ASSERT_TRUE(p.type({QStringLiteral("a"), QStringLiteral("-s"), QStringLiteral("300"), QStringLiteral("s"),
                        QStringLiteral("-s"), QStringLiteral("300")}));
    // The pad dragged by 60,40 in ten steps over half a second: the
    // compositor moves the window and has the pointer meanwhile.
    constexpr int Steps = 10, StepX = 6, StepY = 4;
    ASSERT_TRUE(p.dragPad(PadX, PadY, Steps, StepX, StepY, 50));
    QThread::msleep(300);
    ASSERT_TRUE(p.type({QStringLiteral("d")}));
    ASSERT_TRUE(listen(p, 300));
    const QPoint moved = p.frameRect().topLeft() - before.topLeft();
    EXPECT_GE(moved.x(), (Steps - 2) * StepX) << moved.x() << "," << moved.y();
    EXPECT_LE(moved.x(), Steps * StepX);
    EXPECT_GE(moved.y(), (Steps - 2) * StepY) << moved.x() << "," << moved.y();
    EXPECT_LE(moved.y(), Steps * StepY);

    ASSERT_TRUE(p.click(StatusX, StatusY)); // ends the recording
    ASSERT_TRUE(p.type({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("s"), QStringLiteral("-m"),
                        QStringLiteral("ctrl")}));
    const QString file = path(QStringLiteral("record.znl"));
    ASSERT_FALSE(p.waitForWindow(QStringLiteral("^Kaydet")).isEmpty()) << "no save dialog";
    ASSERT_TRUE(p.type({file}, QStringLiteral("^Kaydet")));
    ASSERT_TRUE(p.type({QStringLiteral("-k"), QStringLiteral("Return")}, QStringLiteral("^Kaydet")));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(file) && t.elapsed() < sevtest::waitLimitMs(10000))
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    // One recording of three notes: the drag did not end it, and took no
    // time from the pause around it beyond its own half second.
    const QString text = QString::fromLatin1(readAll(file));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^00=0\r\n01=(\\d+)\r\n02=(\\d+)\r\n$")).match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    ASSERT_EQ(codes(scan), (std::vector<int>{0, 1, 2})) << describe(scan);
    const double gap1 = p.realMs(scan.onsets[0].frame, scan.onsets[1].frame);
    const double gap2 = p.realMs(scan.onsets[1].frame, scan.onsets[2].frame);
    std::cout << text.toStdString() << "heard " << gap1 << " " << gap2 << "\n";
    EXPECT_NEAR(m.captured(1).toInt(), gap1, 30.0);
    EXPECT_NEAR(m.captured(2).toInt(), gap2 - Steps * 50.0, 150.0);
    EXPECT_GE(m.captured(2).toInt(), 300);
}

TEST_F(UnderWayland, PopUpMenuPlaysTheListAndTheKeyDialogOpensAndCloses)
{
    const QString list = path(QStringLiteral("menu.znl"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("00=0\r\n02=300\r\n04=300\r\n");
    }
    WaylandRun &p = launch(QStringLiteral("menu"));
    QString why;
    ASSERT_TRUE(p.start({list}, &why)) << why.toStdString();
    // Opened from the command line, the list pane is open.
    EXPECT_EQ(settledClientSize(p, QSize(489, 400)), QSize(489, 400));
    // "Yürüt > Notaları Çal" from the right-click menu.
    ASSERT_TRUE(p.menu({"Down", "Down", "Down", "Down", "Down", "Right", "Return"}, &why)) << why.toStdString();
    ASSERT_TRUE(listen(p, 600 + 700));

    // The key dialog by Ctrl+K: a window of its own, closed by its close box.
    ASSERT_TRUE(p.type({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("k"), QStringLiteral("-m"),
                        QStringLiteral("ctrl")}));
    const QJsonObject dialog = p.waitForWindow(QStringLiteral("^Tuş Kısayol Atamaları$"));
    ASSERT_FALSE(dialog.isEmpty()) << "no key dialog";
    const QString shot = path(QStringLiteral("dialog"));
    ASSERT_TRUE(m_sway.screenshot(shot));
    std::cout << "screenshot " << shot.toStdString() << ".png\n";
    ASSERT_TRUE(p.closeWindow(QStringLiteral("^Tuş Kısayol Atamaları$")));
    QElapsedTimer t;
    t.start();
    while (!p.window(QStringLiteral("^Tuş Kısayol Atamaları$")).isEmpty() && t.elapsed() < sevtest::waitLimitMs(5000))
        QThread::msleep(50);
    EXPECT_TRUE(p.window(QStringLiteral("^Tuş Kısayol Atamaları$")).isEmpty()) << "the key dialog stayed open";
    // The main window plays again.
    ASSERT_TRUE(p.type({QStringLiteral("g")}));
    ASSERT_TRUE(listen(p, 500));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    EXPECT_TRUE(scan.problem.isEmpty()) << describe(scan);
    ASSERT_EQ(codes(scan), (std::vector<int>{0, 2, 4, 4})) << describe(scan);
    EXPECT_NEAR(p.realMs(scan.onsets[0].frame, scan.onsets[1].frame), 300.0, 50.0);
    EXPECT_NEAR(p.realMs(scan.onsets[1].frame, scan.onsets[2].frame), 300.0, 50.0);
}

TEST_F(UnderWayland, StoredViewScaleScalesTheWindow)
{
    WaylandRun &p = launch(QStringLiteral("scale"));
    QDir().mkpath(p.configHome() + QStringLiteral("/Sevrinto"));
    {
        QFile f(p.configHome() + QStringLiteral("/Sevrinto/Sevrinto.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nGorunum=125\n");
    }
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    // No frame of the program's own: the whole start size scales.
    QElapsedTimer t;
    t.start();
    QSize client;
    do {
        client = p.clientRect().size();
        if (std::abs(client.width() - 611) <= 1 && std::abs(client.height() - 213) <= 1)
            break;
        QThread::msleep(50);
    } while (t.elapsed() < sevtest::waitLimitMs(3000));
    EXPECT_NEAR(client.width(), 489 * 1.25, 1.0);
    EXPECT_NEAR(client.height(), 170 * 1.25, 1.0);
    const QString shot = path(QStringLiteral("scale125"));
    ASSERT_TRUE(m_sway.screenshot(shot));
    const QImage screen(shot + QStringLiteral(".png"));
    const QRect r = p.clientRect();
    // The right column of the pad drawn inside the window, scaled.
    EXPECT_GT(screen.pixelColor(r.x() + int((1 + 427) * 1.25), r.y() + int((30 + 14) * 1.25)).lightness(), 225);
    ASSERT_NO_FATAL_FAILURE(quit(p));
}
