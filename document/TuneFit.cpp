#include "document/TuneFit.h"

#include "music/NoteLine.h"
#include "music/NoteTable.h"
#include "document/MidiFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace sev {

namespace {

struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::TuneFit)
};

// A note read this close to a tuned note is that note, not one moved to it:
// more than a 14-bit bend's rounding, far less than anyone hears.
constexpr double SameNoteSemitones = 0.01;
constexpr double KomaSemitones = KomaCents / 100.0;
constexpr double Eps = 1e-6;
// The ahenk takes the transposition's part within half an octave.
constexpr int MaxFitAhenk = 6;
// DO-1 and BİTİŞ only come by their markers; the other twelve carry a tune.
constexpr int PadNotes = 12;
constexpr int CodeDo1 = 12;

std::int32_t pauseBetween(std::int64_t previous, std::int64_t now)
{
    return std::int32_t(std::clamp<std::int64_t>(now - previous, 0, std::numeric_limits<std::int32_t>::max()));
}

// One fit for one transposition: the offset of each pad note in komas, in
// the order of the pad notes by pitch, and how good it is.
struct Candidate {
    int notes = -1;    // notes within half a koma, as the windows count them
    int komas = 0;     // the sum of the offsets' sizes
    int ahenk = 0;     // semitones
    int octaves = 0;
    int transposition = 0;
    std::array<int, PadNotes> offsets{};

    auto key() const { return std::make_tuple(-notes, komas, std::abs(ahenk), std::abs(octaves), transposition); }
};

} // namespace

MappedTune mapToNearest(const std::vector<WrittenNote> &notes, const Tuning &tuning)
{
    MappedTune out;
    out.total = int(notes.size());
    out.noteLines.reserve(qsizetype(notes.size()));
    std::int64_t previous = 0;
    for (const WrittenNote &n : notes) {
        const int code = isNoteCode(n.code) ? n.code : nearestNoteCode(n.pitch, tuning);
        const double off = std::fabs(n.pitch - midiPitchOf(code, tuning));
        if (off > SameNoteSemitones)
            ++out.moved;
        if (off <= InPlaceSemitones + Eps)
            ++out.inPlace;
        out.noteLines.append(NoteLine::make(code, pauseBetween(previous, n.ms)));
        previous = std::max(previous, n.ms);
    }
    return out;
}

