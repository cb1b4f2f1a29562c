/*
 * Drives end-to-end tests of the program against a private X display: XServer finds a free display
 * number, launches Xvfb on it and optionally openbox, and runs X tools such as xdotool, xprop, xwd
 * and xclip against that display. ProgramRun copies the program binary into a per-test user
 * folder, starts it with a scrubbed environment whose sound goes to a disk stream file, and then
 * steers it by focusing windows, clicking, typing and reading fields back through the clipboard.
 * The stream file's growth, counted in frames, shows that the program is alive and producing
 * sound, and a StreamClock built on that file maps frame positions to wall time. XServer::start
 * must succeed before a ProgramRun is started on it, and ProgramRun::start must run before any
 * other ProgramRun call that uses the process, the window id or the clock.
 */
#include "tests/e2e/XSession.h"

#include "audio/AudioOutput.h"
#include "tests/e2e/XwdImage.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <iostream>

namespace e2e {

namespace {

// Converts stream file sizes to frame counts, e.g. a 4096-byte stream is 1024 frames.
constexpr int BytesPerFrame = 4; // S16 stereo

// Every X tool runs against the test display only: the caller's Wayland session and X authority
// file are dropped so nothing reaches the user's own desktop.
QProcessEnvironment toolEnvironment(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// On success fills finished, exitCode, out and err; if the process does not start, only err is
// set; on timeout the process is killed, stdout is kept and err holds the timeout text, with
// finished left false.
RunResult runProcess(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                     int timeoutMs)
{
    RunResult r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The limit is stretched by sevtest::waitLimitMs here, so callers pass unstretched timeouts.
    timeoutMs = sevtest::waitLimitMs(timeoutMs);
    if (!p.waitForStarted(sevtest::waitLimitMs(5000))) {
        r.err = p.errorString();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QStringLiteral("timed out after %1 ms").arg(timeoutMs);
        return r;
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Blocks the calling thread; used for the polling loops that wait on external X tools.
void settle(int ms) { QThread::msleep(ms); }

} // namespace

// True when the executable is found on PATH.
bool haveTool(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// ------------------------------------------------------------------ XServer

XServer::~XServer()
{
    // The window manager is stopped before the server it is a client of; each gets a polite
    // terminate, then a kill if it lingers past 3 s.
    if (m_wm && m_wm->state() != QProcess::NotRunning) {
        m_wm->terminate();
        if (!m_wm->waitForFinished(3000)) {
            m_wm->kill();
            m_wm->waitForFinished(2000);
        }
    }
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(3000)) {
            m_server->kill();
            m_server->waitForFinished(2000);
        }
    }
}

// Tries up to 30 random display numbers between 100 and 899, skipping any whose lock file or
// socket exists, and succeeds once the socket appears and xdotool can query the screen geometry.
bool XServer::start(QString *why)
{
    QString last;
    for (int attempt = 0; attempt < 30; ++attempt) {
        const int n = 100 + int(QRandomGenerator::global()->bounded(800));
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(socket))
            continue;
        m_display = QStringLiteral(":%1").arg(n);
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        // A 1280x1024 24-bit screen; -noreset keeps the server from resetting when its last client
        // disconnects, and -nolisten tcp leaves only the local socket.
        m_server->start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_server->waitForStarted(5000)) {
            last = m_server->errorString();
            continue;
        }
        QElapsedTimer t;
        t.start();
        // Polling stops early if Xvfb exits, which is how a lost display number shows up.
        while (t.elapsed() < 15000 && m_server->state() == QProcess::Running) {
            if (QFile::exists(socket) && run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, 3000).ok())
                return true;
            settle(50);
        }
        // Lost the display number to someone else, or the server did not come up.
        last = QString::fromLocal8Bit(m_server->readAll()).trimmed();
        m_server->kill();
        m_server->waitForFinished(2000);
    }
    if (why)
        *why = QStringLiteral("Xvfb did not start: ") + last;
    return false;
}

