// The mixing engine, driven with made-up device times: where onsets
// land, how a new note cuts the old one, and the alert for codes without a note.
#include "audio/MixEngine.h"
#include "audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace sev;
using namespace std::chrono;

namespace {

constexpr int Buffer = 96;
const Duration Delay = microseconds(3000);

// Runs an engine as a device would: one callback per buffer at `period`,
// each `jitter` late at most; records the whole output stream.
struct Device {
    MixEngine engine{SoundBank::instance(), Delay};
    TimePoint start = TimePoint(seconds(1000));
    duration<double> period = duration<double>(double(Buffer) / MixEngine::Rate);
    std::vector<std::int16_t> stream;
    std::int64_t callbacks = 0;
    std::mt19937 rng{7};
    double jitterUs = 0.0;

    // Ideal (jitter-free) time of callback k, which outputs frames from k * Buffer.
    TimePoint idealTime(std::int64_t k) const
    {
        return start + duration_cast<Duration>(period * double(k));
    }
    TimePoint nextCallbackTime() const { return idealTime(callbacks); }
    void callback()
    {
        std::uniform_real_distribution<double> j(0.0, jitterUs);
        const TimePoint t = idealTime(callbacks) + duration_cast<Duration>(duration<double, std::micro>(j(rng)));
        const std::size_t at = stream.size();
        stream.resize(at + 2 * Buffer);
        engine.render(stream.data() + at, Buffer, t);
        ++callbacks;
    }
    // Runs callbacks up to and including time t.
    void runUntil(TimePoint t)
    {
        while (nextCallbackTime() <= t)
            callback();
    }
    std::int16_t left(std::int64_t frame) const { return stream[std::size_t(2 * frame)]; }
};

double toMs(Duration d) { return duration<double, std::milli>(d).count(); }
Duration fromMs(double ms) { return duration_cast<Duration>(duration<double, std::milli>(ms)); }

std::int64_t framesOf(Duration d) { return std::llround(duration<double>(d).count() * MixEngine::Rate); }

} // namespace

TEST(MixEngine, OnsetLandsAtCausePlusDelayWhateverThePhase)
{
    Device dev;
    dev.runUntil(dev.start + milliseconds(20));
    // Causes at different points of a buffer period (and one just before a callback).
    const std::vector<double> phasesMs = {0.05, 0.5, 1.0, 1.5, 1.99};
    std::vector<OnsetRecord> all;
    for (std::size_t i = 0; i < phasesMs.size(); ++i) {
        const TimePoint cause = dev.start + milliseconds(40 + 30 * int(i)) +
                                fromMs(phasesMs[i]);
        dev.runUntil(cause);
        dev.engine.post(5, cause);
        dev.runUntil(cause + milliseconds(25));
        for (const OnsetRecord &o : dev.engine.takeOnsets())
            all.push_back(o);
    }
    ASSERT_EQ(all.size(), phasesMs.size());
    for (const OnsetRecord &o : all) {
        SCOPED_TRACE(toMs(o.cause - dev.start));
        EXPECT_FALSE(o.late);
        EXPECT_EQ(o.code, 5);
        EXPECT_EQ(o.frame, framesOf(o.cause + Delay - dev.start));
        EXPECT_NEAR(toMs(o.onset - o.cause), 3.0, 0.011);
    }
    // The stream holds the sound from that frame on (the first one came out of silence).
    const auto &note = SoundBank::instance().frames(5);
    const std::int64_t f = all.front().frame;
    EXPECT_EQ(dev.left(f - 1), 0);
    for (std::int64_t i = 0; i < 480; ++i)
        ASSERT_EQ(dev.left(f + i), note[std::size_t(2 * i)]) << i;
}

TEST(MixEngine, LateAndFutureCauses)
{
    Device dev;
    dev.runUntil(dev.start + milliseconds(50));
    // A cause long past starts at the next buffer and says so.
    dev.engine.post(2, dev.start + milliseconds(10));
    const std::int64_t nextBuffer = dev.callbacks * Buffer;
    dev.callback();
    // A cause ahead of time (a player's deadline) waits for its moment.
    const TimePoint future = dev.start + milliseconds(100);
    dev.engine.post(4, future);
    dev.runUntil(future + milliseconds(10));
    const auto onsets = dev.engine.takeOnsets();
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_TRUE(onsets[0].late);
    EXPECT_EQ(onsets[0].frame, nextBuffer);
    EXPECT_FALSE(onsets[1].late);
    EXPECT_EQ(onsets[1].frame, framesOf(future + Delay - dev.start));
}