PadFit fitToPad(const std::vector<WrittenNote> &notes)
{
    PadFit fit;
    if (notes.empty()) {
        fit.tune = mapToNearest(notes, fit.tuning);
        return fit;
    }
    // The pad notes by pitch.
    std::array<int, PadNotes> pad{};
    for (int i = 0; i < PadNotes; ++i)
        pad[std::size_t(i)] = i;
    std::sort(pad.begin(), pad.end(), [](int a, int b) { return midiPitchOf(a, {}) < midiPitchOf(b, {}); });
    std::array<double, PadNotes> padPitch{};
    for (int i = 0; i < PadNotes; ++i)
        padPitch[std::size_t(i)] = midiPitchOf(pad[std::size_t(i)], {});

    std::vector<double> pitches;
    pitches.reserve(notes.size());
    for (const WrittenNote &n : notes)
        pitches.push_back(n.pitch);
    std::sort(pitches.begin(), pitches.end());
    const auto countWithin = [&](double lo, double hi) {
        return int(std::upper_bound(pitches.begin(), pitches.end(), hi) -
                   std::lower_bound(pitches.begin(), pitches.end(), lo));
    };

    constexpr int Offsets = 2 * MaxNoteKomas + 1;
    const double reach = MaxNoteKomas * KomaSemitones + 1.0;
    // Transpositions beyond a few hundred semitones reach no pitch anyone
    // writes; the bound also keeps absurd pitches from overflowing.
    constexpr double MaxTransposition = 400.0;
    const int lowest = int(std::clamp(std::floor(padPitch.front() - reach - pitches.back()), -MaxTransposition,
                                      MaxTransposition));
    const int highest = int(std::clamp(std::ceil(padPitch.back() + reach - pitches.front()), -MaxTransposition,
                                       MaxTransposition));

    Candidate best;
    for (int t = lowest; t <= highest; ++t) {
        // best[j][o]: the most notes (then the fewest komas) with pad note j
        // the highest one used, at offset o; each used note's window of one
        // koma lies wholly above the one before, so a pitch counts once.
        struct Cell {
            int notes = -1;
            int komas = 0;
            int fromJ = -1, fromO = 0;
        };
        std::array<std::array<Cell, Offsets>, PadNotes> cell{};
        Cell end; // the best cell overall
        int endJ = -1, endO = 0;
        for (int j = 0; j < PadNotes; ++j) {
            for (int o = 0; o < Offsets; ++o) {
                const double tuned = padPitch[std::size_t(j)] + (o - MaxNoteKomas) * KomaSemitones;
                const int here = countWithin(tuned - InPlaceSemitones - Eps - t, tuned + InPlaceSemitones + Eps - t);
                if (here == 0)
                    continue;
                Cell c{here, std::abs(o - MaxNoteKomas), -1, 0};
                for (int pj = 0; pj < j; ++pj) {
                    for (int po = 0; po < Offsets; ++po) {
                        const Cell &p = cell[std::size_t(pj)][std::size_t(po)];
                        if (p.notes < 0)
                            continue;
                        const double below = padPitch[std::size_t(pj)] + (po - MaxNoteKomas) * KomaSemitones;
                        if (tuned - below <= KomaSemitones + 4 * Eps)
                            continue;
                        const int n = p.notes + here;
                        const int k = p.komas + std::abs(o - MaxNoteKomas);
                        if (n > c.notes || (n == c.notes && k < c.komas))
                            c = Cell{n, k, pj, po};
                    }
                }
                cell[std::size_t(j)][std::size_t(o)] = c;
                if (c.notes > end.notes || (c.notes == end.notes && c.komas < end.komas)) {
                    end = c;
                    endJ = j;
                    endO = o;
                }
            }
        }
        if (endJ < 0)
            continue;
        Candidate cand;
        cand.notes = end.notes;
        cand.komas = end.komas;
        cand.transposition = t;
        for (int j = endJ, o = endO; j >= 0;) {
            cand.offsets[std::size_t(j)] = o - MaxNoteKomas;
            const Cell &c = cell[std::size_t(j)][std::size_t(o)];
            j = c.fromJ;
            o = c.fromO;
        }
        // The tune sounds at its written pitch less whole octaves: the
        // ahenk undoes the transposition but for those octaves.
        int ahenk = ((-t) % 12 + 12) % 12;
        if (ahenk > MaxFitAhenk)
            ahenk -= 12;
        cand.ahenk = ahenk;
        cand.octaves = (-t - ahenk) / 12;
        if (std::abs(ahenk) == MaxFitAhenk) {
            // Both ways are half an octave: the one nearer the written octave.
            const int other = -ahenk;
            const int otherOctaves = (-t - other) / 12;
            if (std::abs(otherOctaves) < std::abs(cand.octaves)) {
                cand.ahenk = other;
                cand.octaves = otherOctaves;
            }
        }
        if (best.notes < 0 || cand.key() < best.key())
            best = cand;
    }
    if (best.notes < 0) {
        // Nothing comes within reach of the pad: the nearest notes as tuned.
        fit.tune = mapToNearest(notes, fit.tuning);
        return fit;
    }

    for (int j = 0; j < PadNotes; ++j)
        fit.tuning.offsets[std::size_t(pad[std::size_t(j)])] = komasToCents(best.offsets[std::size_t(j)], 0.0);
    fit.tuning.offsets[CodeDo1] = fit.tuning.offsets[0]; // the same Do
    fit.tuning.ahenk = ahenkToCents(best.ahenk, 0);
    fit.octaves = best.octaves;
    std::vector<WrittenNote> sounding = notes;
    for (WrittenNote &n : sounding)
        n.pitch -= 12.0 * best.octaves;
    fit.tune = mapToNearest(sounding, fit.tuning);
    return fit;
}

