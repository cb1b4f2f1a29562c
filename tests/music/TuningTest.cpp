// Tuning: komas and cents, the presets, what the hover hint says, and above
// all the pitch that comes out of the render: every note under each preset
// and several ahenks, measured in the rendered sound against the untuned
// render of the same note.
#include "audio/MixEngine.h"
#include "audio/OfflineRender.h"
#include "audio/SoundBank.h"
#include "audio/TunedSounds.h"
#include "music/Tuning.h"

#include "tests/support/PitchAnalysis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

using namespace sev;
using sevtest::lagDifference;
using sevtest::parabolicOffset;

namespace {

constexpr int Rate = MixEngine::Rate;

// The left channel of one note rendered alone.
std::vector<double> renderNote(const std::shared_ptr<const TunedSounds> &sounds, int code)
{
    OfflineRender render(sounds, {TuneNote{0, code}});
    std::vector<std::int16_t> block(std::size_t(OfflineRender::BlockFrames * 2));
    std::vector<double> left;
    for (int n; (n = render.next(block.data())) > 0;)
        for (int i = 0; i < n; ++i)
            left.push_back(block[std::size_t(2 * i)]);
    return left;
}

// The period near `expected` (in samples), measured by the squared
// difference at a lag of many periods, whose minimum is interpolated with a
// parabola: the error of the interpolation is divided by the number of
// periods spanned.
double periodAt(const std::vector<double> &x, std::size_t start, int window, double expected)
{
    const int periods = std::max(1, int(2400.0 / expected));
    const int centre = int(std::lround(periods * expected));
    const int reach = std::max(2, int(expected / 4.0));
    int best = centre;
    double bestD = lagDifference(x, start, window, best);
    for (int l = centre - reach; l <= centre + reach; ++l) {
        const double d = lagDifference(x, start, window, l);
        if (d < bestD) {
            best = l;
            bestD = d;
        }
    }
    const double offset = parabolicOffset(lagDifference(x, start, window, best - 1), bestD,
                                          lagDifference(x, start, window, best + 1));
    return (best + offset) / periods;
}

// How many cents the tuned render of a note sounds above the untuned one.
// The tuned sound is the untuned one played faster by its ratio, so the
// same part of the note lies at 1/ratio of the time: that is where it is
// measured, over a window 1/ratio as long.
double measuredCents(const std::vector<double> &plain, const std::vector<double> &tuned, int code, double ratio)
{
    const double expected = Rate / noteTable()[std::size_t(code)].sounding_hz;
    const double at = 0.4;
    const int window = 4096;
    const double p0 = periodAt(plain, std::size_t(at * Rate), window, expected);
    const double p1 = periodAt(tuned, std::size_t(std::lround(at * Rate / ratio)), int(std::lround(window / ratio)),
                               expected / ratio);
    return 1200.0 * std::log2(p0 / p1);
}

Tuning withAhenk(Tuning t, int semitones, int komas)
{
    t.ahenk = ahenkToCents(semitones, komas);
    return t;
}

} // namespace

TEST(Tuning, KomasAndCentsBothWays)
{
    struct Case {
        double cents;
        int komas;
        double fine;
    };
    const Case cases[] = {
        {0.0, 0, 0.0},       {-45.28, -2, 0.0},  {22.64, 1, 0.0},     {30.0, 1, 7.36},
        {-11.32, 0, -11.32}, {11.33, 1, -11.31}, {203.77, 9, 0.0},    {-215.09, -9, -11.32},
    };
    for (const Case &c : cases) {
        const KomaSplit s = splitKomas(c.cents);
        EXPECT_EQ(s.komas, c.komas) << c.cents;
        EXPECT_DOUBLE_EQ(s.fineCents, c.fine) << c.cents;
        EXPECT_DOUBLE_EQ(komasToCents(s.komas, s.fineCents), c.cents) << c.cents;
    }
    EXPECT_DOUBLE_EQ(komasToCents(-2, 0.0), -45.28);
    EXPECT_NEAR(KomaCents, 22.6415, 1e-4);
}

TEST(Tuning, AhenkComesBackAsTheSemitonesAndKomasThatMadeIt)
{
    for (int s = -MaxAhenkSemitones; s <= MaxAhenkSemitones; ++s) {
        for (int k = -MaxAhenkKomas; k <= MaxAhenkKomas; ++k) {
            const AhenkSplit back = splitAhenk(ahenkToCents(s, k));
            ASSERT_EQ(back.semitones, s) << s << " " << k;
            ASSERT_EQ(back.komas, k) << s << " " << k;
        }
    }
    // A stored value between the steps reads as the nearest pair.
    const AhenkSplit near = splitAhenk(-190.0);
    EXPECT_NEAR(ahenkToCents(near.semitones, near.komas), -190.0, KomaCents / 2);
}

