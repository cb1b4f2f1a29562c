// The real SDL output. SDL's `disk` driver writes the mixed stream to a file
// in real time (it sleeps one buffer per callback), so the tests read what
// would have gone to the speakers, and when it was produced.
#include "audio/AudioOutput.h"
#include "audio/SoundBank.h"
#include "audio/TunedSounds.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

using namespace sev;
using namespace std::chrono;

namespace {

constexpr int Buffer = AudioOutput::SdlBufferFrames;
constexpr int Fade = MixEngine::FadeFrames;

// Points SDL at a driver (and the disk driver at a file) for one test.
class DriverEnv {
public:
    DriverEnv(const QByteArray &driver, const QString &file = QString())
        : m_driver(qgetenv("SDL_AUDIODRIVER")), m_file(qgetenv("SDL_DISKAUDIOFILE"))
    {
        qputenv("SDL_AUDIODRIVER", driver);
        if (!file.isEmpty())
            qputenv("SDL_DISKAUDIOFILE", file.toLocal8Bit());
    }
    ~DriverEnv()
    {
        qputenv("SDL_AUDIODRIVER", m_driver);
        qputenv("SDL_DISKAUDIOFILE", m_file);
    }
private:
    QByteArray m_driver, m_file;
};

void waitForFrames(const AudioOutput &out, std::int64_t frames)
{
    const auto deadline = steady_clock::now() + seconds(5);
    while (out.framesRendered() < frames && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1));
}

// Plays a code now and returns once the output has produced `framesAfter`
// frames past its onset (waiting on frames, not wall time, keeps the test
// steady when the machine is busy and the driver falls behind).
OnsetRecord playAndWait(AudioOutput &out, int code, std::int64_t framesAfter)
{
    out.playNoteSound(code, steady_clock::now());
    const auto deadline = steady_clock::now() + seconds(5);
    std::vector<OnsetRecord> o;
    while (o.empty() && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(1));
        o = out.takeOnsets();
    }
    if (o.size() != 1)
        return OnsetRecord{{}, code, {}, -1, false};
    waitForFrames(out, o[0].frame + framesAfter);
    return o[0];
}

// The file as interleaved stereo samples.
std::vector<std::int16_t> readStream(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    std::vector<std::int16_t> s(std::size_t(b.size() / 4) * 2);
    std::memcpy(s.data(), b.constData(), s.size() * 2);
    return s;
}

std::int64_t firstNonZero(const std::vector<std::int16_t> &s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0)
            return std::int64_t(i / 2);
    return -1;
}

// Where the callback's frame 0 sits in the file: the driver writes silent
// buffers of its own while the device is still paused after opening.
std::int64_t fileOffset(const std::vector<std::int16_t> &stream, const OnsetRecord &firstFromSilence)
{
    return firstNonZero(stream) - firstNonZero(SoundBank::instance().frames(firstFromSilence.code)) -
           firstFromSilence.frame;
}

double toMs(Duration d) { return duration<double, std::milli>(d).count(); }

} // namespace

