/*
 * Runs a private sound server for tests inside its own runtime directory. It uses either PipeWire,
 * with its own session bus, wireplumber and pipewire-pulse, or an unpacked PulseAudio daemon.
 * Every child process gets `m_env`, which points the runtime, state and home directories at that
 * directory and drops variables that would reach another server. start() must succeed before
 * addSink, sinkOfApplication or recording are used, and these run pactl and parec through the same
 * environment. Each failure leaves a readable reason in `m_problem`. kill() ends the processes in
 * reverse start order and deletes the sockets so the server can be started again.
 */
#include "tests/support/SoundServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace sevtest {

// The environment variable overrides the default location. The result is empty unless the daemon
// binary exists under the root, and startPulseAudio treats an empty result as unavailable.
QString pulseAudioRoot()
{
    QString root = qEnvironmentVariable("SEVRINTO_PULSEAUDIO_ROOT");
    if (root.isEmpty())
        root = QStringLiteral("/var/cache/sevrinto-test/pulseaudio");
    return QFileInfo::exists(root + QStringLiteral("/usr/bin/pulseaudio")) ? root : QString();
}

// The runtime directory is made owner-only. Variables that would point clients at another server,
// bus or display are removed, so nothing reaches the user's real session.
SoundServer::SoundServer(Kind kind, QString runtimeDir) : m_kind(kind), m_dir(std::move(runtimeDir))
{
    QDir().mkpath(m_dir);
    QFile::setPermissions(m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir);
    m_env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir + QStringLiteral("/state"));
    m_env.insert(QStringLiteral("HOME"), m_dir);
    for (const char *name : {"PULSE_SERVER", "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_REMOTE", "DBUS_SESSION_BUS_ADDRESS",
                             "PULSE_RUNTIME_PATH", "DISPLAY"})
        m_env.remove(QString::fromLatin1(name));
}

// The recorder is stopped before the servers it reads from are killed.
SoundServer::~SoundServer()
{
    stopRecording();
    kill();
}

// Output and errors go, appended, to a log named after the program's file name in the runtime
// directory, for example "pipewire.log". Only processes that started are kept, in start order,
// which kill() reverses.
bool SoundServer::startProcess(const QString &program, const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(m_env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setStandardOutputFile(m_dir + QStringLiteral("/") + QFileInfo(program).fileName() + QStringLiteral(".log"),
                             QIODevice::Append);
    p->start(program, args);
    if (!p->waitForStarted(5000)) {
        m_problem = program + QStringLiteral(" did not start: ") + p->errorString();
        return false;
    }
    m_processes.push_back(std::move(p));
    return true;
}

// Polls every 10 ms. Once more than `ms` has passed it records the missing path and fails.
bool SoundServer::waitForPath(const QString &path, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path)) {
        if (t.elapsed() > ms) {
            m_problem = path + QStringLiteral(" did not appear");
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

// Runs a command to completion. A timeout, a crash or a nonzero exit counts as failure, and
// `m_problem` then gets the command line followed by the command's standard output and error.
// `output` is written only on success.
bool SoundServer::run(const QString &program, const QStringList &args, QByteArray *output, int ms)
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start(program, args);
    const bool finished = p.waitForFinished(ms);
    const QByteArray out = p.readAllStandardOutput();
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_problem = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                    QString::fromLocal8Bit(out + p.readAllStandardError());
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = out;
    return true;
}

bool SoundServer::start()
{
    // Cleared so that a failure reason describes only this attempt.
    m_problem.clear();
    return m_kind == Kind::PipeWire ? startPipeWire() : startPulseAudio();
}

bool SoundServer::startPipeWire()
{
    // A session bus of its own (wireplumber needs one); it forks away and
    // prints its address and process id.
    QByteArray out;
    if (!run(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--fork"),
                                             QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")},
             &out))
        return false;
    // The first printed line is the bus address and the second is the pid. With fewer than two
    // lines the bus cannot be used.
    const QList<QByteArray> lines = out.trimmed().split('\n');
    if (lines.size() < 2) {
        m_problem = QStringLiteral("dbus-daemon printed no address");
        return false;
    }
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(lines[0].trimmed()));
    // Kept because the forked daemon is not among `m_processes`, and kill() has to end it by pid.
    m_busPid = lines[1].trimmed().toLongLong();

    // pipewire's socket must exist before wireplumber and pipewire-pulse start against it. The
    // pulse/native socket shows that the pulse-compatible server is up.
    if (!startProcess(QStringLiteral("pipewire"), {}) || !waitForPath(m_dir + QStringLiteral("/pipewire-0"), 5000))
        return false;
    if (!startProcess(QStringLiteral("wireplumber"), {}) || !startProcess(QStringLiteral("pipewire-pulse"), {}) ||
        !waitForPath(m_dir + QStringLiteral("/pulse/native"), 5000))
        return false;
    return addDefaultSink();
}

