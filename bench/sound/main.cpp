// Playing through real sound servers, as on a desktop: each server started
// here in a private runtime folder with a 48 kHz null sink whose monitor is
// recorded (a steady clock of its own), notes asked for at planned times with
// gaps of 60-900 ms, the second half with another core kept busy.
//
// Printed per server:
//  - dropouts: 1 ms blocks of silence inside notes, and notes found (each
//    sought where it is due; one that is not there is counted and skipped)
//  - key to sound: the output's constant delay (server-reported lead plus
//    the largest gap between buffers plus margin), median of cause -> onset
//  - variation: p99 - p1 of each recorded onset's distance from its cause
//    (on the recording's clock, offset removed)
//  - rhythm: p99 of |recorded interval - asked interval|
//  - CPU of this process: idle with the device open, and while playing
//  - the machine: how often and how long its cores stopped meanwhile, and
//    how much of the dropouts fell where a core had stopped
#include "bench/sound/StallWatch.h"
#include "audio/AudioOutput.h"
#include "tests/e2e/StreamAnalysis.h"
#include "tests/support/SoundServers.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <thread>

using namespace std::chrono;
using sev::AudioOutput;
using sevtest::SoundServer;

namespace {

double ms(sev::Duration d) { return duration<double, std::milli>(d).count(); }

double pct(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Percent of one core this process used over `d` of doing nothing.
double idleCpu(seconds d)
{
    const double c0 = cpuSeconds();
    const auto t0 = steady_clock::now();
    std::this_thread::sleep_for(d);
    return 100.0 * (cpuSeconds() - c0) / duration<double>(steady_clock::now() - t0).count();
}

void benchServer(SoundServer::Kind kind, int seconds_, const QString &dir)
{
    SoundServer server(kind, dir + QStringLiteral("/") + QLatin1String(SoundServer::name(kind)));
    if (!server.start()) {
        std::printf("%-8s  could not start: %s\n", SoundServer::name(kind), qPrintable(server.problem()));
        return;
    }
    server.applyToThisProcess();
    AudioOutput::Options o;
    o.backend = SoundServer::name(kind);
    const auto openStart = steady_clock::now();
    AudioOutput out(o);
    const double openMs = ms(steady_clock::now() - openStart);
    if (!out.isOpen()) {
        std::printf("%-8s  no output\n", SoundServer::name(kind));
        return;
    }
    const double idle = idleCpu(seconds(5));

    const QString file = server.runtimeDir() + QStringLiteral("/bench.raw");
    server.startRecording(file);
    std::this_thread::sleep_for(milliseconds(300));
    out.takeOnsets();
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> gap(60, 900);
    std::vector<sev::TimePoint> causes;
    std::vector<int> codes;
    bench::StallWatch stallWatch;
    const auto start = steady_clock::now();
    const auto busyFrom = start + seconds(seconds_) / 2;
    QProcess busy;
    bool busyStarted = false;
    sev::TimePoint t = start;
    const double c0 = cpuSeconds();
    while (t < start + seconds(seconds_)) {
        t += milliseconds(gap(rng));
        if (!busyStarted && t >= busyFrom) {
            busy.start(QStringLiteral("sha256sum"), {QStringLiteral("/dev/zero")});
            busyStarted = true;
        }
        // Asked for ahead of its time (the engine holds it), so this thread
        // waking late on a busy machine does not count against the output.
        std::this_thread::sleep_until(t - milliseconds(40));
        const int code = int(causes.size() * 5) % 14;
        out.playNoteSound(code, t);
        causes.push_back(t);
        codes.push_back(code);
    }
    std::this_thread::sleep_for(milliseconds(800));
    // The watch's own threads are not the program's: their time is taken out.
    stallWatch.stop();
    const double playing = 100.0 * (cpuSeconds() - c0 - stallWatch.cpuSeconds()) /
                           duration<double>(steady_clock::now() - start).count();
    busy.kill();
    busy.waitForFinished(2000);
    server.stopRecording();
    const std::vector<sev::OnsetRecord> onsets = out.takeOnsets();

    const e2e::Stream stream = e2e::readStream(file);
    std::vector<double> dueMs;
    for (const sev::TimePoint &c : causes)
        dueMs.push_back(ms(c - causes[0]));
    const std::vector<e2e::Onset> all = e2e::findExpectedNotes(stream, codes, dueMs);
    std::vector<e2e::Onset> found;
    for (const e2e::Onset &o : all) {
        if (o.code >= 0)
            found.push_back(o);
    }
    const int dropouts = e2e::silentMsInsideNotes(stream, found);

    std::vector<double> keyToSound;
    int late = 0;
    for (const sev::OnsetRecord &r : onsets) {
        keyToSound.push_back(ms(r.onset - r.cause));
        late += r.late;
    }
    // Recorded onsets against their causes (offset removed through the
    // spread), and the intervals between notes found one after the other.
    std::vector<double> distance, rhythm, distanceAtLastDelay, dueAtLastDelay;
    // A grown buffer moves every later note by the same step; the spread at
    // the delay in use at the end shows the placement without that step.
    const bool onsetPerCause = onsets.size() == causes.size();
    const auto delayOf = [&](std::size_t i) { return ms(onsets[i].onset - onsets[i].cause); };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].code < 0)
            continue;
        distance.push_back(e2e::framesToMs(all[i].frame) - dueMs[i]);
        if (onsetPerCause && std::fabs(delayOf(i) - delayOf(onsets.size() - 1)) < 0.01)
        {
            distanceAtLastDelay.push_back(distance.back());
            dueAtLastDelay.push_back(dueMs[i]);
        }
        if (i > 0 && all[i - 1].code >= 0) {
            const double heard = e2e::framesToMs(all[i].frame - all[i - 1].frame);
            rhythm.push_back(std::fabs(heard - (dueMs[i] - dueMs[i - 1])));
        }
    }
    std::printf("%-8s  open %.0f ms, buffer %d frames, underruns %d, delay %.2f ms\n", SoundServer::name(kind), openMs,
                out.bufferFrames(), out.underruns(), ms(out.outputDelay()));
    std::printf("          dropouts %d ms in %.0f s; notes found %zu of %zu where they were due\n", dropouts,
                double(stream.frames()) / 48000.0, found.size(), causes.size());
    std::printf("          key to sound median %.2f ms (late %d); variation p99-p1 %.3f ms; rhythm p99 %.3f ms\n",
                pct(keyToSound, 0.5), late, pct(distance, 0.99) - pct(distance, 0.01), pct(rhythm, 0.99));
    // How many notes the variation's tails stand for.
    const double common = pct(distance, 0.5);
    const auto off = std::count_if(distance.begin(), distance.end(), [common](double d) { return std::fabs(d - common) > 1.0; });
    std::printf("          notes more than 1 ms off the common delay: %td of %zu\n", off, distance.size());
    // The recording keeps the sink's clock, which need not keep the steady
    // clock's: PulseAudio's null sink was seen to run about 146 ppm fast once
    // the stream's buffer had grown (its own timing reports said the same, and
    // the output follows them), so a note placed right in time drifts across
    // the recording.
    // The rate is fitted to the notes at the last delay and printed; the
    // spread around it is the placement's own.
    double slope = 0.0, intercept = 0.0;
    if (distanceAtLastDelay.size() >= 2) {
        const double n = double(distanceAtLastDelay.size());
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t k = 0; k < distanceAtLastDelay.size(); ++k) {
            sx += dueAtLastDelay[k];
            sy += distanceAtLastDelay[k];
            sxx += dueAtLastDelay[k] * dueAtLastDelay[k];
            sxy += dueAtLastDelay[k] * distanceAtLastDelay[k];
        }
        const double d = n * sxx - sx * sx;
        if (d > 0)
            slope = (n * sxy - sx * sy) / d;
        intercept = (sy - slope * sx) / n;
    }
    std::vector<double> residual;
    for (std::size_t k = 0; k < distanceAtLastDelay.size(); ++k)
        residual.push_back(distanceAtLastDelay[k] - intercept - slope * dueAtLastDelay[k]);
    std::printf("          at the delay in use at the end: variation p99-p1 %.3f ms over %zu notes; the recording's clock "
                "%+.0f ppm off the steady clock, around which %.3f ms\n",
                pct(distanceAtLastDelay, 0.99) - pct(distanceAtLastDelay, 0.01), distanceAtLastDelay.size(), slope * 1e6,
                pct(residual, 0.99) - pct(residual, 0.01));
    std::printf("          CPU of the process: idle %.2f %%, playing %.2f %% of a core\n", idle, playing);

    // The machine meanwhile. A core that stops for longer than the buffer
    // leaves a hole whatever the program does. Each silent millisecond is put
    // on the steady clock through its note (the note's cause, the delay, and
    // how far into the note it lies) and laid beside the stops: a stop
    // silences what would have been mixed during it, which is heard up to
    // one delay later.
    const std::vector<bench::Stall> stalls = stallWatch.stalls();
    std::int64_t longest = 0;
    int over5 = 0;
    for (const bench::Stall &st : stalls) {
        longest = std::max(longest, st.lengthNs);
        over5 += st.lengthNs >= 5'000'000;
    }
    std::vector<std::size_t> foundAt; // index into `all` of each found note
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].code >= 0)
            foundAt.push_back(i);
    }
    const std::int64_t t0Ns = duration_cast<nanoseconds>(causes[0].time_since_epoch()).count();
    int atStall = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        std::vector<e2e::Onset> span{found[k]};
        if (k + 1 < found.size())
            span.push_back(found[k + 1]);
        const std::size_t i = foundAt[k];
        const double delayMs = onsetPerCause ? delayOf(i) : ms(out.outputDelay());
        for (const std::int64_t f : e2e::silentBlocksInsideNotes(stream, span)) {
            if (f >= (k + 1 < found.size() ? found[k + 1].frame : stream.frames()))
                break;
            const double heardMs = dueMs[i] + delayMs + e2e::framesToMs(f - found[k].frame);
            const auto caused = [&](const bench::Stall &st) {
                const double a = double(st.startNs - t0Ns) / 1e6;
                return heardMs >= a - 2.0 && heardMs <= a + double(st.lengthNs) / 1e6 + delayMs + 5.0;
            };
            atStall += std::any_of(stalls.begin(), stalls.end(), caused);
        }
    }
    std::printf("          machine: %zu stops of a core >= 2 ms, %d >= 5 ms, longest %.1f ms%s; dropouts where a core "
                "had stopped: %d of %d ms\n",
                stalls.size(), over5, double(longest) / 1e6,
                stallWatch.realtime() ? "" : " (watch without real-time priority)", atStall, dropouts);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds_ = argc > 1 ? std::max(4, std::atoi(argv[1])) : 60;
    std::vector<SoundServer::Kind> kinds;
    for (int i = 2; i < argc; ++i)
        kinds.push_back(QByteArray(argv[i]) == "pulse" ? SoundServer::Kind::PulseAudio : SoundServer::Kind::PipeWire);
    if (kinds.empty())
        kinds = {SoundServer::Kind::PipeWire, SoundServer::Kind::PulseAudio};
    QTemporaryDir dir;
    std::printf("%d s of notes per server, gaps 60-900 ms, the second half with a busy core\n", seconds_);
    for (SoundServer::Kind k : kinds)
        benchServer(k, seconds_, dir.path());
    return 0;
}
