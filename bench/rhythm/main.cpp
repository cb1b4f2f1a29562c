// Rhythm of recording and playback through the real main window and the real
// output stream.
//
// A fixed pseudo-random tune of key presses (60..1500 ms apart, to the
// microsecond) is posted into the main window from a helper thread with
// "Otomatik Kayıt Yap" checked; the recorded pause counts are compared with
// the intended gaps. Then the list is played and the note onsets are found in
// the stream that SDL's disk driver wrote, by the notes' known waveforms. All
// of it once as the machine is and once while a second process keeps a core
// busy, with the CPU time the program used while it waited and played; and
// all of that with the recovery journal kept (its records written and
// flushed to the disk on their own thread) and without it.
//
// The disk driver has no clock of its own: it sleeps 2 ms after each buffer,
// so it makes ~45000 frames per second of wall time and slips whenever its
// thread waits. Stream frames are therefore turned into time three ways:
//  - output time line: each frame at the steady-clock time its buffer was
//    made (what the driver "played" when), slips included;
//  - output's own clock: the output's estimate of that time line (the times
//    it placed the onsets at), i.e. what a device with a steady clock plays;
//  - 48 kHz: the file read at its nominal rate (runs ~5 % fast, see above).
//
// Usage: sevrinto_rhythm_bench [-v] [--journal on|off] [presses]
//        (default 40 presses, at least 30; -v lists every played note;
//        the journal both ways unless one is named)
#include "Session.h"
#include "tests/support/SoundServers.h"

#include "audio/AudioOutput.h"
#include "base/IntText.h"
#include "app/Program.h"
#include "document/Journal.h"
#include "document/JournalWriter.h"
#include "ui/MainWindow.h"
#include "ui/WorkKeeper.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

using namespace std::chrono;
using namespace sevbench;

