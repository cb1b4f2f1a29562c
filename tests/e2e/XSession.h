#pragma once
// The real program under a display server of the test's own: an Xvfb on a
// free display, a scratch home for a new user, SDL's disk driver writing the
// sound to a file, and real X key and mouse events sent with xdotool.
#include "tests/e2e/StreamClock.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace e2e {

struct RunResult {
    bool finished = false; // false: timed out and killed, or could not start
    int exitCode = -1;
    QString out;
    QString err;
    bool ok() const { return finished && exitCode == 0; }
};

// Whether a program is on PATH.
bool haveTool(const QString &name);

// An Xvfb server on a display number nobody else uses.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Starts the server and waits until it takes clients. False with a reason.
    bool start(QString *why);
    QString display() const { return m_display; }

    // Starts openbox on the server, as a user's desktop has a window manager,
    // and waits until it manages windows (its check window is announced on
    // the root window). False with a reason.
    bool startWindowManager(QString *why);
    bool hasWindowManager() const { return m_wm != nullptr; }

    // Runs a tool against this display (DISPLAY set) and waits for it.
    RunResult run(const QString &program, const QStringList &args, int timeoutMs = 10000) const;
    // A picture of the whole screen as <path>.png (xwd, read back here).
    bool screenshot(const QString &path) const;

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_wm;
    QString m_display;
};

// One run of the program as a new user: its own copy of the binary in the
// run's folder (so its key file lives there too), home and XDG folders there,
// and the sound stream written to a file.
class ProgramRun {
public:
    // `userDir` holds the binary copy and the home folders; it is shared by
    // the runs of one test (the same user starting the program again).
    ProgramRun(const XServer &x, const QString &userDir, const QString &streamFile);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // Starts the program, waits for its main window, gives it the focus and
    // waits until the sound output has produced `warmupMs` of stream.
    bool start(const QStringList &arguments, QString *why, int warmupMs = 200);
    QString window() const { return m_window; }
    QString streamFile() const { return m_stream; }
    QString configHome() const;

    // xdotool commands in one invocation (e.g. {"key","a","sleep","0.3","key","s"}).
    RunResult xdo(const QStringList &args, int timeoutMs = 15000) const;
    // Gives the main window the keyboard focus, then runs the xdotool
    // commands (keys go to the focused window).
    bool keys(const QStringList &args, int timeoutMs = 15000) const;
    // Gives the keyboard focus to a window (the main window by default);
    // under a window manager by activating it, as a click on it would.
    bool focus(const QString &window = QString()) const;
    // Clicks at a position inside the main window's client area.
    bool click(int x, int y, int button = 1) const;

    // The main window's client size and its outer size with the window
    // manager's frame (the frame extents it announces; none when bare).
    QSize clientSize() const;
    QSize outerSize() const;
    // The main window's client area on the screen.
    QRect clientRect() const;

    // Visible top-level windows of the program.
    QStringList visibleWindows() const;
    // Waits for a visible window whose name matches the regular expression.
    QString waitForWindow(const QString &nameRegex, int timeoutMs = 10000) const;
    // Opens the pop-up menu with a right click on the bare pad, waits for it
    // and then types the keys (menu navigation) in order.
    bool menu(const QStringList &keys, QString *why) const;
    // Types text over the focused field of a dialog, reads the field back
    // and confirms with Return once it holds the text (typed again, slower,
    // when a key went missing); false when it never did.
    bool typeIntoDialog(const QString &dialog, const QString &text) const;
    // What the focused field of a dialog holds, copied out through the
    // clipboard as a user would (nothing when it could not be read).
    std::optional<QString> fieldText(const QString &dialog) const;
    // Ends the program through its own menu entry "Çıkış", answering
    // "Kaydetme" when it asks whether to save changes; false when it is
    // still running after the timeout (it is then killed).
    bool quitThroughMenu(QString *why, int timeoutMs = 10000);
    // Waits for the program to end by itself (after a close started some
    // other way); false, killing it, after the timeout.
    bool waitForExit(int timeoutMs = 10000);
    // Exit code after the program ended by itself.
    int exitCode() const { return m_exitCode; }
    bool running() const;
    qint64 pid() const;

    // When each part of the stream was made (watched from the start).
    const StreamClock &clock() const { return *m_clock; }
    // Milliseconds of real time between two frames of the stream (0 when
    // either lies outside what the clock saw).
    double realMs(std::int64_t fromFrame, std::int64_t toFrame) const;

    // Frames (48 kHz stereo S16) in the stream file so far.
    qint64 streamFrames() const;
    // Waits until the stream holds at least `frames` frames.
    bool waitForStreamFrames(qint64 frames, int timeoutMs) const;

private:
    const XServer &m_x;
    QString m_userDir;
    QString m_stream;
    QString m_binary;
    QProcessEnvironment m_env;
    std::unique_ptr<StreamClock> m_clock;
    std::unique_ptr<QProcess> m_proc;
    QString m_window;
    int m_exitCode = -1;
};

} // namespace e2e