TEST(MixEngine, AWithdrawnNoteDoesNotStartAndOnlyThatNoteIsWithdrawn)
{
    Device dev;
    dev.runUntil(dev.start + milliseconds(20));
    // Two notes handed over ahead of time, one of them twice at different
    // times; playback stops before the second is due.
    const TimePoint first = dev.start + milliseconds(40), second = dev.start + milliseconds(60);
    dev.engine.post(4, first);
    dev.engine.post(7, second);
    dev.engine.post(7, second + milliseconds(30));
    dev.engine.withdraw(7, second);
    dev.engine.withdraw(9, first); // never posted: nothing happens
    dev.runUntil(dev.start + milliseconds(120));
    const auto onsets = dev.engine.takeOnsets();
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[0].code, 4);
    EXPECT_EQ(onsets[0].frame, framesOf(first + Delay - dev.start));
    EXPECT_EQ(onsets[1].code, 7);
    EXPECT_EQ(onsets[1].frame, framesOf(second + milliseconds(30) + Delay - dev.start));
    // Between the first note and the third the first one rings on: nothing cut it.
    EXPECT_NE(dev.left(framesOf(second + Delay - dev.start) + 100), 0);
}

TEST(MixEngine, NewNoteCutsTheOldOneWithAShortFade)
{
    Device dev;
    dev.runUntil(dev.start + milliseconds(10));
    dev.engine.post(12, dev.start + milliseconds(10));
    const TimePoint second = dev.start + milliseconds(110) + microseconds(700);
    dev.runUntil(second);
    dev.engine.post(3, second);
    dev.runUntil(second + milliseconds(50));
    const auto onsets = dev.engine.takeOnsets();
    ASSERT_EQ(onsets.size(), 2u);
    const auto &oldNote = SoundBank::instance().frames(12);
    const auto &newNote = SoundBank::instance().frames(3);
    const std::int64_t f1 = onsets[0].frame, f2 = onsets[1].frame;

    // What is left once the new note is taken out: the old note, fading.
    auto residual = [&](std::int64_t f) {
        return dev.left(f) - (f >= f2 ? newNote[std::size_t(2 * (f - f2))] : 0);
    };
    double oldSlope = 0.0, oldLevel = 0.0;
    for (std::int64_t f = f2 - 240; f < f2; ++f) {
        oldSlope = std::max(oldSlope, double(std::abs(oldNote[std::size_t(2 * (f - f1 + 1))] - oldNote[std::size_t(2 * (f - f1))])));
        oldLevel = std::max(oldLevel, double(std::abs(oldNote[std::size_t(2 * (f - f1))])));
    }
    ASSERT_GT(oldLevel, 2000.0) << "the cut should happen while the old note is loud";
    double cutSlope = 0.0;
    for (std::int64_t f = f2 - 1; f < f2 + MixEngine::FadeFrames + 5; ++f)
        cutSlope = std::max(cutSlope, double(std::abs(residual(f + 1) - residual(f))));
    EXPECT_LE(cutSlope, 1.5 * oldSlope + 2.0) << "a click at the cut";
    EXPECT_NE(residual(f2 + MixEngine::FadeFrames / 2), 0); // it does fade, not stop
    for (std::int64_t f = f2 + MixEngine::FadeFrames; f < f2 + 2000; ++f)
        ASSERT_EQ(residual(f), 0) << "old note still heard at " << f - f2;
}

