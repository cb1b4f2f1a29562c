/*
 * Converts note offsets between cents, komas and the ahenk's semitone-and-koma pairs, and turns a
 * Tuning into sound and text. A Tuning's per-note offset plus its ahenk gives centsOf; ratioOf
 * turns that into a frequency factor, and frequencyOf applies it to the note table's pitch.
 * pitchText joins the caption, the optional letter name from letterPitchText, the koma split of
 * the note's own offset and the frequency into the hover text.
 */
#include "music/Tuning.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace sev {

double roundCents(double cents)
{
    // Rounds to two decimals, the precision offsets are kept with: 45.283 gives 4528.3, rounds to
    // 4528, then 45.28.
    return std::round(cents * 100.0) / 100.0;
}

KomaSplit splitKomas(double cents)
{
    const int komas = int(std::lround(cents / KomaCents));
    // The fine part is the rest after the nearest whole komas: 30 cents is 1.325 komas, so 1 koma
    // and 30 − 22.64 = 7.36 cents.
    return {komas, roundCents(cents - komas * KomaCents)};
}

double komasToCents(int komas, double fineCents)
{
    return roundCents(komas * KomaCents + fineCents);
}

double ahenkToCents(int semitones, int komas)
{
    // One semitone and two komas give 100 + 45.283, stored as 145.28.
    return roundCents(semitones * 100.0 + komas * KomaCents);
}

AhenkSplit splitAhenk(double cents)
{
    // 100 cents is about 4.4 komas, so several pairs come near a value; the
    // one that gives it exactly is the one that was set, and among equally
    // near ones the fewer komas read best.
    AhenkSplit best;
    double bestDistance = INFINITY;
    // Tries every pair in range, 25 × 17 of them; the first pair always replaces the default
    // because bestDistance starts infinite.
    for (int s = -MaxAhenkSemitones; s <= MaxAhenkSemitones; ++s) {
        for (int k = -MaxAhenkKomas; k <= MaxAhenkKomas; ++k) {
            const double d = std::fabs(ahenkToCents(s, k) - cents);
            // Distances within 1e-9 count as equal; a pair with equal distance and equal |komas|
            // does not replace an earlier one, so the lower semitone count (then the more negative
            // komas) wins.
            if (d < bestDistance - 1e-9 || (std::fabs(d - bestDistance) <= 1e-9 && std::abs(k) < std::abs(best.komas))) {
                best = {s, k};
                bestDistance = d;
            }
        }
    }
    return best;
}

double Tuning::centsOf(int code) const
{
    // The ahenk is added to every note in the table; a code outside it gets no shift at all.
    return isNoteCode(code) ? offsets[std::size_t(code)] + ahenk : 0.0;
}

double Tuning::ratioOf(int code) const
{
    // 1200 cents doubles the frequency; the Uşşak Sİ at −45.28 cents gives a factor of about
    // 0.974.
    return isNoteCode(code) ? std::exp2(centsOf(code) / 1200.0) : 1.0;
}

double Tuning::frequencyOf(int code) const
{
    return isNoteCode(code) ? noteTable()[std::size_t(code)].sounding_hz * ratioOf(code) : 0.0;
}

bool Tuning::isEqual() const
{
    // Exact comparison with a default Tuning: every offset and the ahenk must be zero.
    return *this == Tuning{};
}

bool isSiNote(int code)
{
    return isNoteCode(code) && qstrcmp(noteTable()[std::size_t(code)].actionName, "SI_") == 0;
}

Tuning equalTuning()
{
    return Tuning{};
}

Tuning ussakTuning()
{
    Tuning t;
    for (int code = 0; code < NoteCount; ++code)
        if (isSiNote(code))
            t.offsets[std::size_t(code)] = komasToCents(-2, 0.0);
    return t;
}

namespace {
QString decimal(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}
} // namespace

QString letterPitchText(double hz)
{
    // The negated test also turns away a NaN.
    if (!(hz > 0.0))
        return {};
    static const char *const letters[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Semitones from A4 = 440 Hz, to the nearest key of a piano.
    const double fromA4 = 12.0 * std::log2(hz / 440.0);
    // Example: 240.6 Hz is about −10.45 semitones from A4, rounding to −10, so key 47: octave 3,
    // index 11, "B3", and the rest −0.45 gives −45 cents.
    const long key = std::lround(fromA4) + 57; // semitones above C0
    // Measured from the nearest key, so the cents lie from −50 to +50.
    const int cents = int(std::lround((fromA4 - std::round(fromA4)) * 100.0));
    // floor division: a pitch below C0 still gets its letter
    const long octave = key >= 0 ? key / 12 : -((11 - key) / 12);
    QString text = QString::fromLatin1(letters[key - octave * 12]) + QString::number(octave);
    if (cents != 0)
        text += QStringLiteral(" %1%2\u00A2").arg(cents > 0 ? QStringLiteral("+") : QString()).arg(cents);
    return text;
}

QString pitchText(const Tuning &tuning, int code, bool withLetter)
{
    if (!isNoteCode(code))
        return {};
    const double hz = tuning.frequencyOf(code);
    QString name = noteTable()[std::size_t(code)].caption;
    if (withLetter && hz > 0.0)
        name += QStringLiteral(" (%1)").arg(letterPitchText(hz));
    QStringList parts{name};
    // The koma split uses the note's own offset only, while the frequency shown includes the
    // ahenk.
    const KomaSplit split = splitKomas(tuning.offsets[std::size_t(code)]);
    if (split.komas < 0)
        parts << QCoreApplication::translate("sev::Tuning", "%1 koma bemol").arg(-split.komas);
    else if (split.komas > 0)
        parts << QCoreApplication::translate("sev::Tuning", "%1 koma diyez").arg(split.komas);
    // Fine cents are already rounded, so an exact zero test is enough to leave them out.
    if (split.fineCents != 0.0)
        parts << QCoreApplication::translate("sev::Tuning", "%1 sent")
                     .arg((split.fineCents > 0 ? QStringLiteral("+") : QString()) + decimal(split.fineCents, 2));
    if (hz > 0.0)
        parts << decimal(hz, 1) + QStringLiteral(" Hz");
    return parts.join(QStringLiteral(", "));
}

} // namespace sev