// Openbox counts as up once the root window carries _NET_SUPPORTING_WM_CHECK with a window id, the
// property an EWMH window manager sets.
bool XServer::startWindowManager(QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (!haveTool(QStringLiteral("openbox")) || !haveTool(QStringLiteral("xprop")))
        return fail(QStringLiteral("openbox or xprop is not installed (tools/install-deps.sh installs them)"));
    m_wm = std::make_unique<QProcess>();
    m_wm->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = toolEnvironment(m_display);
    // The packaged defaults, not whatever the user running the tests set up.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent"));
    m_wm->setProcessEnvironment(env);
    QStringList args{QStringLiteral("--sm-disable")};
    // Only passes the system config file when it exists; otherwise openbox falls back to its
    // built-in behaviour.
    if (QFile::exists(QStringLiteral("/etc/xdg/openbox/rc.xml")))
        args << QStringLiteral("--config-file") << QStringLiteral("/etc/xdg/openbox/rc.xml");
    m_wm->start(QStringLiteral("openbox"), args);
    if (!m_wm->waitForStarted(5000))
        return fail(QStringLiteral("openbox did not start: ") + m_wm->errorString());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && m_wm->state() == QProcess::Running) {
        const RunResult r = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, 3000);
        if (r.ok() && r.out.contains(QLatin1String("window id #")))
            return true;
        settle(50);
    }
    return fail(QStringLiteral("openbox did not come up: ") + QString::fromLocal8Bit(m_wm->readAll()).trimmed());
}

// Uses the stretched timeout of runProcess, with the test display as DISPLAY.
RunResult XServer::run(const QString &program, const QStringList &args, int timeoutMs) const
{
    return runProcess(program, args, toolEnvironment(m_display), timeoutMs);
}

