// The metronome in the mixing engine: every stroke of every usul starts on
// the frame of its due time (plus the delay, live), computed from the plan,
// at a few tempos; the strokes sound beside the notes without cutting them,
// at their own volume; an export carries them when the metronome is on.
#include "audio/MixEngine.h"
#include "audio/OfflineRender.h"
#include "audio/SoundBank.h"

#include <gtest/gtest.h>

using namespace sev;
using namespace std::chrono;

namespace {

// The frame of unit k at `tempo` on a 48 kHz line from 0: k × 60 × 48000 /
// tempo, to the nearest (exact rational rounding).
std::int64_t expectedFrame(int tempo, std::int64_t k)
{
    const std::int64_t num = k * 60 * 48000;
    return (2 * num + tempo) / (2 * tempo);
}

struct Expected {
    std::int64_t frame;
    Stroke stroke;
};

std::vector<Expected> expectedStrokes(int usul, int tempo, int cycles)
{
    std::vector<Expected> out;
    const Usul &u = usulTable()[std::size_t(usul)];
    for (int c = 0; c < cycles; ++c)
        for (const UsulStroke &s : u.strokes)
            out.push_back({expectedFrame(tempo, std::int64_t(c) * u.units + s.unit), s.stroke});
    return out;
}

// Renders `frames` frames offline in blocks of `block` (odd sizes put
// strokes across block edges).
std::vector<std::int16_t> renderOffline(MixEngine &engine, std::int64_t frames, int block,
                                        std::vector<OnsetRecord> *onsets = nullptr)
{
    std::vector<std::int16_t> out(std::size_t(frames * 2));
    for (std::int64_t f = 0; f < frames; f += block) {
        const int n = int(std::min<std::int64_t>(block, frames - f));
        engine.render(out.data() + f * 2, n);
        for (const OnsetRecord &o : engine.takeOnsets())
            if (onsets)
                onsets->push_back(o);
    }
    return out;
}

// What the strokes alone must sound like: each stroke's samples added from
// its frame on at full volume.
std::vector<std::int16_t> mixByHand(const std::vector<Expected> &strokes, std::int64_t frames)
{
    std::vector<std::int16_t> out(std::size_t(frames * 2), 0);
    for (const Expected &e : strokes) {
        const std::vector<std::int16_t> &s = SoundBank::instance().strokeFrames(e.stroke);
        for (std::size_t i = 0; i < s.size() && std::int64_t(e.frame * 2 + i) < frames * 2; ++i) {
            std::int16_t &o = out[std::size_t(e.frame * 2) + i];
            o = std::int16_t(std::clamp<long>(long(o) + s[i], -32768L, 32767L));
        }
    }
    return out;
}

MetronomePlan planFor(int usul, int tempo, float volume = 1.0f)
{
    MetronomePlan p;
    p.on = true;
    p.usul = usul;
    p.tempo = tempo;
    p.volume = volume;
    p.start = TimePoint{};
    return p;
}

} // namespace

TEST(Metronome, TheStrokeSoundsAreMadeAndDiffer)
{
    const SoundBank &bank = SoundBank::instance();
    const auto energyAbove = [](const std::vector<std::int16_t> &f) {
        // Share of the first-difference energy: a bright sound has much more.
        double d = 0.0, e = 0.0;
        for (std::size_t i = 2; i < f.size(); i += 2) {
            d += double(f[i] - f[i - 2]) * double(f[i] - f[i - 2]);
            e += double(f[i]) * double(f[i]);
        }
        return d / e;
    };
    for (Stroke s : {Stroke::Dum, Stroke::Tek, Stroke::Ke}) {
        const std::vector<std::int16_t> &f = bank.strokeFrames(s);
        ASSERT_GT(f.size(), 2u * 48 * 50) << int(s); // at least 50 ms
        EXPECT_LT(f.size(), 2u * 48 * 600) << int(s);
        EXPECT_EQ(f[f.size() - 1], 0) << int(s);
    }
    // The düm is low, the tek bright.
    EXPECT_LT(energyAbove(bank.strokeFrames(Stroke::Dum)) * 20, energyAbove(bank.strokeFrames(Stroke::Tek)));
    EXPECT_NE(bank.strokeFrames(Stroke::Tek), bank.strokeFrames(Stroke::Ke));
}

