#pragma once
// Real sound servers for tests and benchmarks, each in a private runtime
// folder of its own, with a null sink named "out" at 48 kHz as the default
// sink; what reaches it is recorded from its monitor. No sound card needed.
//   PipeWire: a session bus, pipewire, wireplumber and pipewire-pulse.
//   PulseAudio: the daemon from its unpacked package (it cannot be installed
//   beside pipewire-pulse): SEVRINTO_PULSEAUDIO_ROOT, else
//   /var/cache/sevrinto-test/pulseaudio, as tools/install-deps.sh leaves it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <vector>

namespace sevtest {

class SoundServer {
public:
    enum class Kind { PipeWire, PulseAudio };

    SoundServer(Kind kind, QString runtimeDir);
    ~SoundServer();
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // Starts the server and its sink; false with problem() when it cannot.
    bool start();
    // Kills every process of the server at once (as a crash would).
    void kill();
    const QString &problem() const { return m_problem; }
    static const char *name(Kind kind) { return kind == Kind::PipeWire ? "pipewire" : "pulse"; }
    Kind kind() const { return m_kind; }
    const QString &runtimeDir() const { return m_dir; }
    // The environment the server's clients need (its runtime folder and bus).
    QProcessEnvironment environment() const { return m_env; }
    // Points this process's own clients at the server.
    void applyToThisProcess() const;

    // Records a sink's monitor (48 kHz stereo S16) to a raw file until stopRecording().
    bool startRecording(const QString &file, const QString &sink = QStringLiteral("out"));
    void stopRecording();

    // Another null sink beside "out", with the description a user sees.
    bool addSink(const QString &name, const QString &description);
    // The name of the sink the stream of an application plays to (empty: none).
    QString sinkOfApplication(const QString &application);

private:
    bool startProcess(const QString &program, const QStringList &args);
    bool waitForPath(const QString &path, int ms);
    bool run(const QString &program, const QStringList &args, QByteArray *output = nullptr, int ms = 5000);
    bool addDefaultSink();
    bool startPipeWire();
    bool startPulseAudio();

    Kind m_kind;
    QString m_dir;
    QString m_problem;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::unique_ptr<QProcess> m_recorder;
    qint64 m_busPid = 0;
};

// Where the unpacked PulseAudio daemon lives; empty when it is not there.
QString pulseAudioRoot();

} // namespace sevtest