// Dumps the root window to a temporary path.xwd, converts it and writes path.png; returns false if
// xwd is missing, the dump fails, the image cannot be read or saving fails.
bool XServer::screenshot(const QString &path) const
{
    if (!haveTool(QStringLiteral("xwd")))
        return false;
    const QString dump = path + QStringLiteral(".xwd");
    if (!run(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-out"), dump}).ok())
        return false;
    const QImage image = readXwd(dump);
    QFile::remove(dump);
    return !image.isNull() && image.save(path + QStringLiteral(".png"));
}

// --------------------------------------------------------------- ProgramRun

ProgramRun::ProgramRun(const XServer &x, const QString &userDir, const QString &streamFile)
    : m_x(x), m_userDir(userDir), m_stream(streamFile)
{
}

// Kills rather than terminates the program, then stops the clock so it no longer watches the
// stream file.
ProgramRun::~ProgramRun()
{
    if (running()) {
        m_proc->kill();
        m_proc->waitForFinished(3000);
    }
    if (m_clock)
        m_clock->stop();
}

// Wall time in ms between two stream frames, or 0 when the clock knows either frame's time; needs
// start() to have created the clock.
double ProgramRun::realMs(std::int64_t fromFrame, std::int64_t toFrame) const
{
    const auto a = m_clock->msAt(fromFrame), b = m_clock->msAt(toFrame);
    return a && b ? *b - *a : 0.0;
}

QString ProgramRun::configHome() const { return m_userDir + QStringLiteral("/config"); }

bool ProgramRun::running() const { return m_proc && m_proc->state() != QProcess::NotRunning; }

// 0 when no program is running.
qint64 ProgramRun::pid() const { return running() ? m_proc->processId() : 0; }

// Builds the private user tree, copies the binary into it once, starts the program there, and only
// succeeds after its main window is found and focused and the stream has grown by the warm-up
// amount.
bool ProgramRun::start(const QStringList &arguments, QString *why, int warmupMs)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    QDir user(m_userDir);
    for (const char *sub : {"bin", "home", "config", "data", "cache", "runtime"})
        user.mkpath(QString::fromLatin1(sub));
    // Owner-only permissions on the runtime folder, as XDG_RUNTIME_DIR is expected to have.
    QFile::setPermissions(user.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A copy of the binary: the program keeps its key file next to itself
    // when that folder is writable, and a new user must not find the build
    // tree's.
    m_binary = user.filePath(QStringLiteral("bin/sevrinto"));
    if (!QFile::exists(m_binary)) {
        if (!QFile::copy(QStringLiteral(SEVRINTO_BINARY), m_binary))
            return fail(QStringLiteral("cannot copy %1").arg(QStringLiteral(SEVRINTO_BINARY)));
        QFile::setPermissions(m_binary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Any Qt, SDL or XDG setting from the caller's environment is removed before the test's own
    // values are put in, so the run does not depend on who launches the tests.
    m_env = QProcessEnvironment::systemEnvironment();
    for (const QString &k : m_env.keys())
        if (k.startsWith(QLatin1String("QT_")) || k.startsWith(QLatin1String("SDL_")) || k.startsWith(QLatin1String("XDG_")))
            m_env.remove(k);
    for (const char *k : {"XAUTHORITY", "WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
        m_env.remove(QString::fromLatin1(k));
    m_env.insert(QStringLiteral("DISPLAY"), m_x.display());
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.insert(QStringLiteral("HOME"), user.filePath(QStringLiteral("home")));
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config")));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral("data")));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), user.filePath(QStringLiteral("cache")));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.filePath(QStringLiteral("runtime")));
    m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The user reads Turkish (the program's texts the tests look for).
    m_env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("tr"));
    m_env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    m_env.insert(QStringLiteral("SDL_DISKAUDIOFILE"), m_stream);
    // An old stream from a previous run is removed first, so its size is not counted as fresh
    // output.
    QFile::remove(m_stream);
    m_clock = std::make_unique<StreamClock>(m_stream, sev::AudioOutput::SdlBufferFrames);

    m_proc = std::make_unique<QProcess>();
    m_proc->setProcessEnvironment(m_env);
    m_proc->setWorkingDirectory(user.filePath(QStringLiteral("home")));
    // stdout truncates the shared .log file and stderr appends to it, so both streams end up in
    // one log per run.
    m_proc->setStandardOutputFile(m_stream + QStringLiteral(".log"));
    m_proc->setStandardErrorFile(m_stream + QStringLiteral(".log"), QIODevice::Append);
    m_proc->start(m_binary, arguments);
    if (!m_proc->waitForStarted(sevtest::waitLimitMs(10000)))
        return fail(QStringLiteral("the program did not start: ") + m_proc->errorString());

    // --sync makes xdotool wait until a visible window with a title matching the pattern appears,
    // for up to 20 s.
    const RunResult found = xdo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral("^Sevrinto v3\\.3 - ")},
                                20000);
    if (!found.ok())
        return fail(QStringLiteral("no main window: ") + found.err);
    // The first id listed is taken as the main window.
    m_window = found.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
    if (!focus())
        return fail(QStringLiteral("the main window does not take the focus"));
    // warmupMs is scaled by 48 into a frame count, e.g. 500 ms waits for 24000 frames; the wait
    // fails early if the program exits.
    if (!waitForStreamFrames(qint64(warmupMs) * 48, 10000))
        return fail(QStringLiteral("the sound output wrote no stream to %1").arg(m_stream));
    return true;
}

RunResult ProgramRun::xdo(const QStringList &args, int timeoutMs) const
{
    return m_x.run(QStringLiteral("xdotool"), args, timeoutMs);
}

// Refocuses the main window before each xdotool command so keys go to the program and not to a
// window that took the focus.
bool ProgramRun::keys(const QStringList &args, int timeoutMs) const
{
    return focus() && xdo(args, timeoutMs).ok();
}

// windowactivate asks the window manager to raise and focus the window; without one, windowfocus
// sets the X input focus directly. An empty window means the main window.
bool ProgramRun::focus(const QString &window) const
{
    const QString w = window.isEmpty() ? m_window : window;
    if (m_x.hasWindowManager())
        return xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), w}, 5000).ok();
    return xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), w}, 5000).ok();
}

