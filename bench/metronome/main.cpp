// Where the metronome's strokes land when they go through a sound server.
//
// A PipeWire (or PulseAudio) server with a null sink is started in a private
// folder; the program's output plays the metronome alone for a while at a
// few usuls and tempos, and the sink's monitor is recorded. Two figures per
// run, as the notes' rhythm benchmark gives them:
//  - the output's own clock: each stroke's onset as the engine placed it
//    (its estimate of when the frame is heard) against the ideal interval
//    from the plan (unit k at start + k × 60 s / tempo);
//  - the stream: each stroke found in the recording by its attack after
//    near silence and matched to the stroke the engine placed there; the
//    interval between neighbours in frames at 48 kHz against the interval
//    the engine placed them at (what the server did to the timing).
// A dropout in the server or a core stopped by the host shows in the second
// only. The delay from a stroke's due time to its placed onset is printed too.
//
// Usage: sevrinto_metronome_bench [--server pipewire|pulse] [seconds per run]
#include "audio/AudioOutput.h"
#include "audio/SoundBank.h"
#include "music/Metronome.h"
#include "tests/support/SoundServers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

using namespace std::chrono;

namespace {

struct Figures {
    double p50 = 0, p99 = 0, max = 0;
    std::size_t n = 0;
};

Figures figuresOf(std::vector<double> v)
{
    Figures f;
    if (v.empty())
        return f;
    for (double &x : v)
        x = std::fabs(x);
    std::sort(v.begin(), v.end());
    f.n = v.size();
    f.p50 = v[v.size() / 2];
    f.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    f.max = v.back();
    return f;
}

void printFigures(const char *label, const std::vector<double> &errorsMs)
{
    const Figures f = figuresOf(errorsMs);
    std::printf("  %-58s n %4zu  |err| p50 %7.3f  p99 %7.3f  max %7.3f ms\n", label, f.n, f.p50, f.p99, f.max);
}

// Attacks in a 48 kHz stereo S16 recording: the first frame above the
// threshold after at least `quietMs` below it.
std::vector<std::int64_t> attacks(const QByteArray &raw, int threshold, double quietMs)
{
    std::vector<std::int64_t> out;
    const auto *s = reinterpret_cast<const std::int16_t *>(raw.constData());
    const std::int64_t frames = raw.size() / 4;
    const std::int64_t quietFrames = std::int64_t(quietMs * 48);
    std::int64_t quiet = quietFrames;
    for (std::int64_t f = 0; f < frames; ++f) {
        const int a = std::max(std::abs(int(s[2 * f])), std::abs(int(s[2 * f + 1])));
        if (a > threshold) {
            if (quiet >= quietFrames)
                out.push_back(f);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString serverName = QStringLiteral("pipewire");
    int seconds = 20;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--server") && i + 1 < args.size())
            serverName = args[++i];
        else
            seconds = std::max(5, args[i].toInt());
    }
    QTemporaryDir scratch;
    const auto kind = serverName == QStringLiteral("pulse") ? sevtest::SoundServer::Kind::PulseAudio
                                                            : sevtest::SoundServer::Kind::PipeWire;
    sevtest::SoundServer server(kind, scratch.filePath(QStringLiteral("server")));
    if (!server.start()) {
        std::fprintf(stderr, "the sound server could not be started: %s\n", qPrintable(server.problem()));
        return 1;
    }
    server.applyToThisProcess();
    sev::AudioOutput::Options options;
    options.backend = sevtest::SoundServer::name(kind);
    sev::AudioOutput audio(options);
    if (!audio.waitUntilOpen(std::chrono::seconds(10))) {
        std::fprintf(stderr, "the sound output could not be opened\n");
        return 1;
    }
    QThread::msleep(800); // the output's clock locks onto the server's
    std::printf("metronome through %s: output delay %.1f ms, buffer %d frames, %d s a run\n",
                qPrintable(serverName), duration<double, std::milli>(audio.outputDelay()).count(),
                audio.bufferFrames(), seconds);

    struct Run { const char *usul; int tempo; };
    const Run runs[] = {{"aksak", 120}, {"curcuna", 300}, {"devri_hindi", 97}, {"agir_aksak", 30}};
    for (const Run &run : runs) {
        const QString file = scratch.filePath(QStringLiteral("%1-%2.raw").arg(QLatin1String(run.usul)).arg(run.tempo));
        server.startRecording(file);
        QThread::msleep(500);
        audio.takeOnsets();
        sev::MetronomePlan plan;
        plan.on = true;
        plan.usul = sev::usulIndex(run.usul);
        plan.tempo = run.tempo;
        plan.volume = 0.8f;
        plan.start = steady_clock::now() + milliseconds(200);
        audio.setMetronome(plan);
        std::vector<sev::OnsetRecord> onsets;
        const auto until = steady_clock::now() + std::chrono::seconds(seconds);
        while (steady_clock::now() < until) {
            QThread::msleep(100);
            for (const sev::OnsetRecord &o : audio.takeOnsets())
                if (o.stroke >= 0)
                    onsets.push_back(o);
        }
        plan.on = false;
        audio.setMetronome(plan);
        QThread::msleep(600); // the last stroke rings out into the recording
        server.stopRecording();
        for (const sev::OnsetRecord &o : audio.takeOnsets())
            if (o.stroke >= 0)
                onsets.push_back(o);

        // Unit index of each placed stroke from its cause (the due time).
        const double unitMs = 60000.0 / run.tempo;
        std::vector<double> ownErr, delay;
        int late = 0;
        for (std::size_t i = 0; i < onsets.size(); ++i) {
            late += onsets[i].late;
            delay.push_back(duration<double, std::milli>(onsets[i].onset - onsets[i].cause).count()
                            - duration<double, std::milli>(audio.outputDelay()).count());
            if (i == 0)
                continue;
            const double ideal = duration<double, std::milli>(onsets[i].cause - onsets[i - 1].cause).count();
            ownErr.push_back(duration<double, std::milli>(onsets[i].onset - onsets[i - 1].onset).count() - ideal);
        }
        QFile f(file);
        const QByteArray raw = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // Each stroke's attack in the recording, less the time its own sound
        // takes to pass the threshold (a düm rises more slowly than a tek),
        // matched to the stroke placed there; the first match aligns the
        // recording's frames with the engine's.
        constexpr int Threshold = 600;
        const std::vector<std::int64_t> heard = attacks(raw, Threshold, std::min(15.0, unitMs / 4));
        std::int64_t lag[sev::StrokeKinds] = {};
        for (int k = 0; k < sev::StrokeKinds; ++k) {
            const std::vector<std::int16_t> &fr = sev::SoundBank::instance().strokeFrames(sev::Stroke(k));
            for (std::size_t i = 0; i < fr.size(); ++i)
                if (std::abs(double(fr[i]) * plan.volume) > Threshold) {
                    lag[k] = std::int64_t(i / 2);
                    break;
                }
        }
        // Stroke by stroke: the next stroke is looked for where the interval
        // the engine placed it at says, from the last one found; a stroke not
        // within 5 ms of that (a dropout moved the stream, or it rang into
        // the one before) starts the count again from the next attack.
        std::vector<double> streamErr;
        std::size_t matched = 0, restarts = 0;
        std::size_t h = 0;
        bool anchored = false;
        std::int64_t anchorFrame = 0;
        sev::TimePoint anchorOnset{};
        for (const sev::OnsetRecord &o : onsets) {
            if (anchored) {
                const double placedFrames = duration<double>(o.onset - anchorOnset).count() * 48000.0;
                const double want = double(anchorFrame) + placedFrames + double(lag[o.stroke]);
                while (h < heard.size() && double(heard[h]) < want - 240)
                    ++h;
                if (h < heard.size() && double(heard[h]) <= want + 240) {
                    streamErr.push_back((double(heard[h]) - want) / 48.0);
                    ++matched;
                    anchorFrame = heard[h++] - lag[o.stroke];
                    anchorOnset = o.onset;
                    continue;
                }
                ++restarts;
                anchored = false;
            }
            if (h >= heard.size())
                break;
            anchorFrame = heard[h++] - lag[o.stroke];
            anchorOnset = o.onset;
            anchored = true;
        }
        std::printf("\n%s at %d a minute (unit %.3f ms): %zu strokes placed, %d late; %zu attacks found in the "
                    "recording (%.1f s), %zu intervals matched within 5 ms, %zu restarts\n",
                    run.usul, run.tempo, unitMs, onsets.size(), late, heard.size(), double(raw.size()) / 4 / 48000,
                    matched, restarts);
        printFigures("stroke interval - ideal (output's own clock)", ownErr);
        printFigures("stroke interval - placed interval (recorded stream, 48 kHz)", streamErr);
        printFigures("placed onset - (due time + output delay)", delay);
    }
    std::printf("\nunderruns reported by the output: %d\n", audio.underruns());
    return 0;
}