bool SoundServer::startPulseAudio()
{
    const QString root = pulseAudioRoot();
    if (root.isEmpty()) {
        m_problem = QStringLiteral("no unpacked PulseAudio daemon (run tools/install-deps.sh)");
        return false;
    }
    // The first "pulse-*" directory in the list holds the modules.
    const QStringList modules = QDir(root + QStringLiteral("/usr/lib")).entryList({QStringLiteral("pulse-*")}, QDir::Dirs);
    if (modules.isEmpty()) {
        m_problem = QStringLiteral("no PulseAudio modules under ") + root;
        return false;
    }
    const QString mods = root + QStringLiteral("/usr/lib/") + modules.front() + QStringLiteral("/modules");
    // Set only while the daemon starts. It is removed right after so that pactl and later
    // processes do not inherit it.
    m_env.insert(QStringLiteral("LD_LIBRARY_PATH"),
                 root + QStringLiteral("/usr/lib/x86_64-linux-gnu/pulseaudio:") + mods);
    // Skips the default configuration and loads only a 48 kHz null sink called "out" and an
    // anonymous local socket.
    const bool ok = startProcess(root + QStringLiteral("/usr/bin/pulseaudio"),
                                 {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                                  QStringLiteral("--dl-search-path=") + mods,
                                  QStringLiteral("--load=module-null-sink sink_name=out rate=48000"),
                                  QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1")});
    m_env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    if (!ok || !waitForPath(m_dir + QStringLiteral("/pulse/native"), 5000))
        return false;
    // The socket exists before the server answers on it.
    QElapsedTimer t;
    t.start();
    // Retries "pactl info" every 20 ms until it succeeds or 5 s have passed.
    while (!run(QStringLiteral("pactl"), {QStringLiteral("info")})) {
        if (t.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return run(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), QStringLiteral("out")});
}

// Both loops share one timer. Loading the sink may retry until 5 s after the start, and making it
// the default may retry until 8 s in total.
bool SoundServer::addDefaultSink()
{
    QElapsedTimer t;
    t.start();
    while (!run(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                          QStringLiteral("sink_name=out"), QStringLiteral("rate=48000")})) {
        if (t.elapsed() > 5000)
            return false;
        QThread::msleep(50);
    }
    // The session manager sees the new sink a moment later.
    while (!run(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), QStringLiteral("out")})) {
        if (t.elapsed() > 8000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Processes die in reverse start order, so pipewire-pulse and wireplumber end before pipewire. The
// bus daemon is killed by pid.
void SoundServer::kill()
{
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->kill();
        (*it)->waitForFinished(3000);
    }
    m_processes.clear();
    if (m_busPid > 0)
        ::kill(pid_t(m_busPid), SIGKILL);
    m_busPid = 0;
    // A server started again must not find the dead one's sockets.
    for (const QString &name : {QStringLiteral("pipewire-0"), QStringLiteral("pipewire-0.lock"),
                                QStringLiteral("pulse/native"), QStringLiteral("pulse/pid")})
        QFile::remove(m_dir + QLatin1Char('/') + name);
}

// Points this test process's own clients at the server. For the PulseAudio kind `m_env` has no bus
// address, so that variable is set to an empty value.
void SoundServer::applyToThisProcess() const
{
    for (const char *name : {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
        qputenv(name, m_env.value(QString::fromLatin1(name)).toLocal8Bit());
    for (const char *name : {"PULSE_SERVER", "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_REMOTE"})
        qunsetenv(name);
}

// Loads the sink once, then polls the short sink list every 50 ms until its text contains `name`,
// for up to 5 s.
bool SoundServer::addSink(const QString &name, const QString &description)
{
    QElapsedTimer t;
    t.start();
    if (!run(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                       QStringLiteral("sink_name=") + name, QStringLiteral("rate=48000"),
                                       QStringLiteral("sink_properties=device.description=") + description}))
        return false;
    // Listed once the server (and PipeWire's session manager) has it.
    QByteArray out;
    while (!run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &out) ||
           !out.contains(name.toUtf8())) {
        if (t.elapsed() > 5000) {
            m_problem = name + QStringLiteral(" is not listed");
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

QString SoundServer::sinkOfApplication(const QString &application)
{
    // "Sink Input #N ... Sink: <index> ... application.name = "<name>"" per
    // stream; the sinks' indices map to names in the short list.
    QByteArray inputs, sinks;
    if (!run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, &inputs) ||
        !run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &sinks))
        return {};
    // Each sink-input block is matched on the application name exactly as pactl prints it, in
    // quotes.
    const QString wanted = QStringLiteral("application.name = \"%1\"").arg(application);
    for (const QString &block : QString::fromUtf8(inputs).split(QStringLiteral("Sink Input #"))) {
        if (!block.contains(wanted))
            continue;
        const qsizetype at = block.indexOf(QStringLiteral("Sink: "));
        if (at < 0)
            continue;
        // The text after "Sink: " (6 characters) up to the end of that line is the sink's index.
        const QString index = block.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed();
        for (const QString &line : QString::fromUtf8(sinks).split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // Short list lines are tab-separated, with the index first and the name second. The
            // name of the first matching stream's sink is returned. An empty result means no such
            // stream, or pactl failed.
            if (fields.size() > 1 && fields[0] == index)
                return fields[1];
        }
    }
    return {};
}

// Any earlier recording is stopped first. parec writes the sink's monitor as raw 16-bit
// little-endian stereo at 48 kHz, so one second of sound is 48000 × 2 channels × 2 bytes = 192000
// bytes in `file`.
bool SoundServer::startRecording(const QString &file, const QString &sink)
{
    stopRecording();
    m_recorder = std::make_unique<QProcess>();
    m_recorder->setProcessEnvironment(m_env);
    m_recorder->setStandardOutputFile(file);
    m_recorder->start(QStringLiteral("parec"),
                      {QStringLiteral("--device=") + sink + QStringLiteral(".monitor"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=48000"), QStringLiteral("--channels=2"), QStringLiteral("--raw"),
                       QStringLiteral("--latency-msec=20")});
    if (!m_recorder->waitForStarted(5000)) {
        m_problem = QStringLiteral("parec did not start");
        return false;
    }
    return true;
}

// Asks parec to end with terminate, and kills it only if it has not finished within 3 s. Without a
// recording this does nothing.
void SoundServer::stopRecording()
{
    if (!m_recorder)
        return;
    m_recorder->terminate();
    if (!m_recorder->waitForFinished(3000)) {
        m_recorder->kill();
        m_recorder->waitForFinished(1000);
    }
    m_recorder.reset();
}

} // namespace sevtest