// Parses the "Geometry: WxH" line of xdotool's output; an invalid QSize comes back when it is
// missing.
QSize ProgramRun::clientSize() const
{
    const RunResult r = xdo({QStringLiteral("getwindowgeometry"), m_window});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(r.out);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// Each field that xwininfo does not report becomes -1 in the rectangle.
QRect ProgramRun::clientRect() const
{
    const RunResult r = m_x.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m_window});
    auto field = [&r](const char *name) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name))).match(r.out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

// Adds the frame extents to the client size, e.g. 640x480 with extents 1, 1, 20, 1 gives 642x501;
// without the property the client size is returned unchanged.
QSize ProgramRun::outerSize() const
{
    QSize size = clientSize();
    const RunResult r = m_x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), m_window, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(r.out);
    if (m.hasMatch()) // left, right, top, bottom
        size += QSize(m.captured(1).toInt() + m.captured(2).toInt(), m.captured(3).toInt() + m.captured(4).toInt());
    return size;
}

// Coordinates are relative to the main window; button 3 is the right button.
bool ProgramRun::click(int x, int y, int button) const
{
    // No --sync: it waits for motion, and the pointer may be there already.
    return xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(x),
                QString::number(y), QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("click"),
                QString::number(button)})
        .ok();
}

// Lists ids of visible windows owned by the program's process; empty when it is not running.
QStringList ProgramRun::visibleWindows() const
{
    if (!running())
        return {};
    const RunResult r = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(m_proc->processId())},
                            5000);
    QStringList ids = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &id : ids)
        id = id.trimmed();
    return ids;
}

// Returns the first matching window id, or an empty string when the stretched limit runs out.
QString ProgramRun::waitForWindow(const QString &nameRegex, int timeoutMs) const
{
    // A search can end early with an error while windows come and go (a
    // pop-up menu closing as a dialog opens): it is tried again until the
    // time is up.
    QElapsedTimer t;
    t.start();
    const int limit = sevtest::waitLimitMs(timeoutMs);
    for (;;) {
        const int left = limit - int(t.elapsed());
        if (left <= 0)
            return {};
        const RunResult r = m_x.run(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), nameRegex},
                                    std::max(1, left / sevtest::waitLimitMs(1))); // run() stretches it again
        if (r.ok())
            return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
        settle(50);
    }
}

// Opens the pad's context menu and sends the given keys to it; the menu counts as open once a
// visible window appears that was not there before the click.
bool ProgramRun::menu(const QStringList &keys, QString *why) const
{
    const QStringList before = visibleWindows();
    // The bare pad below the note buttons, right of the status button.
    if (!focus() || !click(251, 130, 3)) {
        if (why)
            *why = QStringLiteral("right click on the pad failed");
        return false;
    }
    QElapsedTimer t;
    t.start();
    bool open = false;
    while (!open && t.elapsed() < sevtest::waitLimitMs(5000)) {
        for (const QString &id : visibleWindows())
            if (!before.contains(id))
                open = true;
        if (!open)
            settle(20);
    }
    if (!open) {
        if (why)
            *why = QStringLiteral("the pop-up menu did not open");
        return false;
    }
    // The pointer out of the way, so no hovered entry competes with the keys.
    xdo({QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023"), QStringLiteral("sleep"),
         QStringLiteral("0.05")});
    // 30 ms between keys gives the menu time to move its selection.
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    args << keys;
    if (!xdo(args).ok()) {
        if (why)
            *why = QStringLiteral("xdotool key failed");
        return false;
    }
    return true;
}

bool ProgramRun::typeIntoDialog(const QString &dialog, const QString &text) const
{
    // xdotool's typing can drop a character on a busy machine (seen: a list
    // saved under a name one letter short). The field is read back before
    // Return and typed again, slower each time, until it holds the text.
    for (const int delayMs : {4, 20, 60}) {
        if (!focus(dialog))
            return false;
        // What the field holds (an offered name, a short first try) is
        // selected and typed over.
        if (!xdo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("--delay"),
                  QString::number(delayMs), text},
                 30000)
                 .ok())
            return false;
        const std::optional<QString> typed = fieldText(dialog);
        if (!typed)
            return false;
        // Return is only sent once the read-back text matches exactly.
        if (*typed == text)
            return xdo({QStringLiteral("key"), QStringLiteral("Return")}).ok();
        std::cerr << "typed into the dialog: \"" << typed->toStdString() << "\", meant \"" << text.toStdString()
                  << "\"; typing it again\n";
    }
    return false;
}