TEST(AudioOutput, DiskStreamCarriesNotesTheirCutsAndTheAlert)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.raw"));
    DriverEnv env("disk", path);
    const SoundBank &bank = SoundBank::instance();
    const auto &la = bank.frames(5), &fa = bank.frames(3), &alert = bank.alertFrames();
    const std::int64_t alertFrames = std::int64_t(alert.size() / 2);
    std::vector<OnsetRecord> onsets;
    {
        AudioOutput out;
        ASSERT_TRUE(out.isOpen());
        waitForFrames(out, 4800);
        onsets.push_back(playAndWait(out, 5, 48000 * 150 / 1000));
        onsets.push_back(playAndWait(out, 3, 48000 * 100 / 1000));
        onsets.push_back(playAndWait(out, -1, alertFrames + 4800));
        onsets.push_back(playAndWait(out, 14, alertFrames + 4800));
    }
    const std::vector<std::int16_t> s = readStream(path);
    for (const OnsetRecord &o : onsets)
        ASSERT_GE(o.frame, 0) << "code " << o.code << " never started";
    const std::int64_t k = fileOffset(s, onsets[0]);
    ASSERT_GE(k, 0);
    EXPECT_EQ(k % Buffer, 0);
    auto at = [&](std::int64_t frame, int ch = 0) { return s[std::size_t(2 * (frame + k) + ch)]; };
    auto expectSound = [&](const std::vector<std::int16_t> &snd, std::int64_t from, std::int64_t skip, std::int64_t until) {
        for (std::int64_t i = skip; i < std::min<std::int64_t>(until - from, std::int64_t(snd.size() / 2)); ++i) {
            ASSERT_EQ(at(from + i), snd[std::size_t(2 * i)]) << "frame " << i;
            ASSERT_EQ(at(from + i, 1), snd[std::size_t(2 * i + 1)]) << "frame " << i;
        }
    };

    // The first note from silence, whole until the second note comes.
    const std::int64_t f0 = onsets[0].frame, f1 = onsets[1].frame, f2 = onsets[2].frame, f3 = onsets[3].frame;
    ASSERT_GT(std::int64_t(s.size() / 2), f3 + k + alertFrames);
    EXPECT_EQ(at(f0 - 1), 0);
    expectSound(la, f0, 0, f1);

    // The second note cuts the first: a fade with no jump, gone after 3 ms.
    double slopeBefore = 0.0, cutSlope = 0.0;
    for (std::int64_t f = f1 - 240; f < f1; ++f)
        slopeBefore = std::max(slopeBefore, double(std::abs(at(f + 1) - at(f))));
    auto residual = [&](std::int64_t f) { return at(f) - (f >= f1 ? fa[std::size_t(2 * (f - f1))] : 0); };
    for (std::int64_t f = f1 - 1; f < f1 + Fade + 5; ++f)
        cutSlope = std::max(cutSlope, double(std::abs(residual(f + 1) - residual(f))));
    EXPECT_LE(cutSlope, 1.5 * slopeBefore + 2.0);
    expectSound(fa, f1, Fade, f2);

    // A code without a note plays the alert, cutting the note like a note;
    // another one later plays it again from silence; then silence.
    EXPECT_EQ(onsets[2].code, -1);
    EXPECT_EQ(onsets[3].code, 14);
    expectSound(alert, f2, Fade, f3);
    const std::int64_t alertEnd = f2 + std::int64_t(alert.size() / 2);
    ASSERT_LT(alertEnd, f3);
    for (std::int64_t f = alertEnd; f < f3; ++f)
        ASSERT_EQ(at(f), 0);
    expectSound(alert, f3, 0, f3 + std::int64_t(alert.size() / 2));
    for (std::int64_t f = f3 + std::int64_t(alert.size() / 2); f < std::int64_t(s.size() / 2) - k; ++f)
        ASSERT_EQ(at(f), 0);
}

// A device on the steady clock that runs dry when the test says so, to
// follow what the output does about it.
struct DeviceScript {
    std::atomic<int> dryAtStart{0}; // underruns as the stream starts
    std::atomic<int> dryNow{0};     // underruns at the next buffer
    std::atomic<int> grown{0};
    std::atomic<std::int64_t> lateNs{0}; // how much later than usual each buffer is heard
};