TEST(MixEngine, CodesWithoutANotePlayTheAlert)
{
    const auto &alert = SoundBank::instance().alertFrames();
    for (int code : {-1, 14, 99}) {
        SCOPED_TRACE(code);
        Device dev;
        dev.runUntil(dev.start + milliseconds(10));
        dev.engine.post(code, dev.start + milliseconds(10));
        dev.runUntil(dev.start + milliseconds(300));
        const auto onsets = dev.engine.takeOnsets();
        ASSERT_EQ(onsets.size(), 1u);
        EXPECT_EQ(onsets[0].code, code);
        const std::int64_t f = onsets[0].frame;
        for (std::size_t i = 0; i < alert.size() / 2; ++i)
            ASSERT_EQ(dev.left(f + std::int64_t(i)), alert[2 * i]) << i;
        EXPECT_EQ(dev.left(f + std::int64_t(alert.size() / 2) + 10), 0);
    }
}

TEST(MixEngine, TracksADriftingJitteryDeviceClock)
{
    // Like SDL's disk driver under load: buffers every 2.07 ms, each callback
    // up to 0.3 ms late. After locking, onsets stay at cause + delay in the
    // device's own time, within a fraction of a millisecond.
    Device dev;
    dev.period = duration<double>(0.00207);
    dev.jitterUs = 300.0;
    dev.runUntil(dev.start + milliseconds(1500));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> gap(5.0, 25.0);
    TimePoint cause = dev.start + milliseconds(1500);
    int late = 0;
    double worst = 0.0;
    for (int i = 0; i < 100; ++i) {
        cause += fromMs(gap(rng));
        dev.runUntil(cause);
        dev.engine.post(i % 14, cause);
        dev.runUntil(cause + milliseconds(5));
        const auto onsets = dev.engine.takeOnsets();
        ASSERT_EQ(onsets.size(), 1u);
        late += onsets[0].late;
        // True time of that frame in the simulated device: callback k's ideal time.
        const double k = double(onsets[0].frame) / Buffer;
        const TimePoint truth = dev.start + duration_cast<Duration>(dev.period * k);
        const double latencyMs = toMs(truth - cause);
        worst = std::max(worst, std::fabs(latencyMs - 3.0));
    }
    EXPECT_EQ(late, 0);
    EXPECT_LT(worst, 0.4);
}

TEST(MixEngine, OfflineRenderPlacesNotesOnTheExactTimeLine)
{
    // No device and no thread: frame F is heard at origin + F / Rate, so a
    // note list renders to the same frames whatever the block size.
    auto renderList = [](int block) {
        MixEngine engine{SoundBank::instance(), Duration::zero()};
        const TimePoint origin = TimePoint(seconds(50));
        engine.setOrigin(origin);
        engine.post(4, origin + milliseconds(10));
        engine.post(9, origin + milliseconds(250));
        std::vector<std::int16_t> out(2 * 48000);
        for (int f = 0; f < 48000; f += block)
            engine.render(out.data() + 2 * f, std::min(block, 48000 - f));
        return std::make_pair(out, engine.takeOnsets());
    };
    const auto [a, onsetsA] = renderList(480);
    const auto [b, onsetsB] = renderList(37);
    ASSERT_EQ(onsetsA.size(), 2u);
    EXPECT_EQ(onsetsA[0].frame, 480);
    EXPECT_EQ(onsetsA[1].frame, 12000);
    EXPECT_FALSE(onsetsA[0].late || onsetsA[1].late);
    EXPECT_EQ(a, b);
    const auto &note = SoundBank::instance().frames(9);
    // Once the cut note has faded, the new one alone.
    for (std::size_t i = MixEngine::FadeFrames; i < 2000; ++i)
        ASSERT_EQ(a[2 * 12000 + 2 * i], note[2 * i]) << i;
}

