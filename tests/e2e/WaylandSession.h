#pragma once
// The real program under a Wayland compositor of the test's own: a headless
// sway with one 1024x768 output, run as an unprivileged user with its own
// runtime folder (sway refuses to run as root), and the program, as a new
// user, talking to its socket natively. Keys go in through wtype's virtual
// keyboard, the pointer through sway's seat commands, window sizes come from
// sway's tree and pictures from grim.
#include "tests/e2e/StreamClock.h"
#include "tests/e2e/XSession.h"

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace e2e {

class SwayServer {
public:
    SwayServer() = default;
    ~SwayServer();
    SwayServer(const SwayServer &) = delete;
    SwayServer &operator=(const SwayServer &) = delete;

    // Starts sway, waits until it answers on its IPC socket and plugs a
    // pointer and a keyboard (a US board) into its seat. As root, sway runs as the user `sevrinto-sway`,
    // made here when missing. False with a reason.
    bool start(QString *why);
    // The absolute path of the Wayland socket (what WAYLAND_DISPLAY holds).
    QString socket() const { return m_socket; }

    // swaymsg with the given arguments (a command, or -t and a type).
    RunResult msg(const QStringList &args, int timeoutMs = 10000) const;
    // A Wayland client tool (wtype, grim) against this compositor.
    RunResult run(const QString &program, const QStringList &args, int timeoutMs = 10000) const;
    // The whole tree (swaymsg -t get_tree).
    QJsonObject tree() const;
    // The plugged-in devices: "down CODE", "up CODE" (evdev codes), "layout
    // NAME [VARIANT]", "move DX DY"; true once the compositor has it. A key
    // pressed there goes to the focused window, as on a real board at that
    // place.
    bool keyboard(const QString &command) const;
    bool tapKey(int evdevCode) const;
    // A picture of the output as <path>.png.
    bool screenshot(const QString &path) const;

private:
    // A headless seat has no devices: a pointer and a keyboard are plugged in.
    bool plugDevices(QString *why);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_sway;
    std::unique_ptr<QProcess> m_devices;
    QString m_socket;
    QString m_ipc;
};

// One run of the program as a new user under sway, its sound written to a
// file by SDL's disk driver as in the X tests.
class WaylandRun {
public:
    WaylandRun(const SwayServer &sway, const QString &userDir, const QString &streamFile);
    ~WaylandRun();
    WaylandRun(const WaylandRun &) = delete;
    WaylandRun &operator=(const WaylandRun &) = delete;

    // Starts the program on the Wayland platform, waits for its main window
    // in sway's tree, focuses it and waits for `warmupMs` of stream.
    bool start(const QStringList &arguments, QString *why, int warmupMs = 200);
    QString configHome() const;

    // The program's top-level window whose title matches, as sway's tree
    // node (empty when there is none).
    QJsonObject window(const QString &titleRegex = QStringLiteral("^Sevrinto v3\\.3 - ")) const;
    // Waits for such a window.
    QJsonObject waitForWindow(const QString &titleRegex, int timeoutMs = 10000) const;
    // The main window's frame as sway draws it, and its client area (both in
    // the layout's coordinates).
    QRect frameRect() const;
    QRect clientRect() const;

    // Focuses the main window (or the window of that title), then types with
    // wtype (e.g. {"a", "-s", "300", "s"} or {"-M", "ctrl", "l"}).
    bool type(const QStringList &wtypeArgs, const QString &titleRegex = QString()) const;
    // Moves the pointer to a place in the main window's client area.
    bool pointAt(int x, int y) const;
    // Presses and lets go a pointer button ("button1", "button3") where the pointer is.
    bool clickHere(const QString &button = QStringLiteral("button1")) const;
    bool click(int x, int y, const QString &button = QStringLiteral("button1")) const;
    // Drags the bare pad by steps of (dx, dy), waiting `stepMs` before each.
    bool dragPad(int x, int y, int steps, int dx, int dy, int stepMs) const;
    // Asks the window of that title to close, as its close box does.
    bool closeWindow(const QString &titleRegex) const;
    // Opens the pop-up menu with a right click on the bare pad and types the
    // keys (wtype -k names) in order.
    bool menu(const QStringList &keys, QString *why) const;
    bool quitThroughMenu(QString *why, int timeoutMs = 10000);
    bool waitForExit(int timeoutMs = 10000);
    int exitCode() const { return m_exitCode; }
    bool running() const;
    qint64 pid() const;

    QString streamFile() const { return m_stream; }
    double realMs(std::int64_t fromFrame, std::int64_t toFrame) const;
    qint64 streamFrames() const;
    bool waitForStreamFrames(qint64 frames, int timeoutMs) const;

private:
    const SwayServer &m_sway;
    QString m_userDir;
    QString m_stream;
    std::unique_ptr<StreamClock> m_clock;
    std::unique_ptr<QProcess> m_proc;
    int m_exitCode = -1;
};

} // namespace e2e