TEST(Metronome, EveryStrokeOfEveryUsulStartsOnItsExactFrame)
{
    for (int tempo : {60, 97, 120, 300}) {
        for (int usul = 0; usul < UsulCount; ++usul) {
            MixEngine engine(SoundBank::instance(), Duration::zero());
            engine.setOrigin(TimePoint{});
            ASSERT_TRUE(engine.setMetronome(planFor(usul, tempo)));
            const std::vector<Expected> want = expectedStrokes(usul, tempo, 2);
            const std::int64_t frames = expectedFrame(tempo, 2 * usulTable()[std::size_t(usul)].units);
            std::vector<OnsetRecord> onsets;
            const std::vector<std::int16_t> got = renderOffline(engine, frames, 1111, &onsets);
            const std::string what = std::string(usulTable()[std::size_t(usul)].id) + " at " + std::to_string(tempo);
            ASSERT_EQ(onsets.size(), want.size()) << what;
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(onsets[i].frame, want[i].frame) << what << " stroke " << i;
                EXPECT_EQ(onsets[i].stroke, int(want[i].stroke)) << what << " stroke " << i;
                EXPECT_FALSE(onsets[i].late);
            }
            // Sample for sample what the strokes make on those frames.
            const std::vector<std::int16_t> hand = mixByHand(want, frames);
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], hand[i]) << what << " frame " << i / 2;
        }
    }
}

