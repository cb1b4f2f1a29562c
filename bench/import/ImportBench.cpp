// Opens every .xml, .musicxml, .mxl, .mid and .midi file of a folder through
// the program's own readers and fit (the path `sevrinto --export` takes with
// the equal tuning) and prints, per tune:
//   notes    the notes read;
//   kept     the notes whose sounding pitch on the pad, after one
//            transposition for the whole tune, is within half a koma of
//            the written pitch (the transposition is the one that keeps
//            the most notes, whatever the fit chose);
//   pauses   whether every pause is within 1 ms of the score's, the
//            score's times worked out here from its durations and tempo
//            marks, not by the reader (scores with repeats and MIDI files
//            are checked against their note-on times only: every line
//            on a note of the file, every note of the file on a line or
//            in a chord with one, else "missed");
// then the share of tunes with at least 95 % kept and the median.
//   sevrinto_import_bench FOLDER [--verbose]
#include "base/Error.h"
#include "document/Exports.h"
#include "document/MidiFile.h"
#include "document/MusicXml.h"
#include "document/Smf.h"
#include "document/TuneFit.h"
#include "music/NoteLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

using namespace sev;

namespace {

// Notes of a MIDI file that start within this long of one another while the
// first still sounds are one chord (the reader's rule).
constexpr std::int64_t ChordWindowMs = 30;

// The onsets a score's durations and tempo marks give, in milliseconds from
// the start, worked out without the program's reader: the first part, every
// note that is not a grace note, a chord's later note or a tied
// continuation. Empty when the score repeats (the reader's order of
// measures is then what would be checked, not the score).
struct ScoreTimes {
    std::vector<std::int64_t> onsets;
    bool repeats = false;
};

ScoreTimes scoreTimes(const QByteArray &xml)
{
    ScoreTimes out;
    QXmlStreamReader r(xml);
    double divisions = 1.0, tempo = 120.0;
    double measureStartMs = 0.0, pos = 0.0, measureLen = 0.0;  // pos in quarters into the measure
    std::vector<std::pair<double, double>> tempoAt;             // within the measure: (quarters, bpm)
    bool inPart = false, donePart = false;
    std::set<std::int64_t> onsets;
    const auto msInMeasure = [&](double quarters, double startTempo) {
        double at = 0.0, bpm = startTempo, t = 0.0;
        for (const auto &[where, b] : tempoAt) {
            if (where > quarters)
                break;
            t += (where - at) * 60000.0 / bpm;
            at = where;
            bpm = b;
        }
        return t + (quarters - at) * 60000.0 / bpm;
    };
    double measureTempo = tempo;
    std::vector<double> pending; // the measure's onsets, in quarters into it
    while (!r.atEnd() && !donePart) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("part") && inPart) {
            donePart = true;
        } else if (r.isStartElement()) {
            const auto n = r.name();
            if (n == QLatin1String("part")) {
                inPart = true;
            } else if (!inPart) {
                continue;
            } else if (n == QLatin1String("measure")) {
                pos = measureLen = 0.0;
                tempoAt.clear();
                pending.clear();
                measureTempo = tempo;
            } else if (n == QLatin1String("divisions")) {
                const double d = r.readElementText().toDouble();
                if (d > 0)
                    divisions = d;
            } else if (n == QLatin1String("sound")) {
                const double t = r.attributes().value(QLatin1String("tempo")).toDouble();
                if (t > 0) {
                    tempoAt.emplace_back(pos, t);
                    tempo = t;
                }
            } else if (n == QLatin1String("repeat") || n == QLatin1String("ending")) {
                out.repeats = true;
            } else if (n == QLatin1String("backup") || n == QLatin1String("forward")) {
                const bool back = n == QLatin1String("backup");
                double d = 0.0;
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("duration"))
                        d = r.readElementText().toDouble() / divisions;
                    else
                        r.skipCurrentElement();
                }
                pos = back ? std::max(0.0, pos - d) : pos + d;
                measureLen = std::max(measureLen, pos);
            } else if (n == QLatin1String("note")) {
                bool grace = false, chord = false, rest = false, tiedOn = false;
                double d = 0.0;
                while (r.readNextStartElement()) {
                    const auto e = r.name();
                    if (e == QLatin1String("grace"))
                        grace = true;
                    else if (e == QLatin1String("chord"))
                        chord = true;
                    else if (e == QLatin1String("rest"))
                        rest = true;
                    else if (e == QLatin1String("tie") && r.attributes().value(QLatin1String("type")) == QLatin1String("stop"))
                        tiedOn = true;
                    if (e == QLatin1String("duration"))
                        d = r.readElementText().toDouble() / divisions;
                    else
                        r.skipCurrentElement();
                }
                if (grace || chord)
                    continue;
                if (!rest && !tiedOn)
                    pending.push_back(pos);
                pos += d;
                measureLen = std::max(measureLen, pos);
            }
        } else if (r.isEndElement() && inPart && r.name() == QLatin1String("measure")) {
            std::stable_sort(tempoAt.begin(), tempoAt.end());
            for (const double at : pending)
                onsets.insert(std::llround(measureStartMs + msInMeasure(at, measureTempo)));
            measureStartMs += msInMeasure(measureLen, measureTempo);
        }
    }
    out.onsets.assign(onsets.begin(), onsets.end());
    return out;
}

