// The note keys are places on the board: the keys where a US board has
// A S D F G H J K L play DO-K to DO-İ on every layout, as a French, German or
// Turkish F user's fingers find them, under X11 and under Wayland. Keys are
// pressed by their key codes (a place), not by the characters they type.
#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/WaylandSession.h"

#include <QLibraryInfo>
#include <QRegularExpression>

using namespace e2e;

namespace {

// Each entry is handed to setxkbmap as -layout and -variant, or to sway as "layout name variant".
struct Layout {
    const char *name;
    const char *variant; // empty for the layout's default
};
// Tried in this order, with us last; every layout adds nine notes, so both tests expect 36 codes
// in all.
const Layout Layouts[] = {{"fr", ""}, {"de", ""}, {"tr", "f"}, {"us", ""}};

// The home row's places, A to L, as X key codes (evdev codes + 8).
constexpr int HomeRowFirstKeyCode = 38;
// Key codes 38 to 46 are the nine places; less 8, they are the evdev codes 30 to 38 that sway's
// tapKey takes.
constexpr int HomeRowKeys = 9;

// The code of each onset heard, in stream order.
std::vector<int> heardCodes(const OnsetScan &scan)
{
    std::vector<int> codes;
    for (const Onset &o : scan.onsets)
        codes.push_back(o.code);
    return codes;
}

// The note codes of a saved list, in order.
std::vector<int> listCodes(const QString &text)
{
    std::vector<int> codes;
    // One match per line of the form "NN=digits", an optional CR before the line's end;
    // "04=312\r\n" gives 4. A line of any other form is skipped, not reported.
    const QRegularExpression line(QStringLiteral("^(\\d\\d)=\\d+\\r?$"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(text); it.hasNext();)
        codes.push_back(it.next().captured(1).toInt());
    return codes;
}

// What the keys should give: 0 to 8 once per layout, so 4 layouts give 0..8 four times over.
std::vector<int> homeRowCodes(int layouts)
{
    std::vector<int> codes;
    for (int l = 0; l < layouts; ++l)
        for (int k = 0; k < HomeRowKeys; ++k)
            codes.push_back(k);
    return codes;
}

} // namespace

// Recording is switched on once, before the first layout, so the saved list carries every layout's
// notes in one run.
TEST_F(EndToEnd, HomeRowPlacesPlayAndRecordTheSameNotesOnEveryLayout)
{
    if (!haveTool(QStringLiteral("setxkbmap")))
        GTEST_SKIP() << "setxkbmap is not installed (tools/install-deps.sh installs it)";
    ProgramRun &p = launch(QStringLiteral("layouts"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
    for (const Layout &layout : Layouts) {
        SCOPED_TRACE(layout.name);
        QStringList args{QStringLiteral("-layout"), QString::fromLatin1(layout.name)};
        // An empty variant adds no -variant, which leaves the layout's default.
        if (*layout.variant)
            args << QStringLiteral("-variant") << QString::fromLatin1(layout.variant);
        const RunResult set = m_x.run(QStringLiteral("setxkbmap"), args);
        ASSERT_TRUE(set.ok()) << set.err.toStdString();
        // Keys sent at once could still go through the old keymap.
        QThread::msleep(300); // the program takes the new keymap
        // Numeric names make xdotool press by key code, with 300 ms between presses.
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300")};
        for (int k = 0; k < HomeRowKeys; ++k)
            keys << QString::number(HomeRowFirstKeyCode + k);
        ASSERT_TRUE(p.keys(keys, 30000));
        ASSERT_TRUE(listen(p, 300));
    }
    ASSERT_TRUE(p.click(StatusX, StatusY)); // ends the recording
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("ctrl+s")}));
    const QString file = path(QStringLiteral("layouts.znl"));
    ASSERT_NO_FATAL_FAILURE(saveThroughDialog(p, QStringLiteral("^Kaydet"), file));
    ASSERT_NO_FATAL_FAILURE(quit(p));

    // The file and the sound must both give the same 36 codes, so a key that plays but does not
    // record, or the reverse, fails.
    const std::vector<int> expected = homeRowCodes(int(std::size(Layouts)));
    EXPECT_EQ(listCodes(QString::fromLatin1(readAll(file))), expected) << readAll(file).toStdString();
    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    EXPECT_EQ(heardCodes(scan), expected) << describe(scan);
}

namespace {

// Skips unless sway, swaymsg, wtype, grim and Qt's Wayland platform plugin are all present, then
// starts sway; each test gets a temporary folder of its own.
class WaylandLayouts : public ::testing::Test {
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
        // On failure a screenshot goes into the folder, and the folder is kept and its path
        // printed.
        if (m_dir && HasFailure()) {
            m_sway.screenshot(m_dir->filePath(QStringLiteral("failure")));
            m_dir->setAutoRemove(false);
            std::cerr << "Left for inspection: " << m_dir->path().toStdString() << "\n";
        }
    }

    SwayServer m_sway;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace

TEST_F(WaylandLayouts, HomeRowPlacesPlayAndRecordTheSameNotesOnEveryLayout)
{
    // The user folder and the raw stream file both live in the temporary folder.
    WaylandRun p(m_sway, m_dir->filePath(QStringLiteral("user")), m_dir->filePath(QStringLiteral("layouts.raw")));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    ASSERT_TRUE(p.click(AutoRecordX, AutoRecordY));
    for (const Layout &layout : Layouts) {
        SCOPED_TRACE(layout.name);
        // An empty variant leaves a trailing space in the command.
        ASSERT_TRUE(m_sway.keyboard(QStringLiteral("layout %1 %2").arg(QLatin1String(layout.name),
                                                                       QLatin1String(layout.variant))));
        for (int k = 0; k < HomeRowKeys; ++k) {
            // tapKey takes evdev codes, hence the minus 8.
            ASSERT_TRUE(m_sway.tapKey(HomeRowFirstKeyCode - 8 + k));
            QThread::msleep(300);
        }
    }
    // Waits until the stream has grown by 300 * 48 frames past its size now, so the last note is
    // written before recording ends.
    ASSERT_TRUE(p.waitForStreamFrames(p.streamFrames() + 300 * 48, 10000));
    ASSERT_TRUE(p.click(StatusX, StatusY));
    // The shortcut and the file name are typed under the us layout.
    ASSERT_TRUE(m_sway.keyboard(QStringLiteral("layout us")));
    // -M ctrl holds Control down for the s and -m ctrl lets it go, giving Ctrl+S.
    ASSERT_TRUE(p.type({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("s"), QStringLiteral("-m"),
                        QStringLiteral("ctrl")}));
    const QString file = m_dir->filePath(QStringLiteral("layouts.znl"));
    ASSERT_FALSE(p.waitForWindow(QStringLiteral("^Kaydet")).isEmpty()) << "no save dialog";
    // The path, then Return, go to the window whose title begins with Kaydet.
    ASSERT_TRUE(p.type({file}, QStringLiteral("^Kaydet")));
    ASSERT_TRUE(p.type({QStringLiteral("-k"), QStringLiteral("Return")}, QStringLiteral("^Kaydet")));
    // Quitting before the file shows up could end the program before it has saved.
    ASSERT_TRUE(waitForFile(file, 10000));
    ASSERT_TRUE(p.quitThroughMenu(&why)) << why.toStdString();

    const std::vector<int> expected = homeRowCodes(int(std::size(Layouts)));
    EXPECT_EQ(listCodes(QString::fromLatin1(readAll(file))), expected) << readAll(file).toStdString();
    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    EXPECT_EQ(heardCodes(scan), expected) << describe(scan);
}