TEST(Metronome, LiveStrokesLandOnTheirDueTimePlusTheDelay)
{
    // A device that reports a perfect clock: frame F is heard at t0 + F / 48000.
    const Duration delay = microseconds(7500);
    MixEngine engine(SoundBank::instance(), delay);
    const TimePoint t0 = TimePoint{} + seconds(50);
    MetronomePlan plan = planFor(usulIndex("devri_hindi"), 140);
    plan.start = t0 + milliseconds(100);
    engine.setMetronome(plan);
    std::vector<std::int16_t> buf(256 * 2);
    std::vector<OnsetRecord> onsets;
    for (std::int64_t f = 0; f < 48000 * 7; f += 256) {
        engine.render(buf.data(), 256, t0 + duration_cast<Duration>(nanoseconds(f * 1'000'000'000 / 48000)));
        for (const OnsetRecord &o : engine.takeOnsets())
            onsets.push_back(o);
    }
    const std::vector<Expected> want = expectedStrokes(plan.usul, plan.tempo, 2);
    ASSERT_GE(onsets.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // 100 ms + 7.5 ms is 5160 frames after the first reported frame.
        EXPECT_EQ(onsets[i].frame, 5160 + want[i].frame) << i;
        EXPECT_EQ(onsets[i].cause, unitTime(plan, 0) + (onsets[i].cause - plan.start)) << i;
        EXPECT_FALSE(onsets[i].late) << i;
    }
}

TEST(Metronome, APlanStartedInThePastGoesOnFromTheUnitDueAndOffStopsIt)
{
    MixEngine engine(SoundBank::instance(), Duration::zero());
    engine.setOrigin(TimePoint{});
    std::vector<OnsetRecord> onsets;
    renderOffline(engine, 48000, 480); // one second of silence
    MetronomePlan plan = planFor(usulIndex("semai"), 120); // a unit every half second, from 0
    engine.setMetronome(plan);
    renderOffline(engine, 48000, 480, &onsets);
    // The units of 0 and 0.5 s have passed: the next due is at 1 s (unit 2).
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[0].frame, 48000);
    EXPECT_EQ(onsets[0].stroke, int(Stroke::Tek)); // düm tek TEK
    EXPECT_EQ(onsets[1].frame, 72000);
    EXPECT_EQ(onsets[1].stroke, int(Stroke::Dum));
    plan.on = false;
    engine.setMetronome(plan);
    onsets.clear();
    renderOffline(engine, 48000, 480, &onsets);
    EXPECT_TRUE(onsets.empty());
}

TEST(Metronome, StrokesSoundBesideANoteAtTheirOwnVolume)
{
    // A note that rings on while the strokes come: the note is not cut.
    const int tempo = 240; // 12000 frames a unit
    MixEngine notesOnly(SoundBank::instance(), Duration::zero());
    notesOnly.setOrigin(TimePoint{});
    notesOnly.post(12, TimePoint{});
    const std::int64_t frames = 48000;
    const std::vector<std::int16_t> note = renderOffline(notesOnly, frames, 1000);

    for (float volume : {1.0f, 0.25f}) {
        MixEngine both(SoundBank::instance(), Duration::zero());
        both.setOrigin(TimePoint{});
        both.post(12, TimePoint{});
        both.setMetronome(planFor(usulIndex("sofyan"), tempo, volume));
        const std::vector<std::int16_t> mixed = renderOffline(both, frames, 1000);
        MixEngine strokesOnly(SoundBank::instance(), Duration::zero());
        strokesOnly.setOrigin(TimePoint{});
        strokesOnly.setMetronome(planFor(usulIndex("sofyan"), tempo, volume));
        const std::vector<std::int16_t> strokes = renderOffline(strokesOnly, frames, 1000);
        int checked = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            if (std::abs(mixed[i]) >= 32767)
                continue; // clipped: the sum is not there to compare
            // At full volume the sum is exact; a fractional gain may round
            // a half the other way when the note's sign differs.
            ASSERT_NEAR(mixed[i], note[i] + strokes[i], volume == 1.0f ? 0 : 1) << volume << " frame " << i / 2;
            ++checked;
        }
        EXPECT_GT(checked, int(mixed.size()) * 99 / 100);
        // The volume scales the strokes.
        const auto peakOf = [](const std::vector<std::int16_t> &v) {
            int p = 0;
            for (std::int16_t s : v)
                p = std::max(p, std::abs(int(s)));
            return p;
        };
        const int fullPeak = peakOf(SoundBank::instance().strokeFrames(Stroke::Dum));
        EXPECT_NEAR(peakOf(strokes), fullPeak * volume, fullPeak * 0.02 + 1) << volume;
    }
}

TEST(Metronome, AnExportCarriesTheStrokesThroughTheLastNotesCycle)
{
    // Notes at 0 and 5 s; aksak at 120 has 4.5 s cycles, so the strokes run
    // through the second cycle (the last unit at 8.5 s) and stop there.
    const std::vector<TuneNote> tune = {{0, 5}, {5000, 6}};
    const int aksak = usulIndex("aksak");
    OfflineRender plain(SoundBank::instance(), tune);
    OfflineRender with(SoundBank::instance(), tune, planFor(aksak, 120, 0.5f));
    MetronomePlan off = planFor(aksak, 120);
    off.on = false;
    OfflineRender withOff(SoundBank::instance(), tune, off);
    EXPECT_EQ(withOff.totalFrames(), plain.totalFrames());

    const std::int64_t lastStroke = expectedFrame(120, 17); // unit 8 of cycle 2: a tek
    const std::int64_t tekLength = std::int64_t(SoundBank::instance().strokeFrames(Stroke::Tek).size() / 2);
    EXPECT_EQ(with.totalFrames(), std::max(plain.totalFrames(), lastStroke + tekLength));

    std::vector<std::int16_t> a, b, block(std::size_t(OfflineRender::BlockFrames * 2));
    for (int n; (n = plain.next(block.data())) > 0;)
        a.insert(a.end(), block.begin(), block.begin() + n * 2);
    for (int n; (n = with.next(block.data())) > 0;)
        b.insert(b.end(), block.begin(), block.begin() + n * 2);
    a.resize(b.size(), 0);
    // The export is the tune plus the strokes the engine places, and none
    // after the second cycle.
    MixEngine strokesOnly(SoundBank::instance(), Duration::zero());
    strokesOnly.setOrigin(TimePoint{});
    MetronomePlan plan = planFor(aksak, 120, 0.5f);
    plan.end = TimePoint{} + milliseconds(9000);
    strokesOnly.setMetronome(plan);
    std::vector<OnsetRecord> onsets;
    const std::vector<std::int16_t> strokes = renderOffline(strokesOnly, std::int64_t(b.size() / 2), 4800, &onsets);
    EXPECT_EQ(onsets.size(), expectedStrokes(aksak, 120, 2).size());
    int checked = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (std::abs(b[i]) >= 32767)
            continue;
        ASSERT_NEAR(b[i], a[i] + strokes[i], 1) << "frame " << i / 2; // half volume: a half may round either way
        ++checked;
    }
    EXPECT_GT(checked, int(b.size()) * 99 / 100);
}
