// A note key held down: it plays once however long the server repeats it,
// and a key let go in another program's window (the focus moved away while
// it was held) is not stuck: its next press plays.
#include "tests/e2e/E2eFixture.h"

using namespace e2e;

namespace {

std::vector<int> heardCodes(const OnsetScan &scan)
{
    std::vector<int> codes;
    for (const Onset &o : scan.onsets)
        codes.push_back(o.code);
    return codes;
}

} // namespace

TEST_F(UnderWindowManager, AHeldKeyPlaysOnceAndIsNotStuckAfterTheFocusMovedAway)
{
    if (!haveTool(QStringLiteral("xlogo")))
        GTEST_SKIP() << "xlogo is not installed (x11-apps; tools/install-deps.sh installs it)";
    ProgramRun &p = launch(QStringLiteral("held"));
    QString why;
    ASSERT_TRUE(p.start({}, &why)) << why.toStdString();
    // Another program's window to move the focus to.
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    other.setProcessEnvironment(env);
    other.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"), QStringLiteral("100x100+0+0")});
    ASSERT_TRUE(other.waitForStarted(5000));
    const QString otherWindow = p.waitForWindow(QStringLiteral("^xlogo$"));
    ASSERT_FALSE(otherWindow.isEmpty());

    // Held for a second and a half: the server repeats it after its delay.
    ASSERT_TRUE(p.keys({QStringLiteral("keydown"), QStringLiteral("a"), QStringLiteral("sleep"), QStringLiteral("1.5"),
                        QStringLiteral("keyup"), QStringLiteral("a")}));
    ASSERT_TRUE(listen(p, 400));
    // Held while the focus moves to the other program, let go there: the
    // repeats went there, and so did the release.
    ASSERT_TRUE(p.keys({QStringLiteral("keydown"), QStringLiteral("s"), QStringLiteral("sleep"), QStringLiteral("1")}));
    ASSERT_TRUE(p.focus(otherWindow));
    ASSERT_TRUE(p.xdo({QStringLiteral("sleep"), QStringLiteral("0.5"), QStringLiteral("keyup"), QStringLiteral("s")}).ok());
    ASSERT_TRUE(listen(p, 300));
    // Back in the program, the same key plays at its next press.
    ASSERT_TRUE(p.keys({QStringLiteral("key"), QStringLiteral("s")}));
    ASSERT_TRUE(listen(p, 400));
    ASSERT_NO_FATAL_FAILURE(quit(p));
    other.kill();
    other.waitForFinished(2000);

    const OnsetScan scan = scanOnsets(readStream(p.streamFile()));
    EXPECT_EQ(heardCodes(scan), (std::vector<int>{0, 1, 1})) << describe(scan);
}