namespace {

void printRecording(const Tune &tune, const Recording &rec, const std::vector<std::int64_t> &pause,
                    const char *goal)
{
    const std::size_t n = tune.keys.size();
    std::vector<double> vsIntended, vsSent, sentVsIntended, causeVsSent, countVsCause, delivery;
    for (std::size_t i = 0; i < n; ++i)
        delivery.push_back(ms(rec.onsets[i].cause - rec.sent[i]));
    for (std::size_t i = 1; i < n; ++i) {
        const double intended = tune.gapsMs[i - 1];
        const double sentGap = ms(rec.sent[i] - rec.sent[i - 1]);
        const double causeGap = ms(rec.onsets[i].cause - rec.onsets[i - 1].cause);
        vsIntended.push_back(double(pause[i]) - intended);
        vsSent.push_back(double(pause[i]) - sentGap);
        sentVsIntended.push_back(sentGap - intended);
        causeVsSent.push_back(causeGap - sentGap);
        countVsCause.push_back(double(pause[i]) - causeGap);
    }
    printRow("pause count - intended gap", vsIntended, goal);
    printRow("pause count - gap as sent (the program's part)", vsSent);
    printRow("  of which: cause-time gap - sent gap (delivery)", causeVsSent);
    printRow("  of which: pause count - cause-time gap (rounding)", countVsCause);
    printRow("gap as sent - intended (the benchmark's sender)", sentVsIntended);
    printRow("key posted -> cause time taken (delivery latency)", delivery);
    std::vector<double> toSound;
    for (const TimedSink::Ask &a : rec.asks)
        toSound.push_back(ms(a.at - a.cause));
    printRow("cause time -> sound asked for", toSound);
}

void printPlayback(const Tune &tune, const std::vector<std::int64_t> &pause, const Playback &pb, const char *goal,
                   bool verbose)
{
    const std::size_t n = tune.keys.size();
    if (pb.found.empty()) {
        // Through a sound server: the onsets as the output placed them.
        std::vector<double> ownVsPause, ownVsIntended, asked;
        for (std::size_t i = 1; i < pb.onsets.size() && i < n; ++i) {
            const double own = ms(pb.onsets[i].onset - pb.onsets[i - 1].onset);
            ownVsPause.push_back(own - double(pause[i]));
            ownVsIntended.push_back(own - tune.gapsMs[i - 1]);
        }
        for (const TimedSink::Ask &a : pb.asks)
            asked.push_back(ms(a.at - a.cause));
        int late = 0;
        for (const sev::OnsetRecord &o : pb.onsets)
            late += o.late;
        std::printf("playback: %zu onsets logged by the output for %zu notes, %d late\n", pb.onsets.size(), n, late);
        printRow("onset interval - recorded pause (output's own clock)", ownVsPause);
        printRow("onset interval - intended gap (output's own clock)", ownVsIntended, goal);
        printRow("deadline -> note asked for (player's wake-up)", asked);
        return;
    }
    int found = 0, exact = 0, atLogged = 0;
    std::vector<double> lateBy, asked;
    for (const TimedSink::Ask &a : pb.asks)
        asked.push_back(ms(a.at - a.cause));
    for (std::size_t i = 0; i < pb.found.size(); ++i) {
        found += pb.found[i].frame >= 0;
        exact += pb.found[i].frame >= 0 && pb.found[i].residual == 0.0;
        if (i < pb.onsets.size())
            atLogged += pb.found[i].frame == pb.onsets[i].frame + pb.fileOffset;
    }
    int lateAskedInTime = 0;
    for (std::size_t i = 0; i < pb.onsets.size(); ++i) {
        const sev::OnsetRecord &o = pb.onsets[i];
        if (!o.late)
            continue;
        lateBy.push_back(ms(o.onset - (o.cause + sev::AudioOutput::SdlDelay)));
        lateAskedInTime += i < pb.asks.size() && ms(pb.asks[i].at - pb.asks[i].cause) < 0.5;
    }
    std::vector<double> lineVsIntended, lineVsPause, ownVsPause, nominalVsIntended;
    int offOwn = 0, offOwnWithGap = 0;
    for (std::size_t i = 1; i < pb.found.size() && i < n; ++i) {
        if (pb.found[i].frame < 0 || pb.found[i - 1].frame < 0)
            continue;
        const double onLine = 1000.0 * (pb.timeline[i] - pb.timeline[i - 1]);
        const double nominal = double(pb.found[i].frame - pb.found[i - 1].frame) * 1000.0 / sev::AudioOutput::Rate;
        lineVsIntended.push_back(onLine - tune.gapsMs[i - 1]);
        lineVsPause.push_back(onLine - double(pause[i]));
        nominalVsIntended.push_back(nominal - tune.gapsMs[i - 1]);
        if (i < pb.onsets.size()) {
            const double own = ms(pb.onsets[i].onset - pb.onsets[i - 1].onset);
            ownVsPause.push_back(own - double(pause[i]));
            if (std::fabs(onLine - own) > 1.0) {
                ++offOwn;
                offOwnWithGap += pb.gapAround[i] > 5.0;
            }
        }
    }
    std::printf("playback: %d of %zu notes found in the stream by their waveforms (%d exact), %d at the output's own "
                "onset frames (file offset %+lld)\n",
                found, n, exact, atLogged, static_cast<long long>(pb.fileOffset));
    std::printf("  disk driver: %.1f frames/s of steady-clock time, %d buffers more than 5 ms after the previous one "
                "(longest %.1f ms); frame watcher %s\n",
                pb.framesPerSecond, pb.driverGaps, pb.longestGap, pb.realtimeWatcher ? "real-time" : "normal priority");
    printRow("onset interval - intended gap (output time line)", lineVsIntended, goal);
    printRow("onset interval - recorded pause (output time line)", lineVsPause);
    printRow("onset interval - recorded pause (output's own clock)", ownVsPause);
    printRow("deadline -> note asked for (player's wake-up)", asked);
    std::printf("  late onsets (request came after its buffer was made): %zu of %zu", lateBy.size(), pb.onsets.size());
    if (!lateBy.empty()) {
        const Summary s = summarize(lateBy);
        std::printf(", late by p50 %.3f max %.3f ms; %d of them asked for within 0.5 ms of the deadline (a late "
                    "driver buffer)",
                    s.p50, s.max, lateAskedInTime);
    }
    std::printf("\n");
    std::printf("  intervals more than 1 ms apart on the output time line and the output's own clock: %d of %zu (%d "
                "with a driver buffer gap over 5 ms from 300 ms before)\n",
                offOwn, lineVsPause.size(), offOwnWithGap);
    {
        std::vector<double> periods = pb.bufferPeriods;
        std::sort(periods.begin(), periods.end());
        if (!periods.empty())
            std::printf("  disk driver buffer period (2 ms of audio each): p1 %.3f  p50 %.3f  p99 %.3f  max %.3f ms\n",
                        periods[periods.size() / 100], periods[periods.size() / 2],
                        periods[std::min(periods.size() - 1, periods.size() * 99 / 100)], periods.back());
    }
    printRow("onset interval read at 48 kHz - intended gap", nominalVsIntended);
    if (!verbose)
        return;
    std::printf("  %3s %4s %10s %7s %10s %10s %10s %8s %7s %5s\n", "#", "code", "intended", "pause", "observed",
                "own clock", "obs-own", "asked", "gap", "late");
    for (std::size_t i = 0; i < pb.found.size() && i < pb.onsets.size(); ++i) {
        const double obs = i ? 1000.0 * (pb.timeline[i] - pb.timeline[i - 1]) : 0.0;
        const double own = i ? ms(pb.onsets[i].onset - pb.onsets[i - 1].onset) : 0.0;
        const double ask = i < pb.asks.size() ? ms(pb.asks[i].at - pb.asks[i].cause) : std::nan("");
        std::printf("  %3zu %4d %10.3f %7lld %10.3f %10.3f %+10.3f %8.3f %7.1f %5s\n", i, pb.onsets[i].code,
                    i ? tune.gapsMs[i - 1] : 0.0, static_cast<long long>(pause[i]), obs, own, obs - own, ask,
                    i < pb.gapAround.size() ? pb.gapAround[i] : 0.0, pb.onsets[i].late ? "late" : "");
    }
}

void runCondition(const char *name, bool loaded, Rig &rig, const Tune &tune)
{
    std::optional<BusyProcess> busy;
    if (loaded) {
        busy.emplace();
        QTest::qWait(500);
    }
    const char *goal = loaded ? "p99 <= 2 ms under load" : "p99 <= 1 ms idle";
    std::printf("\n== %s: %zu presses; machine: load average %.2f on %ld cores, CPU pressure %.1f %% (some, 10 s); "
                "UI thread %s ==\n",
                name, tune.keys.size(), loadAverage(), sysconf(_SC_NPROCESSORS_ONLN), cpuPressure(),
                schedulingPolicy());

    const double steal0 = stealMs();
    const Recording rec = record(rig, tune);
    const std::size_t n = tune.keys.size();
    if (std::size_t(rec.lines.size()) != n || rec.onsets.size() != n) {
        std::printf("  recording went wrong: %lld lines, %zu onsets for %zu presses\n",
                    static_cast<long long>(rec.lines.size()), rec.onsets.size(), n);
        return;
    }
    std::vector<std::int64_t> pause;
    int wrongCodes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pause.push_back(sev::readIntStrict(QStringView(rec.lines[qsizetype(i)]).mid(3)));
        wrongCodes += lineCode(rec.lines[qsizetype(i)]) != Keys[tune.keys[i]].code;
    }
    std::printf("recording: %lld lines, first pause %lld, codes not as pressed %d; sender thread %s\n",
                static_cast<long long>(rec.lines.size()), static_cast<long long>(pause[0]), wrongCodes,
                rec.realtimeSender ? "real-time" : "normal priority");
    printRecording(tune, rec, pause, goal);