PadFit bestFit(const std::vector<WrittenNote> &notes, const Tuning &current)
{
    PadFit fit = fitToPad(notes);
    MappedTune today = mapToNearest(notes, current);
    if (today.inPlace >= fit.tune.inPlace)
        return PadFit{current, 0, std::move(today)};
    return fit;
}

// A count as the summary reads it: in Turkish with its case ending ("15'i"),
// in a language whose translation turns the endings off, the number alone.
QString countWithSuffix(int n)
{
    // The translation says whether counts take the endings, as Qt's own
    // QT_LAYOUT_DIRECTION says which way a language is written.
    //: Translate as "no" unless counts in the language take the Turkish case endings ("15'i", "2'si").
    if (Words::tr("TURKISH_CASE_ENDINGS") == QLatin1String("no"))
        return QString::number(n);
    // The suffix follows the last word read aloud: its last vowel, and an
    // "s" after a vowel.
    static const char16_t *const units[] = {nullptr, u"i", u"si", u"ü", u"ü", u"i", u"sı", u"si", u"i", u"u"};
    static const char16_t *const tens[] = {nullptr, u"u", u"si", u"u", u"ı", u"si", u"ı", u"i", u"i", u"ı"};
    const long long v = std::llabs(static_cast<long long>(n));
    const char16_t *suffix;
    if (v == 0)
        suffix = u"ı"; // sıfır
    else if (v % 10)
        suffix = units[v % 10];
    else if (v / 10 % 10)
        suffix = tens[v / 10 % 10];
    else if (v / 100 % 10)
        suffix = u"ü"; // yüz
    else if (v / 1000 % 1000)
        suffix = u"i"; // bin
    else if (v / 1000000 % 1000)
        suffix = u"u"; // milyon
    else
        suffix = u"ı"; // milyar
    return QString::number(n) + QLatin1Char('\'') + QString::fromUtf16(suffix);
}

QString fitText(const PadFit &fit)
{
    const QString minus = QString(QChar(0x2212));
    const auto signedNumber = [&](int v) { return (v < 0 ? minus : QStringLiteral("+")) + QString::number(std::abs(v)); };
    const MappedTune &t = fit.tune;
    const int away = t.total - t.inPlace;
    QString text = away == 0 ? Words::tr("%1 nota: hepsi yerinde").arg(t.total)
                             : Words::tr("%1 nota: %2 yerinde, %3 taşındı")
                                   .arg(t.total)
                                   .arg(countWithSuffix(t.inPlace), countWithSuffix(away));
    const QString dot = QString::fromUtf8(" · ");
    const AhenkSplit ahenk = splitAhenk(fit.tuning.ahenk);
    if (ahenk.semitones != 0 || ahenk.komas != 0) {
        //: The ahenk: the pitch of the whole saz, moved by semitones.
        text += dot + Words::tr("ahenk %1").arg(signedNumber(ahenk.semitones));
        if (ahenk.komas != 0)
            text += QLatin1Char(' ') + Words::tr("%1 koma").arg(signedNumber(ahenk.komas));
    }
    QStringList frets;
    for (int code = 0; code < PadNotes; ++code) {
        const int komas = splitKomas(fit.tuning.offsets[std::size_t(code)]).komas;
        if (komas != 0)
            frets.append(noteTable()[std::size_t(code)].caption + QLatin1Char(' ')
                         + Words::tr("%1 koma").arg(signedNumber(komas)));
    }
    if (!frets.isEmpty())
        text += dot + frets.join(QStringLiteral(", "));
    return text;
}

} // namespace sev
