// Rhythm of recording and playback through the real main window and the real
// output stream.
//
// A fixed pseudo-random tune of key presses (60..1500 ms apart, to the
// microsecond) is sent into the main window with "Otomatik Kayıt Yap"
// checked; the recorded pause counts are compared with the intended gaps.
// Then the list is played and the note onsets are found in the stream that
// SDL's disk driver wrote, by the notes' known waveforms. All of it once on
// an otherwise idle program and once while a second process keeps a core
// busy, with the CPU time the program used while it waited and played.
//
// Usage: sevrinto_rhythm_bench [-v] [presses]   (default 40, at least 30;
//        -v lists every played note)
#include "Measure.h"
#include "StreamOnsets.h"

#include "core/AudioOutput.h"
#include "core/IntText.h"
#include "document/NoteList.h"
#include "ui/Program.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <pthread.h>
#include <random>
#include <utility>
#include <sched.h>

using namespace std::chrono;
using namespace sevbench;

namespace {

constexpr unsigned Seed = 20240611;

// Default note keys and the codes they play.
struct NoteKey { Qt::Key key; const char *text; int code; };
constexpr NoteKey Keys[] = {{Qt::Key_A, "a", 0},  {Qt::Key_S, "s", 1},  {Qt::Key_D, "d", 2},  {Qt::Key_F, "f", 3},
                            {Qt::Key_G, "g", 4},  {Qt::Key_H, "h", 5},  {Qt::Key_J, "j", 6},  {Qt::Key_K, "k", 7},
                            {Qt::Key_L, "l", 8},  {Qt::Key_Q, "q", 10}, {Qt::Key_W, "w", 11}, {Qt::Key_E, "e", 12},
                            {Qt::Key_R, "r", 13}};

struct Tune {
    std::vector<int> keys;          // index into Keys, one per press
    std::vector<double> gapsMs;     // gap before press i+1
};

Tune makeTune(int presses)
{
    // Log-uniform gaps, so short and long ones are both well represented;
    // whole microseconds, as a player's gaps are not whole milliseconds.
    std::mt19937 rng(Seed);
    std::uniform_real_distribution<double> logGap(std::log(60.0), std::log(1500.0));
    std::uniform_int_distribution<int> key(0, int(std::size(Keys)) - 1);
    Tune t;
    for (int i = 0; i < presses; ++i) {
        int k = key(rng);
        while (i > 0 && k == t.keys.back())
            k = key(rng);
        t.keys.push_back(k);
        if (i + 1 < presses)
            t.gapsMs.push_back(std::round(std::exp(logGap(rng)) * 1000.0) / 1000.0);
    }
    return t;
}

// Between the window and the output: notes when each sound was asked for.
class TimedSink final : public sev::SoundSink {
public:
    struct Ask { TimePoint cause, at; };
    explicit TimedSink(sev::AudioOutput &out) : m_out(out) {}
    void playNoteSound(int code, TimePoint cause) override
    {
        m_asks.push_back({cause, SteadyClock::now()});
        m_out.playNoteSound(code, cause);
    }
    std::vector<Ask> take() { return std::exchange(m_asks, {}); }
private:
    sev::AudioOutput &m_out;
    std::vector<Ask> m_asks;
};

// What every run works on.
struct Rig {
    sev::TForm1 &form;
    sev::AudioOutput &audio;
    TimedSink &sink;
    QString streamFile;
    CpuClocks cpu;
    bool verbose = false;
};

struct Recording {
    std::vector<TimePoint> sent;           // when each key press was posted
    std::vector<sev::OnsetRecord> onsets;  // the output's log: cause times of the presses
    std::vector<TimedSink::Ask> asks;      // when the window asked for each sound
    QList<QString> lines;
    CpuShare cpuAll{}, cpuIdle{};
    bool realtimeSender = false;
};

// Posts the tune's key events from a helper thread at their times (the
// recorder's wait loop handles them as they come), then clicks the status
// button, which stops the recording.
Recording record(Rig &rig, const Tune &tune)
{
    sev::TForm1 &form = rig.form;
    const CpuClocks &cpu = rig.cpu;
    form.notes().clear();
    form.recountLabel();
    rig.audio.takeOnsets();
    rig.sink.take();
    const int n = int(tune.keys.size());
    // The events are made here: a key event's first construction sets up
    // the keyboard device, which belongs to the UI thread.
    struct Ev { TimePoint at; int press; QKeyEvent *event; };
    std::vector<Ev> evs;
    auto keyEvent = [&](int i, QEvent::Type type) {
        const NoteKey &k = Keys[tune.keys[std::size_t(i)]];
        return new QKeyEvent(type, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
    };
    TimePoint t = SteadyClock::now() + milliseconds(300);
    for (int i = 0; i < n; ++i) {
        evs.push_back({t, i, keyEvent(i, QEvent::KeyPress)});
        const double held = i + 1 < n ? std::min(40.0, tune.gapsMs[std::size_t(i)] / 2) : 40.0;
        evs.push_back({t + fromMs(held), i, keyEvent(i, QEvent::KeyRelease)});
        if (i + 1 < n)
            t += fromMs(tune.gapsMs[std::size_t(i)]);
    }
    std::stable_sort(evs.begin(), evs.end(), [](const Ev &a, const Ev &b) { return a.at < b.at; });
    const TimePoint last = t;

    Recording r;
    r.sent.resize(std::size_t(n));
    CpuSnap first, idleFrom, idleTo;
    QEventLoop loop;
    std::thread poster([&] {
        r.realtimeSender = makeRealtime();
        for (const Ev &e : evs) {
            sleepUntil(e.at);
            if (e.event->type() == QEvent::KeyRelease) {
                QCoreApplication::postEvent(&form, e.event);
                continue;
            }
            r.sent[std::size_t(e.press)] = SteadyClock::now();
            QCoreApplication::postEvent(&form, e.event);
            if (e.press == 0)
                first = cpu.snap();
        }
        // A stretch of pure waiting after the tune.
        sleepUntil(last + milliseconds(200));
        idleFrom = cpu.snap();
        sleepUntil(last + milliseconds(3200));
        idleTo = cpu.snap();
        QMetaObject::invokeMethod(form.DURUMM, "click", Qt::QueuedConnection);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    poster.join();
    r.cpuAll = cpuShare(first, idleTo);
    r.cpuIdle = cpuShare(idleFrom, idleTo);
    r.onsets = rig.audio.takeOnsets();
    r.asks = rig.sink.take();
    r.lines = form.notes().noteLines();
    return r;
}

struct Playback {
    std::vector<FoundOnset> found;        // file frames of the notes in the stream
    std::vector<sev::OnsetRecord> onsets; // the output's own log
    std::vector<TimedSink::Ask> asks;     // deadline and the time the player asked for the note
    std::vector<double> timeline;         // onset times on the output's time line (s)
    double framesPerSecond = 0.0;
    int driverGaps = 0;                   // buffers more than 5 ms after the previous one
    double longestGap = 0.0;
    bool realtimeWatcher = false;
    std::int64_t fileOffset = 0;          // file frame - output frame
    CpuShare cpu{};
};

int lineCode(const QString &line) { return sev::readIntStrict(QStringView(line).left(2)); }

Playback play(Rig &rig)
{
    sev::TForm1 &form = rig.form;
    sev::AudioOutput &audio = rig.audio;
    Playback p;
    audio.takeOnsets();
    rig.sink.take();
    const std::int64_t before = audio.framesRendered();
    FrameWatcher watcher(audio, true);
    CpuClocks cpu = rig.cpu;
    cpu.setWatcher(watcher.cpuClock());
    const CpuSnap a = cpu.snap();
    form.PLAY_Click(); // returns when the list has been played
    const CpuSnap b = cpu.snap();
    p.cpu = cpuShare(a, b);
    QTest::qWait(400); // the last notes reach the file (the driver writes through a stdio buffer)
    watcher.stop();
    p.framesPerSecond = watcher.framesPerSecond();
    p.driverGaps = watcher.gapsOver(5.0);
    p.longestGap = watcher.longestGap();
    p.realtimeWatcher = watcher.isRealtime();
    p.onsets = audio.takeOnsets();
    p.asks = rig.sink.take();

    const Stream stream = Stream::read(rig.streamFile, before - 48000, audio.framesRendered() + 48000);
    const QList<QString> lines = form.notes().noteLines();
    std::int64_t prev = -1;
    for (const QString &line : lines) {
        const int code = lineCode(line);
        const FoundOnset o = prev < 0 ? findNote(stream, code, before - 4800, before + 96000)
                                      : findNote(stream, code, prev + 48 * 40, prev + 48 * 1700);
        p.found.push_back(o);
        if (o.frame >= 0)
            prev = o.frame;
    }
    // The file holds some silence written before the output was started, so
    // its frames are the output's frames plus a constant.
    std::vector<std::int64_t> diffs;
    for (std::size_t i = 0; i < std::min(p.found.size(), p.onsets.size()); ++i)
        if (p.found[i].frame >= 0)
            diffs.push_back(p.found[i].frame - p.onsets[i].frame);
    if (!diffs.empty()) {
        std::nth_element(diffs.begin(), diffs.begin() + std::ptrdiff_t(diffs.size() / 2), diffs.end());
        p.fileOffset = diffs[diffs.size() / 2];
    }
    for (const FoundOnset &o : p.found)
        p.timeline.push_back(o.frame >= 0 ? watcher.timeOfFrame(o.frame - p.fileOffset) : std::nan(""));
    return p;
}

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
        lateBy.push_back(ms(o.onset - (o.cause + sev::AudioOutput::Delay)));
        lateAskedInTime += i < pb.asks.size() && ms(pb.asks[i].at - pb.asks[i].cause) < 0.5;
    }
    std::vector<double> lineVsIntended, lineVsPause, ownVsPause, nominalVsIntended;
    for (std::size_t i = 1; i < pb.found.size() && i < n; ++i) {
        if (pb.found[i].frame < 0 || pb.found[i - 1].frame < 0)
            continue;
        const double onLine = 1000.0 * (pb.timeline[i] - pb.timeline[i - 1]);
        const double nominal = double(pb.found[i].frame - pb.found[i - 1].frame) * 1000.0 / sev::AudioOutput::Rate;
        lineVsIntended.push_back(onLine - tune.gapsMs[i - 1]);
        lineVsPause.push_back(onLine - double(pause[i]));
        nominalVsIntended.push_back(nominal - tune.gapsMs[i - 1]);
        if (i < pb.onsets.size())
            ownVsPause.push_back(ms(pb.onsets[i].onset - pb.onsets[i - 1].onset) - double(pause[i]));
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
    printRow("onset interval read at 48 kHz - intended gap", nominalVsIntended);
    if (!verbose)
        return;
    std::printf("  %3s %4s %10s %7s %10s %10s %10s %8s %5s\n", "#", "code", "intended", "pause", "observed",
                "own clock", "obs-own", "asked", "late");
    for (std::size_t i = 0; i < pb.found.size() && i < pb.onsets.size(); ++i) {
        const double obs = i ? 1000.0 * (pb.timeline[i] - pb.timeline[i - 1]) : 0.0;
        const double own = i ? ms(pb.onsets[i].onset - pb.onsets[i - 1].onset) : 0.0;
        const double ask = i < pb.asks.size() ? ms(pb.asks[i].at - pb.asks[i].cause) : std::nan("");
        std::printf("  %3zu %4d %10.3f %7lld %10.3f %10.3f %+10.3f %8.3f %5s\n", i, pb.onsets[i].code,
                    i ? tune.gapsMs[i - 1] : 0.0, static_cast<long long>(pause[i]), obs, own, obs - own, ask,
                    pb.onsets[i].late ? "late" : "");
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
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool verbose = args.contains(QStringLiteral("-v"));
    int presses = 40;
    for (const QString &a : args)
        if (a != QStringLiteral("-v"))
            presses = std::max(30, a.toInt());

    sev::AudioOutput audio;
    if (!audio.isOpen()) {
        std::fprintf(stderr, "SDL's disk audio driver could not be opened\n");
        return 1;
    }
    sev::Program::Options options;
    TimedSink sink(audio);
    options.sound = &sink;
    options.keyFilePath = scratch.filePath(QStringLiteral("Tuslar.ini"));
    sev::Program program(options);
    sev::TForm1 &form = program.form();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "warning: the window was not exposed\n");
    form.activateWindow();
    QTest::qWait(600); // the output's frame clock locks onto the driver

    form.oto_kayit->click();
    if (!form.oto_kayit->isChecked()) {
        std::fprintf(stderr, "the recording box did not get checked\n");
        return 1;
    }
    Rig rig{form, audio, sink, streamFile, CpuClocks(), verbose};
    const Tune tune = makeTune(presses);
    std::printf("rhythm of recording and playback: %d presses, gaps %.3f..%.3f ms (seed %u), output delay %.1f ms, "
                "buffer %d frames, SDL disk driver writing %s\n",
                presses, *std::min_element(tune.gapsMs.begin(), tune.gapsMs.end()),
                *std::max_element(tune.gapsMs.begin(), tune.gapsMs.end()), Seed, ms(audio.outputDelay()),
                sev::AudioOutput::BufferFrames, qPrintable(streamFile));
    runCondition("idle", false, rig, tune);
    runCondition("second core busy", true, rig, tune);
    return 0;
}