TEST(Tuning, PresetsAndTheRatioOfEachNote)
{
    EXPECT_TRUE(equalTuning().isEqual());
    const Tuning ussak = ussakTuning();
    for (int code = 0; code < NoteCount; ++code) {
        const bool si = noteTable()[std::size_t(code)].caption == QString::fromUtf8("Sİ");
        EXPECT_EQ(isSiNote(code), si) << code;
        EXPECT_DOUBLE_EQ(ussak.offsets[std::size_t(code)], si ? -45.28 : 0.0) << code;
    }
    const Tuning low = withAhenk(ussak, -2, 0);
    EXPECT_DOUBLE_EQ(low.centsOf(6), -245.28);
    EXPECT_NEAR(low.ratioOf(5), std::pow(2.0, -2.0 / 12.0), 1e-12);
    EXPECT_NEAR(low.frequencyOf(5), 220.0 * std::pow(2.0, -2.0 / 12.0), 1e-9);
    EXPECT_DOUBLE_EQ(low.frequencyOf(13), 0.0);   // the flourish has no one pitch
    EXPECT_DOUBLE_EQ(low.ratioOf(-1), 1.0);       // the alert is never tuned
    EXPECT_DOUBLE_EQ(low.ratioOf(NoteCount), 1.0);
}

TEST(Tuning, HoverHintNamesThePitch)
{
    Tuning t = ussakTuning();
    t.offsets[2] = komasToCents(1, 3.5);
    const std::pair<int, const char *> cases[] = {
        {6, "Sİ, 2 koma bemol, 240.6 Hz"},
        {5, "LA, 220.0 Hz"},
        {2, "Mİ, 1 koma diyez, +3.50 sent, 167.3 Hz"},
        {13, "BİTİŞ"},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(pitchText(t, code), QString::fromUtf8(text)) << code;
    t.ahenk = -200.0;
    EXPECT_EQ(pitchText(t, 5), QStringLiteral("LA, 196.0 Hz"));
}

TEST(Tuning, LetterNameAndOctaveOfASoundingPitch)
{
    const std::pair<double, const char *> cases[] = {
        {440.0, "A4"},         {220.0, "A3"},         {261.6256, "C4"},      {233.0819, "A#3"},
        {246.9417, "B3"},      {240.6, "B3 -45\u00A2"}, {449.0, "A4 +35\u00A2"}, {16.3516, "C0"},
        {15.4339, "B-1"},      {4186.009, "C8"},      {452.893, "A#4 -50\u00A2"}, {0.0, ""},
    };
    for (const auto &[hz, text] : cases)
        EXPECT_EQ(letterPitchText(hz), QString::fromUtf8(text)) << hz;
}

TEST(Tuning, HoverHintWithTheLetterNameOfTheSoundingPitch)
{
    Tuning t = ussakTuning();
    t.offsets[2] = komasToCents(1, 3.5);
    const std::pair<int, const char *> cases[] = {
        {6, "Sİ (B3 -45\u00A2), 2 koma bemol, 240.6 Hz"},
        {5, "LA (A3), 220.0 Hz"},
        {2, "Mİ (E3 +26\u00A2), 1 koma diyez, +3.50 sent, 167.3 Hz"},
        {13, "BİTİŞ"},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(pitchText(t, code, true), QString::fromUtf8(text)) << code;
    // The ahenk moves the sounding pitch, and the letter with it.
    t.ahenk = -200.0;
    EXPECT_EQ(pitchText(t, 5, true), QStringLiteral("LA (G3), 196.0 Hz"));
}

TEST(TunedSounds, EveryNoteSoundsAtItsTunedPitchInTheRender)
{
    const SoundBank &bank = SoundBank::instance();
    const auto plain = TunedSounds::make(bank, equalTuning());
    Tuning fine = ussakTuning();
    fine.offsets[0] = komasToCents(3, -4.25);
    fine.offsets[9] = komasToCents(-9, 11.32);
    const std::pair<const char *, Tuning> tunings[] = {
        {"equal", equalTuning()},
        {"ussak", ussakTuning()},
        {"ussak, ahenk -2 semitones", withAhenk(ussakTuning(), -2, 0)},
        {"equal, ahenk +3 komas", withAhenk(equalTuning(), 0, 3)},
        {"ussak, ahenk +12 semitones -8 komas", withAhenk(ussakTuning(), 12, -8)},
        {"fine offsets, ahenk -12 semitones", withAhenk(fine, -12, 0)},
    };
    std::array<std::vector<double>, NoteCount> untuned;
    for (int code = 0; code < NoteCount; ++code)
        untuned[std::size_t(code)] = renderNote(plain, code);

    double worst = 0.0;
    for (const auto &[name, tuning] : tunings) {
        const auto sounds = TunedSounds::make(bank, tuning);
        for (int code = 0; code < NoteCount; ++code) {
            const std::vector<double> tuned = renderNote(sounds, code);
            const double ratio = tuning.ratioOf(code);
            // The sound is played faster by the ratio: it lasts 1/ratio as long.
            EXPECT_NEAR(double(tuned.size()), double(untuned[std::size_t(code)].size()) / ratio, 2.0)
                << name << ", note " << code;
            if (noteTable()[std::size_t(code)].sounding_hz <= 0.0)
                continue; // the flourish has no one pitch to measure
            const double measured = measuredCents(untuned[std::size_t(code)], tuned, code, ratio);
            worst = std::max(worst, std::fabs(measured - tuning.centsOf(code)));
            EXPECT_NEAR(measured, tuning.centsOf(code), 2.0) << name << ", note " << code;
        }
    }
    RecordProperty("worst_cents", QString::number(worst, 'f', 4).toStdString());
    std::cout << "largest error of a measured pitch: " << worst << " cents\n";
}

TEST(TunedSounds, UnchangedNotesKeepTheirSamples)
{
    const SoundBank &bank = SoundBank::instance();
    const auto equal = TunedSounds::make(bank, equalTuning());
    // At the table pitch the bank's own samples play, unresampled.
    EXPECT_EQ(&equal->frames(5), &bank.frames(5));
    EXPECT_EQ(&equal->frames(-1), &bank.alertFrames());
    const auto ussak = TunedSounds::make(bank, ussakTuning(), equal.get());
    EXPECT_EQ(&ussak->frames(5), &bank.frames(5));
    EXPECT_NE(&ussak->frames(6), &bank.frames(6));
    // A further change that leaves Sİ alone shares its resampled sound.
    Tuning more = ussakTuning();
    more.offsets[0] = 10.0;
    const auto next = TunedSounds::make(bank, more, ussak.get());
    EXPECT_EQ(&next->frames(6), &ussak->frames(6));
    EXPECT_NE(&next->frames(0), &bank.frames(0));
}

// A tuning switched in while a note rings: the note is neither cut nor
// switched mid-way (the stream is sample for sample the untuned one), the
// next note has the new pitch, and the old sounds are let go only once
// nothing plays them.
TEST(MixEngine, TuningChangedWhileANoteRings)
{
    const SoundBank &bank = SoundBank::instance();
    const auto plain = TunedSounds::make(bank, equalTuning());
    const auto ussak = TunedSounds::make(bank, ussakTuning(), plain.get());
    constexpr int Block = 480;
    const auto run = [&](bool retune, std::vector<std::int16_t> &out, int *retiredWhileRinging,
                         int *retiredAfter) {
        MixEngine engine(plain, Duration::zero());
        engine.setOrigin(TimePoint{});
        engine.post(6, TimePoint{});
        const std::int64_t secondAt = 600; // ms
        out.assign(std::size_t(Rate * 2 * 2), 0);
        for (int b = 0; b * Block < Rate * 2; ++b) {
            const std::int64_t ms = std::int64_t(b) * Block * 1000 / Rate;
            if (ms == 200 && retune)
                engine.setSounds(ussak);
            if (ms == 400 && retiredWhileRinging) {
                engine.collectRetired();
                *retiredWhileRinging = engine.retiredCount();
            }
            if (ms == secondAt)
                engine.post(6, TimePoint{} + std::chrono::milliseconds(secondAt));
            engine.render(out.data() + std::size_t(b) * Block * 2, Block);
            engine.takeOnsets();
        }
        if (retiredAfter) {
            engine.collectRetired();
            *retiredAfter = engine.retiredCount();
        }
    };
    std::vector<std::int16_t> untunedRun, tunedRun;
    run(false, untunedRun, nullptr, nullptr);
    int ringing = -1, after = -1;
    run(true, tunedRun, &ringing, &after);

    const std::size_t second = std::size_t(Rate * 600 / 1000);
    for (std::size_t i = 0; i < second * 2; ++i)
        ASSERT_EQ(tunedRun[i], untunedRun[i]) << "frame " << i / 2 << " of the note that rang on";
    // After the cut note's fade, only the new note sounds: Uşşak's Sİ.
    const std::vector<std::int16_t> &lowSi = ussak->frames(6);
    for (std::size_t i = std::size_t(MixEngine::FadeFrames) * 2; i < lowSi.size() && second * 2 + i < tunedRun.size(); ++i)
        ASSERT_EQ(tunedRun[second * 2 + i], lowSi[i]) << "frame " << i / 2 << " of the next note";
    EXPECT_NE(lowSi, bank.frames(6));
    EXPECT_EQ(ringing, 1); // the ringing note still reads the old set
    EXPECT_EQ(after, 0);   // and once it is cut and faded, the set is freed
}

// The audio thread renders notes while another thread switches the sounds as
// fast as it can: every note plays whole from one set (never a mixture, never
// switched mid-way), and the sets are let go as the notes that read them end.
// Under the sanitizers, a set freed while a voice still reads it is a use
// after free.
TEST(MixEngine, SoundsSwitchedFromAnotherThreadWhileNotesPlay)
{
    // Set k lowers note k alone, so a fresh one is quick to make (one note
    // resampled) and owns samples that go when it goes.
    constexpr int Sets = 4;
    const SoundBank &bank = SoundBank::instance();
    std::vector<Tuning> tunings(Sets);
    std::vector<std::shared_ptr<const TunedSounds>> sets;
    for (int k = 0; k < Sets; ++k) {
        tunings[std::size_t(k)].offsets[std::size_t(k)] = -45.28;
        sets.push_back(TunedSounds::make(bank, tunings[std::size_t(k)]));
    }
    MixEngine engine(TunedSounds::make(bank, tunings[0]), Duration::zero());
    engine.setOrigin(TimePoint{});
    std::atomic<bool> done{false};
    std::atomic<int> switches{0};
    std::thread switcher([&] {
        for (std::size_t i = 1; !done.load(); ++i) {
            engine.setSounds(TunedSounds::make(bank, tunings[i % Sets]));
            engine.collectRetired();
            switches.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    constexpr int Block = 120;
    constexpr std::int64_t Gap = Rate / 40; // a note every 25 ms
    constexpr std::int64_t Total = Rate * 3;
    std::vector<std::int16_t> out(std::size_t(Total) * 2);
    std::vector<OnsetRecord> onsets;
    for (std::int64_t frame = 0; frame < Total; frame += Block) {
        if (frame % Gap == 0) // codes 0..3 only: the ones the sets lower
            engine.post(int(frame / Gap) % Sets, TimePoint{} + std::chrono::nanoseconds(frame * 1'000'000'000 / Rate));
        engine.render(out.data() + frame * 2, Block);
        for (const OnsetRecord &o : engine.takeOnsets())
            onsets.push_back(o);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    done = true;
    switcher.join();
    EXPECT_GT(switches.load(), 20);
    ASSERT_EQ(onsets.size(), std::size_t(Total / Gap));
    // After the cut note's fade, up to the next note, the output is exactly
    // the note as one set has it: lowered (from its own set) or at the table
    // pitch (from the others); both happen while the sets change.
    int lowered = 0, plain = 0;
    for (std::size_t i = 0; i + 1 < onsets.size(); ++i) {
        const int code = onsets[i].code;
        const std::int64_t from = onsets[i].frame + MixEngine::FadeFrames, to = onsets[i + 1].frame;
        const auto sameAs = [&](const std::vector<std::int16_t> &snd) {
            for (std::int64_t f = from; f < to; ++f)
                if (out[std::size_t(f * 2)] != snd[std::size_t((f - onsets[i].frame) * 2)])
                    return false;
            return true;
        };
        if (sameAs(sets[std::size_t(code)]->frames(code)))
            ++lowered;
        else if (sameAs(bank.frames(code)))
            ++plain;
        else
            ADD_FAILURE() << "note " << i << " (code " << code << ") is neither of its sounds";
    }
    EXPECT_GT(lowered, 0);
    EXPECT_GT(plain, 0);
    // Once the last note has rung out, no old set is kept.
    std::vector<std::int16_t> tail(std::size_t(Rate) * 6);
    engine.render(tail.data(), Rate * 3);
    engine.collectRetired();
    EXPECT_EQ(engine.retiredCount(), 0);
}