// Note-on times of a MIDI file (drums left out), from its own events.
std::vector<std::int64_t> midiOnsets(const QByteArray &bytes)
{
    const smf::File file = smf::read(bytes);
    const std::vector<std::int64_t> ms = smf::eventMilliseconds(file);
    std::set<std::int64_t> on;
    for (std::size_t i = 0; i < file.events.size(); ++i) {
        const smf::Event &e = file.events[i];
        if (e.kind() == 0x90 && e.data2 > 0 && e.channel() != 9)
            on.insert(ms[i]);
    }
    return {on.begin(), on.end()};
}

struct Result {
    QString name;
    int notes = 0, kept = 0;
    std::optional<bool> pausesExact; // nullopt: not read
    bool pausesAgainstScore = false;
    int badPauses = 0;
    int missed = 0; // a MIDI file's onsets that start no line
    QString fit;
};

double share(const Result &r) { return r.notes ? 100.0 * r.kept / r.notes : 0.0; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: sevrinto_import_bench FOLDER [--verbose]\n");
        return 2;
    }
    const bool verbose = argc > 2 && QByteArray(argv[2]) == "--verbose";
    QDir dir(QString::fromLocal8Bit(argv[1]));
    const QStringList files = dir.entryList({QStringLiteral("*.xml"), QStringLiteral("*.musicxml"),
                                             QStringLiteral("*.mxl"), QStringLiteral("*.mid"),
                                             QStringLiteral("*.midi")},
                                            QDir::Files, QDir::Name);
    std::vector<Result> results;
    int unreadable = 0;
    std::printf("%-60s %6s %6s %7s %-12s %s\n", "tune", "notes", "kept", "%", "pauses", "fit");
    for (const QString &file : files) {
        const QString path = dir.filePath(file);
        Result res;
        res.name = file;
        try {
            const std::vector<WrittenNote> written = *readWrittenNotes(path);
            const PadFit fit = bestFit(written, Tuning{});
            res.notes = int(written.size());
            res.fit = fitText(fit);

            // The pad's sounding pitch of each note less its written pitch;
            // the transposition is the difference that most notes share.
            std::vector<double> diff;
            std::vector<std::int64_t> lineOnsets;
            std::int64_t at = 0;
            for (std::size_t i = 0; i < written.size(); ++i) {
                const QString &text = fit.tune.noteLines[qsizetype(i)];
                const NoteLine line(text);
                diff.push_back(midiPitchOf(line.code(), fit.tuning) - written[i].pitch);
                at += line.pause();
                lineOnsets.push_back(at);
            }
            std::vector<double> sorted = diff;
            std::sort(sorted.begin(), sorted.end());
            for (double t : sorted) {
                const auto lo = std::lower_bound(sorted.begin(), sorted.end(), t - 1e-6);
                const auto hi = std::upper_bound(sorted.begin(), sorted.end(), t + 2 * InPlaceSemitones + 1e-6);
                res.kept = std::max(res.kept, int(hi - lo));
            }

            // Every pause against the score's own times.
            std::vector<std::int64_t> expected;
            const QByteArray bytes = [&] {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }();
            if (isMusicXmlPath(path)) {
                const ScoreTimes times =
                    scoreTimes(isCompressedMusicXmlPath(path) ? musicXmlOfMxl(bytes, path) : bytes);
                res.pausesAgainstScore = !times.repeats;
                expected = times.onsets;
            } else {
                expected = midiOnsets(bytes);
            }
            if (res.pausesAgainstScore) {
                // One line for each onset, each within 1 ms of it.
                if (expected.size() != lineOnsets.size())
                    res.badPauses = int(std::max(expected.size(), lineOnsets.size()) -
                                        std::min(expected.size(), lineOnsets.size()));
                for (std::size_t i = 0; i < std::min(expected.size(), lineOnsets.size()); ++i)
                    if (std::llabs(expected[i] - lineOnsets[i]) > 1)
                        ++res.badPauses;
            } else {
                // Every line starts on a note of the file, and every note of
                // the file starts a line or sounds within a chord's 30 ms of
                // one (a note left out would not show otherwise).
                for (std::int64_t t : lineOnsets) {
                    const auto it = std::lower_bound(expected.begin(), expected.end(), t - 1);
                    if (it == expected.end() || *it > t + 1)
                        ++res.badPauses;
                }
                for (std::int64_t t : expected) {
                    const auto it = std::upper_bound(lineOnsets.begin(), lineOnsets.end(), t + 1);
                    if (it == lineOnsets.begin() || t - *std::prev(it) > ChordWindowMs)
                        ++res.missed;
                }
            }
            res.pausesExact = res.badPauses == 0 && res.missed == 0;
            if (verbose) {
                std::printf("  transposition candidates for %s:\n", qPrintable(file));
                std::map<long, int> hist;
                for (double d : diff)
                    ++hist[std::lround(d * 53.0 / 12.0)];
                for (const auto &[k, c] : hist)
                    std::printf("    %+ld komas: %d\n", k, c);
            }
        } catch (const Error &e) {
            ++unreadable;
            std::printf("%-60s unreadable: %s\n", qPrintable(file), qPrintable(e.reason()));
            continue;
        }
        std::printf("%-60s %6d %6d %6.1f%% %-12s %s\n", qPrintable(res.name.left(60)), res.notes, res.kept, share(res),
                    qPrintable(res.badPauses ? QStringLiteral("%1 off").arg(res.badPauses)
                               : res.missed      ? QStringLiteral("%1 missed").arg(res.missed)
                               : res.pausesAgainstScore ? QStringLiteral("exact")
                                                        : QStringLiteral("on notes")),
                    qPrintable(res.fit));
        results.push_back(res);
    }
    if (results.empty()) {
        std::printf("no tune read (%d unreadable)\n", unreadable);
        return 1;
    }
    std::vector<double> shares;
    int good = 0, exact = 0;
    for (const Result &r : results) {
        shares.push_back(share(r));
        good += share(r) >= 95.0;
        exact += r.pausesExact.value_or(false);
    }
    std::sort(shares.begin(), shares.end());
    const std::size_t n = shares.size();
    const double median = n % 2 ? shares[n / 2] : (shares[n / 2 - 1] + shares[n / 2]) / 2;
    std::printf("\ntunes %zu (unreadable %d); at >= 95 %%: %d (%.1f %%); median %.1f %%; every pause exact: %d of %zu\n",
                n, unreadable, good, 100.0 * good / double(n), median, exact, n);
    return 0;
}
