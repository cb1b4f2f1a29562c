#pragma once
// What the end-to-end tests share: an Xvfb of the test's own (bare, or with
// openbox as a user's desktop has a window manager), runs of the real program
// in it, and places in the main window to click.
#include "tests/e2e/StreamAnalysis.h"
#include "tests/e2e/XSession.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace e2e {

// Places inside the main window's client area (the pad panel starts at 1,30).
constexpr int AutoRecordX = 1 + 10 + 8, AutoRecordY = 30 + 53 + 8;   // "Otomatik Kayıt Yap"
constexpr int StatusX = 1 + 10 + 20, StatusY = 30 + 76 + 10;         // the status button
constexpr int ListLineX = 1 + 7 + 30, ListTopY = 30 + 124;           // the note list, 13 px lines
constexpr int ListLineHeight = 13;

inline std::string describe(const OnsetScan &scan)
{
    std::ostringstream s;
    for (const Onset &o : scan.onsets)
        s << "  " << framesToMs(o.frame) << " ms: code " << o.code << " (r " << o.score << ", "
          << unexplainedDb(o.score) << " dB unexplained), next best code " << o.runnerUpCode << " (r "
          << o.runnerUpScore << ", " << unexplainedDb(o.runnerUpScore) << " dB)\n";
    if (!scan.problem.isEmpty())
        s << "  " << scan.problem.toStdString() << "\n";
    return s.str();
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool waitForFile(const QString &path, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > sevtest::waitLimitMs(timeoutMs))
            return false;
        QThread::msleep(20);
    }
    return true;
}

// xdotool commands that press the keys one after another with the gaps (s).
inline QStringList tune(const QStringList &keys, const QList<double> &gaps)
{
    QStringList args;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            args << QStringLiteral("sleep") << QString::number(gaps[i - 1], 'f', 3);
        args << QStringLiteral("key") << keys[i];
    }
    return args;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "xdotool"})
            if (!haveTool(QString::fromLatin1(tool)))
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sev-e2e-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        QString why;
        ASSERT_TRUE(m_x.start(&why)) << why.toStdString();
        if (withWindowManager())
            ASSERT_TRUE(m_x.startWindowManager(&why)) << why.toStdString();
    }

    // Runs the tests of a fixture under a window manager (openbox).
    virtual bool withWindowManager() const { return false; }

    void TearDown() override
    {
        if (m_dir && HasFailure()) {
            m_x.screenshot(m_dir->filePath(QStringLiteral("failure")));
            m_dir->setAutoRemove(false);
            std::cerr << "Left for inspection (stream, program output, screenshot): "
                      << m_dir->path().toStdString() << "\n";
        }
        m_runs.clear();
    }

    // A run of the program by this test's user, writing its sound to <name>.raw.
    ProgramRun &launch(const QString &name)
    {
        m_runs.push_back(std::make_unique<ProgramRun>(m_x, m_dir->filePath(QStringLiteral("user")),
                                                      m_dir->filePath(name + QStringLiteral(".raw"))));
        return *m_runs.back();
    }

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Waits for the (non-native) save dialog, types the full path, confirms,
    // and waits until the file is there.
    void saveThroughDialog(ProgramRun &p, const QString &titleRegex, const QString &file)
    {
        const QString dialog = p.waitForWindow(titleRegex);
        ASSERT_FALSE(dialog.isEmpty()) << "no dialog " << titleRegex.toStdString();
        ASSERT_TRUE(p.typeIntoDialog(dialog, file));
        ASSERT_TRUE(waitForFile(file, 10000)) << file.toStdString() << " was not written";
    }

    void quit(ProgramRun &p)
    {
        QString why;
        ASSERT_TRUE(p.quitThroughMenu(&why)) << why.toStdString();
        EXPECT_EQ(p.exitCode(), 0);
    }

    // Keeps the stream running for a while after the last event, so the
    // last note is heard past its correlation window.
    static bool listen(ProgramRun &p, int ms)
    {
        return p.waitForStreamFrames(p.streamFrames() + qint64(ms) * StreamRate / 1000, 10000 + ms);
    }

    XServer m_x;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<ProgramRun>> m_runs;
};

// The same, with openbox managing the windows.
class UnderWindowManager : public EndToEnd {
protected:
    bool withWindowManager() const override { return true; }
};

} // namespace e2e
