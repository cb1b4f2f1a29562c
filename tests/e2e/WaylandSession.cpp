/*
 * Runs a headless sway compositor and drives the program under test inside it. SwayServer::start
 * prepares a private runtime folder and config, runs sway under its own account when root, and
 * waits until its Wayland and IPC sockets answer. It then starts a device helper that takes
 * keyboard and pointer commands on stdin and answers each with one line. WaylandRun starts the
 * program against that socket with a scrubbed environment and SDL's disk audio driver writing the
 * stream file, which a StreamClock watches. It finds the program's windows in sway's tree by pid
 * and title and acts on them through swaymsg, wtype and the helper. Every outside command goes
 * through runWith, whose waits are all bounded.
 */
#include "tests/e2e/WaylandSession.h"

#include "audio/AudioOutput.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

#include <functional>

namespace e2e {

namespace {

// The account the compositor runs under when the tests run as root; it is made with useradd if it
// is missing.
constexpr const char *SwayUser = "sevrinto-sway";

// On a failed start or a timeout only err is filled, and a timed-out process is killed. Otherwise
// the result carries normal-exit status, exit code and both outputs. Every limit passes through
// sevtest::waitLimitMs.
RunResult runWith(const QString &program, const QStringList &args, const QProcessEnvironment &env, int timeoutMs)
{
    RunResult r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(sevtest::waitLimitMs(5000))) {
        r.err = p.errorString();
        return r;
    }
    if (!p.waitForFinished(sevtest::waitLimitMs(timeoutMs))) {
        p.kill();
        p.waitForFinished(2000);
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Depth first through nodes and floating nodes.
QJsonObject findNode(const QJsonObject &node, const std::function<bool(const QJsonObject &)> &match)
{
    // Pre-order search: the first match wins, and at each level "nodes" is searched before
    // "floating_nodes". An empty object stands for "not found".
    if (match(node))
        return node;
    for (const char *list : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(list)).toArray()) {
            const QJsonObject found = findNode(child.toObject(), match);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

QRect rectOf(const QJsonObject &o)
{
    // Keys that are missing read as 0.
    return QRect(o.value(QLatin1String("x")).toInt(), o.value(QLatin1String("y")).toInt(),
                 o.value(QLatin1String("width")).toInt(), o.value(QLatin1String("height")).toInt());
}

} // namespace

// ---------------------------------------------------------------- SwayServer

SwayServer::~SwayServer()
{
    // The helper goes first, while sway still runs. Closing its stdin ends it, and it is killed
    // after 3 s if it lingers.
    if (m_devices && m_devices->state() != QProcess::NotRunning) {
        m_devices->closeWriteChannel(); // unplugs them
        if (!m_devices->waitForFinished(3000)) {
            m_devices->kill();
            m_devices->waitForFinished(2000);
        }
    }
    if (m_sway && m_sway->state() != QProcess::NotRunning) {
        // Escalates from an IPC "exit" to terminate and then kill, each step with a bounded wait.
        msg({QStringLiteral("exit")}, 3000);
        if (!m_sway->waitForFinished(3000)) {
            m_sway->terminate();
            if (!m_sway->waitForFinished(3000)) {
                m_sway->kill();
                m_sway->waitForFinished(2000);
            }
        }
    }
}

bool SwayServer::start(QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    // As root, sway runs as SwayUser and the folders are given to that account. Otherwise both uid
    // and gid stay the caller's own.
    const bool root = ::geteuid() == 0;
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (root) {
        if (!::getpwnam(SwayUser)) {
            const RunResult made = runWith(QStringLiteral("useradd"),
                                           {QStringLiteral("-m"), QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"),
                                            QString::fromLatin1(SwayUser)},
                                           QProcessEnvironment::systemEnvironment(), 15000);
            // A failed useradd is an error only if the user is still missing afterwards.
            if (!made.ok() && !::getpwnam(SwayUser))
                return fail(QStringLiteral("cannot make the user %1: %2").arg(QLatin1String(SwayUser), made.err));
        }
        const passwd *pw = ::getpwnam(SwayUser);
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    // Where sway's user can reach: its runtime folder (mode 700, its own)
    // and its configuration.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/sev-sway-XXXXXX"));
    if (!m_dir->isValid())
        return fail(QStringLiteral("no temporary folder"));
    // The top folder gets mode 711. Other users may pass through it to runtime and config but
    // cannot list it.
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ExeGroup | QFileDevice::ExeOther);
    const QString runtime = m_dir->filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The runtime folder must belong to the compositor's user and is then closed to everyone else
    // (mode 700).
    if (::chown(QFile::encodeName(runtime).constData(), uid, gid) != 0)
        return fail(QStringLiteral("cannot give %1 to the compositor's user").arg(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString config = m_dir->filePath(QStringLiteral("config"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write %1").arg(config));
        // One headless output of 1024x768 and no Xwayland, so only Wayland clients appear in the
        // tree.
        f.write("output HEADLESS-1 resolution 1024x768\nxwayland disable\n");
    }
    // Readable by all, because as root the compositor's user does not own this file.
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);

    QStringList command;
    if (root)
        command << QStringLiteral("runuser") << QStringLiteral("-u") << QString::fromLatin1(SwayUser)
                << QStringLiteral("--");
    // env -i starts sway with only these variables: the headless backend, no input devices, the
    // pixman software renderer, and HOME and XDG_RUNTIME_DIR both set to the runtime folder.
    command << QStringLiteral("env") << QStringLiteral("-i") << QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin")
            << QStringLiteral("HOME=") + runtime << QStringLiteral("XDG_RUNTIME_DIR=") + runtime
            << QStringLiteral("WLR_BACKENDS=headless") << QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1")
            << QStringLiteral("WLR_RENDERER=pixman") << QStringLiteral("sway") << QStringLiteral("-c") << config;
    m_sway = std::make_unique<QProcess>();
    m_sway->setProcessChannelMode(QProcess::MergedChannels);
    m_sway->setStandardOutputFile(m_dir->filePath(QStringLiteral("sway.log")));
    // The first word, runuser or env, is the program; the rest are its arguments.
    m_sway->start(command.takeFirst(), command);
    if (!m_sway->waitForStarted(5000))
        return fail(QStringLiteral("sway did not start: ") + m_sway->errorString());

    QElapsedTimer t;
    t.start();
    // Polls every 50 ms until the limit passes or sway stops running.
    while (t.elapsed() < sevtest::waitLimitMs(15000) && m_sway->state() == QProcess::Running) {
        const QDir rt(runtime);
        const QStringList sockets = rt.entryList({QStringLiteral("wayland-*")}, QDir::System);
        const QStringList ipc = rt.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        for (const QString &s : sockets)
            if (!s.endsWith(QLatin1String(".lock")))
                m_socket = rt.filePath(s);
        if (!ipc.isEmpty())
            m_ipc = rt.filePath(ipc.first());
        // Sway counts as up only once swaymsg can query outputs through the IPC socket found.
        if (!m_socket.isEmpty() && !m_ipc.isEmpty() && msg({QStringLiteral("-t"), QStringLiteral("get_outputs")}).ok())
            return plugDevices(why);
        QThread::msleep(50);
    }
    QFile log(m_dir->filePath(QStringLiteral("sway.log")));
    log.open(QIODevice::ReadOnly);
    // The failure text carries the last 2000 bytes of sway's log.
    return fail(QStringLiteral("sway did not come up: ") + QString::fromLocal8Bit(log.readAll().right(2000)));
}

// The helper, whose path is fixed at build time, is started with the argument "us". Plugging
// succeeds only if its first line within the limit is "ready".
bool SwayServer::plugDevices(QString *why)
{
#ifdef SEV_PLUG_DEVICES
    m_devices = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    m_devices->setProcessEnvironment(env);
    m_devices->start(QStringLiteral(SEV_PLUG_DEVICES), {QStringLiteral("us")});
    if (m_devices->waitForStarted(5000) && m_devices->waitForReadyRead(sevtest::waitLimitMs(5000)) &&
        m_devices->readLine().trimmed() == "ready")
        return true;
    if (why)
        *why = QStringLiteral("no pointer and keyboard in the compositor's seat: ") +
               QString::fromLocal8Bit(m_devices->readAllStandardError());
    return false;
#else
    if (why)
        *why = QStringLiteral("built without the device helper (wayland-scanner, libwayland-dev)");
    return false;
#endif
}

// Sends one command line and waits for one reply line. Replies are read in order, so it is true
// only when that reply is "ok", and false when the helper is not running or does not answer in
// time.
bool SwayServer::keyboard(const QString &command) const
{
    if (!m_devices || m_devices->state() != QProcess::Running)
        return false;
    m_devices->write(command.toUtf8() + '\n');
    QElapsedTimer t;
    t.start();
    while (!m_devices->canReadLine()) {
        if (t.elapsed() > sevtest::waitLimitMs(5000))
            return false;
        m_devices->waitForReadyRead(100);
    }
    return m_devices->readLine().trimmed() == "ok";
}

bool SwayServer::tapKey(int evdevCode) const
{
    // The release is sent only if the press was acknowledged.
    return keyboard(QStringLiteral("down %1").arg(evdevCode)) && keyboard(QStringLiteral("up %1").arg(evdevCode));
}

RunResult SwayServer::msg(const QStringList &args, int timeoutMs) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // SWAYSOCK points swaymsg at this server's IPC socket, not at any other session's.
    env.insert(QStringLiteral("SWAYSOCK"), m_ipc);
    return runWith(QStringLiteral("swaymsg"), args, env, timeoutMs);
}

RunResult SwayServer::run(const QString &program, const QStringList &args, int timeoutMs) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DISPLAY is removed so clients have no X server to fall back on. The runtime folder is taken
    // from the socket's own folder.
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QFileInfo(m_socket).absolutePath());
    return runWith(program, args, env, timeoutMs);
}

QJsonObject SwayServer::tree() const
{
    const RunResult r = msg({QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("-r")});
    // -r asks for raw JSON. A failed call or unparsable output gives an empty object.
    return r.ok() ? QJsonDocument::fromJson(r.out.toUtf8()).object() : QJsonObject();
}

bool SwayServer::screenshot(const QString &path) const
{
    // grim writes the picture to path with ".png" appended.
    return run(QStringLiteral("grim"), {path + QStringLiteral(".png")}).ok();
}

// ---------------------------------------------------------------- WaylandRun

WaylandRun::WaylandRun(const SwayServer &sway, const QString &userDir, const QString &streamFile)
    : m_sway(sway), m_userDir(userDir), m_stream(streamFile)
{
}

WaylandRun::~WaylandRun()
{
    // A program still running is killed, then the clock's watcher thread is stopped.
    if (running()) {
        m_proc->kill();
        m_proc->waitForFinished(3000);
    }
    if (m_clock)
        m_clock->stop();
}

QString WaylandRun::configHome() const { return m_userDir + QStringLiteral("/config"); }

bool WaylandRun::running() const { return m_proc && m_proc->state() != QProcess::NotRunning; }

qint64 WaylandRun::pid() const { return running() ? m_proc->processId() : 0; }

bool WaylandRun::start(const QStringList &arguments, QString *why, int warmupMs)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    QDir user(m_userDir);
    // Each run gets its own folders; runtime is mode 700.
    for (const char *sub : {"bin", "home", "config", "data", "cache", "runtime"})
        user.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(user.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString binary = user.filePath(QStringLiteral("bin/sevrinto"));
    // The binary is copied into the run folder once; an existing copy is reused.
    if (!QFile::exists(binary) && !QFile::copy(QStringLiteral(SEVRINTO_BINARY), binary))
        return fail(QStringLiteral("cannot copy %1").arg(QStringLiteral(SEVRINTO_BINARY)));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Drops every inherited QT_, SDL_ and XDG_ variable and the X11 and session-bus ones, so only
    // the values set below steer the program.
    for (const QString &k : env.keys())
        if (k.startsWith(QLatin1String("QT_")) || k.startsWith(QLatin1String("SDL_")) || k.startsWith(QLatin1String("XDG_")))
            env.remove(k);
    for (const char *k : {"DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(k));
    // Nothing tells the program which platform to take but the session.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_sway.socket());
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("HOME"), user.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), user.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The user reads Turkish (the program's texts the tests look for).
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("tr"));
    // SDL's disk driver writes the raw output, 16-bit stereo, into m_stream.
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    env.insert(QStringLiteral("SDL_DISKAUDIOFILE"), m_stream);
    // The old file is removed and the clock started before the program runs. The watcher begins
    // from size 0, so a leftover file cannot pose as a first step.
    QFile::remove(m_stream);
    m_clock = std::make_unique<StreamClock>(m_stream, sev::AudioOutput::SdlBufferFrames);

    m_proc = std::make_unique<QProcess>();
    m_proc->setProcessEnvironment(env);
    m_proc->setWorkingDirectory(user.filePath(QStringLiteral("home")));
    m_proc->setStandardOutputFile(m_stream + QStringLiteral(".log"));
    // Standard output and standard error share one log file; errors are appended.
    m_proc->setStandardErrorFile(m_stream + QStringLiteral(".log"), QIODevice::Append);
    m_proc->start(binary, arguments);
    if (!m_proc->waitForStarted(sevtest::waitLimitMs(10000)))
        return fail(QStringLiteral("the program did not start: ") + m_proc->errorString());
    if (waitForWindow(QStringLiteral("^Sevrinto v3\\.3 - "), 20000).isEmpty())
        return fail(QStringLiteral("no main window in sway's tree"));
    // At 48 kHz a millisecond is 48 frames: a 500 ms warm-up waits for 24000 frames.
    if (!waitForStreamFrames(qint64(warmupMs) * 48, 10000))
        return fail(QStringLiteral("the sound output wrote no stream to %1").arg(m_stream));
    return true;
}

QJsonObject WaylandRun::window(const QString &titleRegex) const
{
    if (!running())
        return {};
    // A node matches only if it has this run's pid, a name matching the regex, and is visible (a
    // missing "visible" counts as visible).
    const qint64 ownPid = m_proc->processId();
    const QRegularExpression title(titleRegex);
    return findNode(m_sway.tree(), [&](const QJsonObject &n) {
        return n.value(QLatin1String("pid")).toInteger() == ownPid &&
               title.match(n.value(QLatin1String("name")).toString()).hasMatch() &&
               n.value(QLatin1String("visible")).toBool(true);
    });
}

QJsonObject WaylandRun::waitForWindow(const QString &titleRegex, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    // Ends early, with an empty object, once the program is no longer running.
    while (t.elapsed() < sevtest::waitLimitMs(timeoutMs) && running()) {
        const QJsonObject w = window(titleRegex);
        if (!w.isEmpty())
            return w;
        QThread::msleep(50);
    }
    return {};
}

QRect WaylandRun::frameRect() const
{
    return rectOf(window().value(QLatin1String("rect")).toObject());
}

QRect WaylandRun::clientRect() const
{
    const QJsonObject w = window();
    // window_rect is the client inside the frame, from the frame's corner.
    const QRect frame = rectOf(w.value(QLatin1String("rect")).toObject());
    const QRect inner = rectOf(w.value(QLatin1String("window_rect")).toObject());
    // For example, a frame at (10, 20) with window_rect at (2, 30) gives a client area starting at
    // (12, 50).
    return inner.translated(frame.topLeft());
}

bool WaylandRun::type(const QStringList &wtypeArgs, const QString &titleRegex) const
{
    const QJsonObject w = titleRegex.isEmpty() ? window() : window(titleRegex);
    if (w.isEmpty())
        return false;
    // The container is focused by its con_id first, because wtype types into whatever has the
    // focus.
    const QString focus = QStringLiteral("[con_id=%1] focus").arg(w.value(QLatin1String("id")).toInteger());
    if (!m_sway.msg({focus}).ok())
        return false;
    return m_sway.run(QStringLiteral("wtype"), wtypeArgs, 30000).ok();
}

bool WaylandRun::pointAt(int x, int y) const
{
    // x and y are relative to the client area and are turned into output coordinates. Without a
    // window the rectangle is empty and nothing moves.
    const QRect client = clientRect();
    if (client.isEmpty())
        return false;
    return m_sway
        .msg({QStringLiteral("seat seat0 cursor set %1 %2").arg(client.x() + x).arg(client.y() + y)})
        .ok();
}

bool WaylandRun::clickHere(const QString &button) const
{
    if (!m_sway.msg({QStringLiteral("seat seat0 cursor press ") + button}).ok())
        return false;
    // The button is held 30 ms between press and release.
    QThread::msleep(30);
    return m_sway.msg({QStringLiteral("seat seat0 cursor release ") + button}).ok();
}

bool WaylandRun::click(int x, int y, const QString &button) const
{
    if (!pointAt(x, y))
        return false;
    // 50 ms separate the pointer move from the press.
    QThread::msleep(50);
    return clickHere(button);
}

bool WaylandRun::dragPad(int x, int y, int steps, int dx, int dy, int stepMs) const
{
    if (!pointAt(x, y))
        return false;
    QThread::msleep(50);
    // Press and release go through sway's seat, while each move goes to the device helper. For
    // example, 10 steps of (5, 0) drag 50 pixels right, one step every stepMs.
    if (!m_sway.msg({QStringLiteral("seat seat0 cursor press button1")}).ok())
        return false;
    for (int step = 0; step < steps; ++step) {
        QThread::msleep(stepMs);
        if (!m_sway.keyboard(QStringLiteral("move %1 %2").arg(dx).arg(dy)))
            return false;
    }
    return m_sway.msg({QStringLiteral("seat seat0 cursor release button1")}).ok();
}

bool WaylandRun::closeWindow(const QString &titleRegex) const
{
    const QJsonObject w = window(titleRegex);
    // False when no window matches, without asking sway at all.
    return !w.isEmpty() &&
           m_sway.msg({QStringLiteral("[con_id=%1] kill").arg(w.value(QLatin1String("id")).toInteger())}).ok();
}

bool WaylandRun::menu(const QStringList &keys, QString *why) const
{
    // The bare pad below the note buttons, right of the status button.
    if (!click(251, 130, QStringLiteral("button3"))) {
        if (why)
            *why = QStringLiteral("right click on the pad failed");
        return false;
    }
    // A pop-up is no window of sway's tree: give it time to open.
    QThread::msleep(400);
    // Each key is passed as -k with -s 40, a 40 ms pause between keys.
    QStringList args;
    for (const QString &k : keys)
        args << QStringLiteral("-k") << k << QStringLiteral("-s") << QStringLiteral("40");
    // The menu has the keyboard: typed as they are, not to a focused window.
    if (!m_sway.run(QStringLiteral("wtype"), args).ok()) {
        if (why)
            *why = QStringLiteral("wtype failed");
        return false;
    }
    return true;
}

bool WaylandRun::quitThroughMenu(QString *why, int timeoutMs)
{
    // Up then Return in the pop-up menu. Success also needs the program to exit within timeoutMs.
    if (!menu({QStringLiteral("Up"), QStringLiteral("Return")}, why))
        return false;
    if (!waitForExit(timeoutMs)) {
        if (why)
            *why = QStringLiteral("the program was still running %1 ms after Çıkış").arg(timeoutMs);
        return false;
    }
    return true;
}

bool WaylandRun::waitForExit(int timeoutMs)
{
    // On a timeout the program is killed and m_exitCode is left as it was.
    if (!m_proc->waitForFinished(sevtest::waitLimitMs(timeoutMs))) {
        m_proc->kill();
        m_proc->waitForFinished(3000);
        return false;
    }
    // An abnormal exit is recorded as -1. The clock stops so no steps are recorded after the
    // program ends.
    m_exitCode = m_proc->exitStatus() == QProcess::NormalExit ? m_proc->exitCode() : -1;
    m_clock->stop();
    return true;
}

double WaylandRun::realMs(std::int64_t fromFrame, std::int64_t toFrame) const
{
    const auto a = m_clock->msAt(fromFrame), b = m_clock->msAt(toFrame);
    // Real time between the two frames by the clock's fit; 0 when either frame lies outside the
    // observed steps.
    return a && b ? *b - *a : 0.0;
}

// Four bytes per frame: two 16-bit channels.
qint64 WaylandRun::streamFrames() const { return QFileInfo(m_stream).size() / 4; }

bool WaylandRun::waitForStreamFrames(qint64 frames, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (streamFrames() < frames) {
        // Gives up early if the program exits; otherwise it polls every 10 ms.
        if (t.elapsed() > sevtest::waitLimitMs(timeoutMs) || !running())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace e2e