TEST(MixEngine, ANoteAtALowerGainSoundsAtThatFractionItsFadeIncluded)
{
    // Offline: LA at a gain, cut 300 ms later by DO-İ at full level.
    constexpr std::int64_t first = 480, second = 14400; // 10 ms, 300 ms
    auto render = [](float gain) {
        MixEngine engine{SoundBank::instance(), Duration::zero()};
        const TimePoint origin = TimePoint(seconds(50));
        engine.setOrigin(origin);
        engine.post(5, origin + milliseconds(10), gain);
        engine.post(8, origin + milliseconds(300));
        std::vector<std::int16_t> out(2 * 24000);
        for (int f = 0; f < 24000; f += 256)
            engine.render(out.data() + 2 * f, std::min(256, 24000 - f));
        return out;
    };
    const auto &quietNote = SoundBank::instance().frames(5);
    const auto &next = SoundBank::instance().frames(8);
    const std::vector<std::int16_t> full = render(1.0f);
    auto peak = [](const std::vector<std::int16_t> &s, std::int64_t from, std::int64_t to) {
        int p = 0;
        for (std::int64_t i = 2 * from; i < 2 * to; ++i)
            p = std::max(p, std::abs(int(s[std::size_t(i)])));
        return p;
    };
    const int fullPeak = peak(full, first, second);
    ASSERT_GT(fullPeak, 5000);
    for (const float gain : {1.0f, 0.3f, 0.0f}) {
        SCOPED_TRACE(gain);
        const std::vector<std::int16_t> out = render(gain);
        EXPECT_NEAR(peak(out, first, second), gain * fullPeak, 1.0);
        for (std::int64_t i = 0; i < 2 * (second - first); ++i)
            ASSERT_EQ(out[std::size_t(2 * first + i)], std::lround(gain * quietNote[std::size_t(i)])) << i;
        // The cut note fades from its own level; the next note is whole.
        double fade = 0.0, bound = 0.0;
        for (std::int64_t i = 0; i < 2 * MixEngine::FadeFrames; ++i) {
            fade = std::max(fade, double(std::abs(out[std::size_t(2 * second + i)] - next[std::size_t(i)])));
            bound = std::max(bound, gain * std::abs(quietNote[std::size_t(2 * (second - first) + i)]) + 1.0);
        }
        EXPECT_LE(fade, bound);
        if (gain > 0.0f)
            EXPECT_GT(fade, 0.0); // it fades, it does not stop
        for (std::int64_t i = 2 * MixEngine::FadeFrames; i < 2 * 4000; ++i)
            ASSERT_EQ(out[std::size_t(2 * second + i)], next[std::size_t(i)]) << i;
    }
}

TEST(MixEngine, FollowsAServerThatReportsWhenEachBufferIsHeard)
{
    // Like a sound server: buffers of varying size asked for in bursts, each
    // with its own report of when its first frame is heard (true time plus up
    // to 0.5 ms of report noise). Onsets land at cause + delay on the true
    // time line, whatever the burst pattern, given a delay of the lead plus
    // the largest buffer (the longest a request can wait to be mixed).
    const Duration delay = milliseconds(21);
    MixEngine engine{SoundBank::instance(), delay};
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> size(64, 512);
    std::uniform_real_distribution<double> noise(-250.0, 250.0);
    const TimePoint start = TimePoint(seconds(200));
    const double lead = 0.009; // the server's buffer: heard 9 ms after asked
    std::vector<std::int16_t> buf(2 * 512);
    std::int64_t frame = 0;
    auto trueTime = [&](std::int64_t f) { return start + duration_cast<Duration>(duration<double>(double(f) / 48000.0)); };
    // Runs the server until frames asked for reach past time t.
    auto runUntil = [&](TimePoint t) {
        while (trueTime(frame) - duration_cast<Duration>(duration<double>(lead)) <= t) {
            const int n = size(rng);
            engine.render(buf.data(), n, trueTime(frame) + duration_cast<Duration>(duration<double, std::micro>(noise(rng))));
            frame += n;
        }
    };
    runUntil(start + seconds(2));
    std::uniform_real_distribution<double> gap(30.0, 200.0);
    TimePoint cause = start + seconds(2);
    double worst = 0.0;
    int late = 0;
    for (int i = 0; i < 60; ++i) {
        cause += fromMs(gap(rng));
        runUntil(cause);
        engine.post(i % 14, cause);
        runUntil(cause + milliseconds(30));
        const auto onsets = engine.takeOnsets();
        ASSERT_EQ(onsets.size(), 1u);
        late += onsets[0].late;
        worst = std::max(worst, std::fabs(toMs(trueTime(onsets[0].frame) - cause) - 21.0));
    }
    EXPECT_EQ(late, 0);
    EXPECT_LT(worst, 0.25);
}
