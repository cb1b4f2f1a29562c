// Fitting a tune from outside to the pad: the transposition, the ahenk and
// the frets, and what the status line says of it.
#include "document/TuneFit.h"
#include "music/NoteTable.h"
#include "document/MidiFile.h"
#include "tests/support/MidiFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sev;

namespace {

const std::vector<sevtest::BentNote> kPhrase = sevtest::huseyniPhrase();

std::vector<WrittenNote> phrase(double shift)
{
    std::vector<WrittenNote> out;
    std::int64_t ms = 0;
    for (const sevtest::BentNote &s : kPhrase) {
        ms += s.pause;
        out.push_back({ms, s.pitch + shift, -1});
    }
    return out;
}

// The pitch the pad sounds for each mapped note, less the written pitch:
// the same for every note when the intervals are kept.
std::vector<double> soundingLessWritten(const PadFit &fit, const std::vector<WrittenNote> &notes)
{
    std::vector<double> out;
    for (qsizetype i = 0; i < fit.tune.noteLines.size(); ++i) {
        const int code = fit.tune.noteLines[i].left(2).toInt();
        out.push_back(midiPitchOf(code, fit.tuning) - notes[std::size_t(i)].pitch);
    }
    return out;
}

} // namespace

TEST(TuneFit, ATuneTwoOctavesAboveWithKomaBendsKeepsItsIntervals)
{
    // Written two octaves above the pad, and two octaves and a minor third
    // above: the second needs the ahenk.
    const struct {
        int shift;
        const char *text;
        int ahenk;
    } cases[] = {
        {24, "15 nota: hepsi yerinde · Sİ −2 koma", 0},
        {27, "15 nota: hepsi yerinde · ahenk +3 · Sİ −2 koma", 3},
    };
    for (const auto &c : cases) {
        const std::vector<WrittenNote> notes = writtenNotesOfMidi(sevtest::bentTuneMidi(kPhrase, c.shift), QStringLiteral("h.mid"));
        ASSERT_EQ(notes.size(), kPhrase.size());
        const PadFit fit = fitToPad(notes);
        EXPECT_EQ(fitText(fit).toStdString(), c.text) << c.shift;
        EXPECT_EQ(fit.octaves, 2);
        EXPECT_EQ(fit.tuning.ahenk, c.ahenk * 100.0);
        // La, Si, Do, Re, Mi on the pad's own keys, every pause exact.
        EXPECT_EQ(fit.tune.noteLines,
                  QList<QString>({"05=0", "06=250", "08=250", "09=250", "11=500", "09=125", "08=125", "06=250",
                                  "05=250", "04=500", "03=250", "02=250", "01=500", "02=250", "05=750"}));
        for (const double d : soundingLessWritten(fit, notes))
            EXPECT_NEAR(d, -24.0, 0.01) << c.shift;

        // Today's mapping puts it all on the pad's top notes.
        const MappedTune today = mapToNearest(notes, Tuning{});
        EXPECT_LT(today.inPlace, 3);
    }
}

TEST(TuneFit, NotesOutOfReachMoveAndAreCounted)
{
    std::vector<WrittenNote> notes = phrase(12);
    notes.push_back({notes.back().ms + 300, 110.0, -1}); // far above the pad
    notes.push_back({notes.back().ms + 300, 20.0, -1});  // far below it
    const PadFit fit = fitToPad(notes);
    EXPECT_EQ(fitText(fit).toStdString(), "17 nota: 15'i yerinde, 2'si taşındı · Sİ −2 koma");
    EXPECT_EQ(fit.tune.inPlace, 15);
    EXPECT_EQ(fit.tune.noteLines.last(), QStringLiteral("00=300"));  // to the bottom: DO-K
    EXPECT_EQ(fit.tune.noteLines[15], QStringLiteral("10=300"));     // to the top: SOL-

    // Absurd pitches (a broken file's) move like any other.
    const PadFit absurd = fitToPad({{0, 1e12, -1}, {10, -1e12, -1}, {20, 60, -1}});
    EXPECT_EQ(absurd.tune.noteLines, QList<QString>({"10=0", "00=10", "08=10"}));
    EXPECT_EQ(absurd.tune.inPlace, 1);

    // Nothing to fit.
    const PadFit none = fitToPad({});
    EXPECT_TRUE(none.tuning.isEqual());
    EXPECT_EQ(fitText(none), QStringLiteral("0 nota: hepsi yerinde"));
}

TEST(TuneFit, AScaleThePadLacksMovesAFret)
{
    // G major around the pad's middle: F#3 and F#4 (no such key on the pad).
    // The fit moves a fret rather than the tune, and keeps every interval.
    const double pitches[] = {55, 57, 59, 60, 62, 64, 66, 67, 66, 64, 62, 60, 59, 57, 55, 54, 55};
    std::vector<WrittenNote> notes;
    std::int64_t ms = 0;
    for (const double p : pitches)
        notes.push_back({ms += 200, p, -1});
    const PadFit fit = fitToPad(notes);
    EXPECT_EQ(fit.tune.inPlace, int(std::size(pitches))) << fitText(fit).toStdString();
    // Each note sounds within half a koma of its written pitch less the
    // fit's whole octaves.
    for (const double d : soundingLessWritten(fit, notes))
        EXPECT_NEAR(d, -12.0 * fit.octaves, InPlaceSemitones + 1e-6) << fitText(fit).toStdString();
}

TEST(TuneFit, StatusText)
{
    PadFit fit;
    fit.tuning.ahenk = ahenkToCents(5, 0);
    fit.tuning.offsets[6] = komasToCents(-2, 0.0);
    fit.tune.total = 474;
    fit.tune.inPlace = 468;
    EXPECT_EQ(fitText(fit), QString::fromUtf8("474 nota: 468'i yerinde, 6'sı taşındı · ahenk +5 · Sİ −2 koma"));
    fit.tuning.ahenk = ahenkToCents(-3, 0);
    fit.tuning.offsets[3] = komasToCents(4, 0.0);
    fit.tune.inPlace = 474;
    EXPECT_EQ(fitText(fit), QString::fromUtf8("474 nota: hepsi yerinde · ahenk −3 · FA +4 koma, Sİ −2 koma"));

    const struct {
        int n;
        const char *text;
    } counts[] = {{0, "0'ı"},   {1, "1'i"},   {2, "2'si"},   {3, "3'ü"},   {4, "4'ü"},     {5, "5'i"},
                  {6, "6'sı"},  {7, "7'si"},  {8, "8'i"},    {9, "9'u"},   {10, "10'u"},   {20, "20'si"},
                  {30, "30'u"}, {40, "40'ı"}, {50, "50'si"}, {60, "60'ı"}, {70, "70'i"},   {80, "80'i"},
                  {90, "90'ı"}, {100, "100'ü"}, {468, "468'i"}, {474, "474'ü"}, {1000, "1000'i"},
                  {2000000, "2000000'u"}};
    for (const auto &c : counts)
        EXPECT_EQ(countWithSuffix(c.n), QString::fromUtf8(c.text));
}