// Reads a dialog's focused field by copying it to the clipboard with ctrl+a and ctrl+c and reading
// the clipboard with xclip; std::nullopt when xclip is missing, any step fails, or the clipboard
// still holds the mark after the stretched 3 s.
std::optional<QString> ProgramRun::fieldText(const QString &dialog) const
{
    if (!haveTool(QStringLiteral("xclip"))) {
        std::cerr << "xclip is not installed (tools/install-deps.sh installs it)\n";
        return std::nullopt;
    }
    // A mark of our own in the clipboard first: the field's copy replacing
    // it tells that the copy has happened.
    const QString mark = QStringLiteral("sevrinto-e2e-mark-%1").arg(QRandomGenerator::global()->generate());
    {
        QProcess in;
        in.setProcessEnvironment(toolEnvironment(m_x.display()));
        in.start(QStringLiteral("xclip"), {QStringLiteral("-in"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        if (!in.waitForStarted(5000))
            return std::nullopt;
        // Closing the write channel ends xclip's input, after which it owns the clipboard with the
        // mark.
        in.write(mark.toUtf8());
        in.closeWriteChannel();
        if (!in.waitForFinished(5000))
            return std::nullopt;
    }
    if (!focus(dialog) || !xdo({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}).ok())
        return std::nullopt;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < sevtest::waitLimitMs(3000)) {
        const RunResult r = m_x.run(QStringLiteral("xclip"),
                                    {QStringLiteral("-out"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
                                    3000);
        // Anything other than the mark is the field's content, including an empty field's empty
        // text.
        if (r.ok() && r.out != mark)
            return r.out;
        settle(30);
    }
    return std::nullopt;
}

bool ProgramRun::quitThroughMenu(QString *why, int timeoutMs)
{
    // "Çıkış" is the menu's last entry: Up from no selection lands on it.
    if (!menu({QStringLiteral("Up"), QStringLiteral("Return")}, why))
        return false;
    // Unsaved changes are asked about first: they are not saved (the
    // default button is Kaydet; the next one, Kaydetme).
    if (!m_proc->waitForFinished(1500)) {
        // If no warning box shows within 1 s, nothing more is sent and waitForExit decides the
        // result.
        const QString box = waitForWindow(QStringLiteral("^UYARI$"), 1000);
        if (!box.isEmpty() && focus(box))
            xdo({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("key"), QStringLiteral("space")});
    }
    if (!waitForExit(timeoutMs)) {
        if (why)
            *why = QStringLiteral("the program was still running %1 ms after Çıkış").arg(timeoutMs);
        return false;
    }
    return true;
}

// On success records the exit code (-1 after a crash) and stops the clock; on timeout the program
// is killed and false returned without touching m_exitCode.
bool ProgramRun::waitForExit(int timeoutMs)
{
    // A process that has ended already is not waited for again (the wait
    // would say false at once).
    if (m_proc->state() != QProcess::NotRunning && !m_proc->waitForFinished(sevtest::waitLimitMs(timeoutMs))) {
        m_proc->kill();
        m_proc->waitForFinished(3000);
        return false;
    }
    m_exitCode = m_proc->exitStatus() == QProcess::NormalExit ? m_proc->exitCode() : -1;
    m_clock->stop();
    return true;
}

// Whole frames written so far; a missing file gives 0.
qint64 ProgramRun::streamFrames() const
{
    return QFileInfo(m_stream).size() / BytesPerFrame;
}

// Polls every 10 ms; false on the stretched timeout or as soon as the program is no longer
// running.
bool ProgramRun::waitForStreamFrames(qint64 frames, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (streamFrames() < frames) {
        if (t.elapsed() > sevtest::waitLimitMs(timeoutMs) || !running())
            return false;
        settle(10);
    }
    return true;
}

} // namespace e2e