class ScriptedDevice final : public AudioBackend {
public:
    explicit ScriptedDevice(DeviceScript &script) : m_script(script) {}
    ~ScriptedDevice() override { close(); }
    const char *name() const override { return "scripted"; }
    int bufferFrames() const override { return m_frames.load(); }
    bool open(MixEngine &engine, const BackendConfig &) override
    {
        m_engine = &engine;
        m_run.store(true);
        m_thread = std::thread([this] { play(); });
        return true;
    }
    bool grow() override
    {
        m_frames.store(m_frames.load() * 2);
        m_script.grown.fetch_add(1);
        return true;
    }
    void close() override
    {
        m_run.store(false);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // The device keeps its own time: each buffer is asked for exactly one
    // buffer after the last, whenever this thread gets to run, so that what
    // the output measures is the script and not this machine's scheduling.
    void play()
    {
        std::vector<std::int16_t> buffer(4096 * MixEngine::Channels);
        for (int i = m_script.dryAtStart.load(); i > 0; --i)
            m_meter.underrun();
        SteadyClock::time_point at = SteadyClock::now();
        while (m_run.load()) {
            const int frames = m_frames.load();
            const nanoseconds length(std::int64_t(frames) * 1'000'000'000 / MixEngine::Rate);
            const nanoseconds lead = length + nanoseconds(m_script.lateNs.load());
            const std::int64_t now = duration_cast<nanoseconds>(at.time_since_epoch()).count();
            m_meter.buffer(now, now + lead.count());
            m_engine->render(buffer.data(), frames, TimePoint(duration_cast<Duration>(nanoseconds(now) + lead)));
            if (m_script.dryNow.exchange(0) > 0)
                m_meter.underrun();
            at += duration_cast<SteadyClock::duration>(length);
            std::this_thread::sleep_until(at);
        }
    }

    DeviceScript &m_script;
    MixEngine *m_engine = nullptr;
    std::atomic<int> m_frames{256};
    std::atomic<bool> m_run{false};
    std::thread m_thread;
};

AudioOutput::Options scriptedOptions(DeviceScript &script)
{
    AudioOutput::Options o;
    o.backend = "scripted";
    o.makeBackend = [&script](const std::string &) { return std::make_unique<ScriptedDevice>(script); };
    return o;
}

bool waitFor(const std::function<bool()> &done, milliseconds timeout)
{
    const auto until = steady_clock::now() + timeout;
    while (!done()) {
        if (steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

// The buffer grows once after an underrun while playing, and a second
// underrun does not grow it again; a server running a new stream dry as it
// starts it (before anything plays) is no reason to grow at all.
TEST(AudioOutput, GrowsTheBufferOnceForUnderrunsWhilePlaying)
{
    {
        DeviceScript script;
        script.dryAtStart = 2;
        AudioOutput out(scriptedOptions(script));
        ASSERT_TRUE(out.isOpen());
        const Duration delay = out.outputDelay();
        std::this_thread::sleep_for(milliseconds(600));
        EXPECT_EQ(out.underruns(), 2);
        EXPECT_EQ(script.grown.load(), 0);
        EXPECT_EQ(out.bufferFrames(), 256);
        EXPECT_EQ(out.outputDelay(), delay);
    }
    {
        DeviceScript script;
        AudioOutput out(scriptedOptions(script));
        ASSERT_TRUE(out.isOpen());
        const Duration delay = out.outputDelay();
        script.dryNow = 1;
        ASSERT_TRUE(waitFor([&] { return script.grown.load() == 1; }, milliseconds(2000)));
        EXPECT_EQ(out.bufferFrames(), 512);
        // Measured again on the larger buffer: the delay grows with it.
        ASSERT_TRUE(waitFor([&] { return out.outputDelay() > delay; }, milliseconds(2000)));
        script.dryNow = 1;
        ASSERT_TRUE(waitFor([&] { return out.underruns() == 2; }, milliseconds(2000)));
        std::this_thread::sleep_for(milliseconds(500));
        EXPECT_EQ(script.grown.load(), 1);
        EXPECT_EQ(out.bufferFrames(), 512);
    }
}

// Buffers that keep coming later than the delay allows (a server running
// its graph in longer cycles) make the delay grow to cover them, once for a
// stream. Short stretches of lateness (a machine whose cores stop now and
// then) leave it where it is, and so does lateness after it has grown.
TEST(AudioOutput, DelayGrowsOnceForBuffersThatKeepComingLate)
{
    DeviceScript script;
    AudioOutput out(scriptedOptions(script));
    ASSERT_TRUE(out.isOpen());
    const Duration calibrated = out.outputDelay();
    const auto lateFor = [&script](milliseconds late, milliseconds stretch) {
        script.lateNs = nanoseconds(late).count();
        std::this_thread::sleep_for(stretch);
        script.lateNs = 0;
        std::this_thread::sleep_for(milliseconds(300));
    };
    for (int i = 0; i < 4; ++i)
        lateFor(milliseconds(20), milliseconds(200));
    EXPECT_EQ(out.outputDelay(), calibrated);

    lateFor(milliseconds(8), milliseconds(1200));
    const Duration grown = out.outputDelay();
    EXPECT_GE(grown, calibrated + milliseconds(4));
    EXPECT_LE(grown, calibrated + milliseconds(12));

    lateFor(milliseconds(20), milliseconds(1200));
    EXPECT_EQ(out.outputDelay(), grown);
    EXPECT_EQ(script.grown.load(), 0) << "late buffers are not underruns";
}

TEST(AudioOutput, NoDeviceMeansSilenceWithoutComplaint)
{
    QTemporaryDir dir;
    struct Case { const char *what; QByteArray driver; QString file; };
    const Case cases[] = {
        {"unknown driver", "no-such-driver", QString()},
        {"device cannot be opened", "disk", dir.filePath(QStringLiteral("missing/folder/stream.raw"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DriverEnv env(c.driver, c.file);
        AudioOutput out;
        EXPECT_FALSE(out.isOpen());
        out.playNoteSound(0, steady_clock::now());
        out.playNoteSound(-1, steady_clock::now());
        std::this_thread::sleep_for(milliseconds(20));
        EXPECT_TRUE(out.takeOnsets().empty());
        EXPECT_EQ(out.framesRendered(), 0);
    }
    // And a working driver afterwards still opens.
    DriverEnv env("dummy");
    AudioOutput out;
    EXPECT_TRUE(out.isOpen());
    waitForFrames(out, 960);
    out.playNoteSound(1, steady_clock::now());
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_EQ(out.takeOnsets().size(), 1u);
}

TEST(AudioOutput, OnsetsLandAtCausePlusTheDelay)
{
    // When each buffer was produced is watched from outside (the disk driver
    // writes it right after the callback; the file itself grows in stdio-sized
    // steps, too coarse to time); a frame's output time is its buffer's time
    // plus its place in the buffer, independent of the output's own clock
    // estimate.
    QTemporaryDir dir;
    DriverEnv env("disk", dir.filePath(QStringLiteral("stream.raw")));
    struct Tick { TimePoint t; std::int64_t frames; };
    std::vector<Tick> ticks;
    ticks.reserve(400000);
    std::atomic<bool> stop{false};
    std::vector<OnsetRecord> onsets;
    {
        AudioOutput out;
        ASSERT_TRUE(out.isOpen());
        std::thread watcher([&] {
            std::int64_t last = 0;
            while (!stop.load()) {
                const std::int64_t n = out.framesRendered();
                const TimePoint t = steady_clock::now();
                if (n != last && ticks.size() < ticks.capacity()) {
                    ticks.push_back({t, n});
                    last = n;
                }
                std::this_thread::sleep_for(microseconds(20));
            }
        });
        waitForFrames(out, 48000 / 2); // let the clock estimate settle
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> gapUs(8000, 25000);
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(microseconds(gapUs(rng)));
            out.playNoteSound(i % 14, steady_clock::now());
        }
        std::this_thread::sleep_for(milliseconds(50));
        onsets = out.takeOnsets();
        stop = true;
        watcher.join();
    }
    ASSERT_EQ(onsets.size(), 40u);

    // The driver's own clock, as seen from the callback times: the rate over
    // the whole run, the phase as the median around each onset, so that the
    // scheduling jitter of single callbacks (large on a busy machine) averages out.
    ASSERT_GT(ticks.size(), 200u);
    auto sec = [&](TimePoint t) { return duration<double>(t - ticks.front().t).count(); };
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Tick &t : ticks) {
        const double x = double(t.frames), y = sec(t.t);
        sx += x; sy += y; sxx += x * x; sxy += x * y;
    }
    const double n = double(ticks.size());
    const double secondsPerFrame = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    auto frameTime = [&](std::int64_t frame) {
        std::vector<double> phase;
        for (const Tick &t : ticks)
            if (std::llabs(t.frames - frame) < 48000 / 10) // 100 ms either side
                phase.push_back(sec(t.t) - double(t.frames - Buffer - frame) * secondsPerFrame);
        std::nth_element(phase.begin(), phase.begin() + std::ptrdiff_t(phase.size() / 2), phase.end());
        return phase[phase.size() / 2];
    };

    std::vector<double> latency, estimateError;
    int late = 0;
    for (const OnsetRecord &o : onsets) {
        latency.push_back(1000.0 * (frameTime(o.frame) - sec(o.cause)));
        estimateError.push_back(std::fabs(toMs(o.onset - o.cause) - toMs(AudioOutput::SdlDelay)));
        late += o.late;
    }
    std::sort(estimateError.begin(), estimateError.end());
    EXPECT_LT(estimateError[estimateError.size() - 1 - std::size_t(late)], 0.05)
        << "an onset in time was not placed at cause + delay by the output's own clock";

    std::sort(latency.begin(), latency.end());
    const double p10 = latency[4], median = latency[20], p90 = latency[35];
    std::cout << "cause to output, ms: min " << latency.front() << " p10 " << p10 << " median " << median
              << " p90 " << p90 << " max " << latency.back() << "; late " << late << "\n";

    // The disk driver has no buffer: a callback that the scheduler holds back
    // delays its frames by as much. On a machine too busy to keep a 2 ms sleep
    // steady the driver cannot serve as a clock, and the timing says nothing.
    std::vector<double> intervals;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        if (ticks[i].frames - ticks[i - 1].frames == Buffer)
            intervals.push_back(toMs(ticks[i].t - ticks[i - 1].t));
    std::sort(intervals.begin(), intervals.end());
    const double driverNoise = intervals[intervals.size() * 99 / 100] - intervals[intervals.size() / 100];
    if (driverNoise > 0.6)
        GTEST_SKIP() << "callback intervals vary by " << driverNoise << " ms (p1..p99): machine too busy to time";

    const double delay = toMs(AudioOutput::SdlDelay);
    EXPECT_GT(median, delay - 0.5);
    EXPECT_LT(median, delay + 1.0);
    EXPECT_LT(p90 - p10, 1.0); // placing at the next buffer instead would spread them over 2 ms
    EXPECT_LE(late, 4);
}

// Live playing takes the tuning: once its sounds are in, a note plays the
// tuned samples sample for sample, and a tuning asked for after another
// (before the first was ready or not) is the one that stays.
TEST(AudioOutput, NotesPlayAtTheTuningAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.raw"));
    DriverEnv env("disk", path);
    const SoundBank &bank = SoundBank::instance();
    const auto ussak = TunedSounds::make(bank, ussakTuning());
    Tuning low = ussakTuning();
    low.ahenk = -200.0;
    const auto lowSounds = TunedSounds::make(bank, low);
    std::vector<OnsetRecord> onsets;
    {
        AudioOutput out;
        ASSERT_TRUE(out.isOpen());
        EXPECT_EQ(out.soundingTuning(), Tuning{});
        out.setTuning(ussakTuning());
        ASSERT_TRUE(out.waitUntilTuned(seconds(10)));
        EXPECT_EQ(out.soundingTuning(), ussakTuning());
        waitForFrames(out, 4800);
        onsets.push_back(playAndWait(out, 6, std::int64_t(ussak->frames(6).size() / 2) + 4800));
        Tuning passing = ussakTuning();
        passing.ahenk = 300.0;
        out.setTuning(passing);
        out.setTuning(low);
        ASSERT_TRUE(out.waitUntilTuned(seconds(10)));
        EXPECT_EQ(out.soundingTuning(), low);
        onsets.push_back(playAndWait(out, 5, 4800));
    }
    const std::vector<std::int16_t> s = readStream(path);
    ASSERT_EQ(onsets.size(), 2u);
    ASSERT_GE(onsets[1].frame, 0);
    const std::vector<std::int16_t> &si = ussak->frames(6);
    const std::int64_t k = firstNonZero(s) - firstNonZero(si) - onsets[0].frame;
    ASSERT_GE(k, 0);
    const auto expectSound = [&](const std::vector<std::int16_t> &snd, std::int64_t from, std::int64_t frames) {
        for (std::int64_t i = 0; i < frames; ++i)
            ASSERT_EQ(s[std::size_t(2 * (from + k + i))], snd[std::size_t(2 * i)]) << "frame " << i;
    };
    expectSound(si, onsets[0].frame, std::int64_t(si.size() / 2));
    EXPECT_NE(si, bank.frames(6));
    expectSound(lowSounds->frames(5), onsets[1].frame, 4800);
}