    const Playback pb = play(rig);
    printPlayback(tune, pause, pb, goal, rig.verbose);

    std::printf("machine: hypervisor steal time %.0f ms over this condition, CPU pressure now %.1f %%\n",
                stealMs() - steal0, cpuPressure());
    std::printf("cpu (%% of one core; goal <= 5 %% while waiting)\n");
    std::printf("  recording, %5.1f s (presses and waits):  process %5.2f %%  UI thread %5.2f %%\n",
                rec.cpuAll.seconds, rec.cpuAll.process, rec.cpuAll.ui);
    std::printf("  waiting only, %4.1f s after the tune:      process %5.2f %%  UI thread %5.2f %%\n",
                rec.cpuIdle.seconds, rec.cpuIdle.process, rec.cpuIdle.ui);
    std::printf("  playback, %5.1f s:                       process %5.2f %%  UI thread %5.2f %%  (measuring "
                "thread's %.2f %% taken out)\n",
                pb.cpu.seconds, pb.cpu.process - pb.cpu.watcher, pb.cpu.ui, pb.cpu.watcher);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir scratch; // never the user's own settings or key file
    // The stream goes to memory where there is such a file system: a write
    // that waits for a disk journal would stall the driver's thread, and
    // that is not the program's timing.
    QTemporaryDir memoryScratch(QStringLiteral("/dev/shm/sevrinto-rhythm-XXXXXX"));
    const QString streamFile = (memoryScratch.isValid() ? memoryScratch : scratch).filePath(QStringLiteral("output.raw"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", streamFile.toUtf8());
    qputenv("HOME", scratch.path().toUtf8());
    QDir(scratch.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", scratch.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (scratch.path() + QStringLiteral("/data")).toUtf8());
    // The journal on the disk, as a user's is (not in memory like the stream).
    qputenv("XDG_STATE_HOME", (scratch.path() + QStringLiteral("/state")).toUtf8());
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool verbose = args.contains(QStringLiteral("-v"));
    // --server pipewire|pulse: through a sound server started here with a
    // null sink (CPU and the output's own log; no stream is searched).
    QString serverName;
    int presses = 40;
    std::vector<bool> journals{true, false};
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--server") && i + 1 < args.size())
            serverName = args[++i];
        else if (args[i] == QStringLiteral("--journal") && i + 1 < args.size())
            journals = {args[++i] == QStringLiteral("on")};
        else if (args[i] != QStringLiteral("-v"))
            presses = std::max(30, args[i].toInt());
    }
    std::optional<sevtest::SoundServer> server;
    sev::AudioOutput::Options outputOptions;
    if (!serverName.isEmpty()) {
        const auto kind = serverName == QStringLiteral("pulse") ? sevtest::SoundServer::Kind::PulseAudio
                                                                : sevtest::SoundServer::Kind::PipeWire;
        server.emplace(kind, scratch.filePath(QStringLiteral("server")));
        if (!server->start()) {
            std::fprintf(stderr, "the sound server could not be started: %s\n", qPrintable(server->problem()));
            return 1;
        }
        server->applyToThisProcess();
        outputOptions.backend = sevtest::SoundServer::name(kind);
    }
    sev::AudioOutput audio(outputOptions);
    if (!audio.isOpen()) {
        std::fprintf(stderr, "the sound output could not be opened\n");
        return 1;
    }
    TimedSink sink(audio);
    const Tune tune = makeTune(presses);
    std::printf("rhythm of recording and playback: %d presses, gaps %.3f..%.3f ms (seed %u), output delay %.1f ms, "
                "buffer %d frames, %s%s\n",
                presses, *std::min_element(tune.gapsMs.begin(), tune.gapsMs.end()),
                *std::max_element(tune.gapsMs.begin(), tune.gapsMs.end()), Seed, ms(audio.outputDelay()),
                sev::AudioOutput::SdlBufferFrames, server ? "through the sound server " : "SDL disk driver writing ",
                server ? qPrintable(serverName) : qPrintable(streamFile));
    for (const bool journal : journals) {
        // A program of its own each way, as a user starts it.
        sev::Program::Options options;
        options.sound = &sink;
        options.keyFilePath = scratch.filePath(QStringLiteral("Tuslar.ini"));
        options.journal = journal;
        sev::Program program(options);
        sev::MainWindow &form = program.form();
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::fprintf(stderr, "warning: the window was not exposed\n");
        form.activateWindow();
        QTest::qWait(600); // the output's frame clock locks onto the driver

        form.ui().autoRecord->click();
        if (!form.ui().autoRecord->isChecked()) {
            std::fprintf(stderr, "the recording box did not get checked\n");
            return 1;
        }
        const QString journalFile = form.work().journal().path();
        if (journal && journalFile.isEmpty()) {
            std::fprintf(stderr, "the journal could not be started in %s\n", qPrintable(sev::journalFolder()));
            return 1;
        }
        std::printf("\n#### recovery journal %s%s\n", journal ? "on: " : "off",
                    journal ? qPrintable(journalFile) : "");
        Rig rig{form, audio, sink, server ? QString() : streamFile, CpuClocks(), verbose};
        runCondition(journal ? "idle, journal on" : "idle, journal off", false, rig, tune);
        runCondition(journal ? "second core busy, journal on" : "second core busy, journal off", true, rig, tune);
        if (journal)
            std::printf("journal: %lld bytes on the disk after both conditions\n",
                        static_cast<long long>(QFileInfo(journalFile).size()));
    }
    return 0;
}
