/*
 * Reads a MusicXML score, plain or zipped, into timed melody notes. ScoreReader makes one pass
 * over the partwise XML with a stream reader. It collects the part list and, for one chosen part,
 * measures holding notes placed in quarter notes, tempo marks, repeat barlines and endings;
 * divisions and key-signature komas carry over from one measure to the next. playingOrder unrolls
 * repeats and endings into the measure indices as played, and writtenNotesOfMusicXml walks them,
 * turning quarters into milliseconds at the running tempo and keeping the highest pitch of notes
 * that start together. musicXmlOfMxl first takes the score document out of an .mxl archive, and
 * each refusal throws an Error of kind NotMusicXml naming the path.
 */
#include "document/MusicXml.h"

#include <QCoreApplication>

#include "base/Error.h"
#include "music/Tuning.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <zip.h>

namespace sev {

namespace {
// Gives the helpers below a tr() under the sev::MusicXml translation context, so their messages
// are translated as one group.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::MusicXml)
};
} // namespace

namespace {

// The tempo in force until the first sound or metronome mark; a measure that sets none keeps the
// tempo of the measure played before it.
constexpr double DefaultTempo = 120.0; // quarter notes a minute
// A score that repeats more than this many measures in all is refused
// rather than read without end.
constexpr std::size_t MaxPlayedMeasures = 1000000;
// Bounds that no score means, so that no sum of times can overflow: a note
// or a move of at most 65536 quarter notes, a tempo between 1 and 100000
// quarter notes a minute, a tune of at most a year.
constexpr double MaxQuarters = 65536.0;
constexpr double MinTempo = 1.0, MaxTempo = 100000.0;
// 365 × 24 × 3600 × 1000 is 31,536,000,000 ms, more than a 32-bit int holds, so running times are
// summed in doubles and rounded to 64-bit integers.
constexpr double MaxTuneMs = 365.0 * 24 * 3600 * 1000;

// Builds the error without throwing it, so every refusal in this file gets the same kind and path
// from one place.
Error unreadable(const QString &path, const QString &why)
{
    return Error(ErrorKind::NotMusicXml, path, why);
}

// The komas of a Turkish accidental, by its MusicXML value or its SMuFL
// glyph name; 0 for any other.
int turkishKomas(const QString &value, const QString &glyph)
{
    // One table serves both lookups: the SMuFL glyph name is tried before the accidental's text,
    // so a glyph name wins over the text. Counts are signed, and negative lowers the note.
    static const std::map<QString, int> glyphs = {
        {QStringLiteral("accidentalKomaFlat"), -1},          {QStringLiteral("accidentalBakiyeFlat"), -4},
        {QStringLiteral("accidentalKucukMucennebFlat"), -5}, {QStringLiteral("accidentalBuyukMucennebFlat"), -8},
        {QStringLiteral("accidentalKomaSharp"), 1},          {QStringLiteral("accidentalBakiyeSharp"), 4},
        {QStringLiteral("accidentalKucukMucennebSharp"), 5}, {QStringLiteral("accidentalBuyukMucennebSharp"), 8},
        // MusicXML's own names for the classical ones
        {QStringLiteral("slash-flat"), -4},                  {QStringLiteral("double-slash-flat"), -8},
        {QStringLiteral("slash-quarter-sharp"), 5},          {QStringLiteral("slash-sharp"), 8},
        // folk notation's flats and sharps with the number of komas
        {QStringLiteral("flat-1"), -1}, {QStringLiteral("flat-2"), -2}, {QStringLiteral("flat-3"), -3},
        {QStringLiteral("flat-4"), -4}, {QStringLiteral("sharp-1"), 1}, {QStringLiteral("sharp-2"), 2},
        {QStringLiteral("sharp-3"), 3}, {QStringLiteral("sharp-4"), 4}, {QStringLiteral("sharp-5"), 5},
    };
    if (const auto it = glyphs.find(glyph); it != glyphs.end())
        return it->second;
    if (const auto it = glyphs.find(value); it != glyphs.end())
        return it->second;
    return 0;
}

// Turns a signed koma count into fractional semitones through KomaCents; zero komas gives zero.
double komasInSemitones(int komas) { return komas * KomaCents / 100.0; }

// The alter that MusicXML gives an accidental of the twelve notes and the
// quarter tones; nullopt for any other.
std::optional<double> plainAlter(const QString &accidental)
{
    // Quarter tones map to half a semitone. An empty or Turkish accidental gets nullopt, which
    // callers take as a sign to look at komas instead.
    static const std::map<QString, double> alters = {
        {QStringLiteral("flat"), -1.0},         {QStringLiteral("sharp"), 1.0},
        {QStringLiteral("quarter-flat"), -0.5}, {QStringLiteral("quarter-sharp"), 0.5},
    };
    const auto it = alters.find(accidental);
    return it != alters.end() ? std::optional<double>(it->second) : std::nullopt;
}

// A key signature's accidental written in komas: makam scores (those of
// the Turkish music archives among them) put the koma count of the makam's
// note in key-alter, e.g. B -1 with a quarter-flat for the segah, F +4 with a
// sharp for the eviç, while their notes carry the plain alter of the glyph
// (-0.5, +1), or a Turkish glyph with no alter (D -3 with a slash-flat for
// the saba's D, where the glyph alone would say four komas). Only a count
// that the glyph cannot mean as semitones is taken for komas: a whole number
// that points the glyph's way and differs from its alter, or, for a Turkish
// glyph, is at least two.
struct KeyKomas {
    // The key-accidental text; a note must carry exactly this accidental for the key's koma count
    // to replace its alter.
    QString accidental;
    int komas = 0;
};

struct XmlNote {
    double start = 0.0; // quarter notes from the start of its measure
    // In MIDI semitones, fractional when komas or a microtonal alter apply; C in octave 4 comes
    // out as 60.
    double pitch = 0.0;
};

// One measure of the chosen part as read, before repeats are unrolled; all positions are in
// quarter notes from its start.
struct Measure {
    std::vector<XmlNote> notes;
    std::vector<std::pair<double, double>> tempos; // (quarters into the measure, quarter notes a minute)
    // The furthest position any child reached, so a backup to start a second voice does not
    // shorten the measure.
    double length = 0.0;
    bool forwardRepeat = false;
    int backwardTimes = 0; // 0: no backward repeat
    QList<int> ending;     // the passes the ending that starts here is played on
    // Set by a stop or discontinue ending; playingOrder uses it to find the last measure of a
    // bracket it skips.
    bool endingEnds = false;
};

// Holds state across the whole read (divisions, key komas, whether the part was found), so each
// read needs a fresh instance.
class ScoreReader {
public:
    // Nothing is parsed until read() is called; parts() and measures() are empty before that.
    ScoreReader(const QByteArray &xml, const QString &path) : m_xml(xml), m_path(path) {}

    // Reads up to and into the part wanted; fills m_parts on the way.
    void read(const QString &partId, bool partsOnly)
    {
        // The first start element is the root. A document with none, whether empty or malformed
        // before its root, fails here with the no-score message.
        if (!m_xml.readNextStartElement())
            fail(Words::tr("İçinde bir partisyon yok."));
        if (m_xml.name() == QLatin1String("score-timewise"))
            fail(Words::tr("Zamana göre (timewise) yazılmış partisyonlar okunmaz; partisyonu partilere göre "
                           "(partwise) kaydedin."));
        if (m_xml.name() != QLatin1String("score-partwise"))
            fail(Words::tr("Bir MusicXML partisyonu değil."));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("part-list")) {
                readPartList();
                // scoreParts stops as soon as the part list is read; a score without a part list
                // is read on as a normal read.
                if (partsOnly)
                    return;
            } else if (m_xml.name() == QLatin1String("part") && !m_found) {
                // Only the first part whose id matches is read, or simply the first part when
                // partId is empty; any later part is skipped, even one with the same id.
                const QString id = m_xml.attributes().value(QLatin1String("id")).toString();
                if (partId.isEmpty() || id == partId) {
                    m_found = true;
                    readPart();
                } else {
                    m_xml.skipCurrentElement();
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // A stream error silently ends the loops above, so it is reported only here, with the line
        // where the reader stopped.
        if (m_xml.hasError())
            fail(Words::tr("%1 (satır %2)").arg(m_xml.errorString()).arg(m_xml.lineNumber()));
        if (!m_found)
            fail(partId.isEmpty() ? Words::tr("Hiç partisi yok.")
                                  : Words::tr("\"%1\" adlı bir partisi yok.").arg(partId));
    }

    QList<ScorePart> parts() const { return m_parts; }
    const std::vector<Measure> &measures() const { return m_measures; }

private:
    [[noreturn]] void fail(const QString &why) const { throw unreadable(m_path, why); }

    // Parses the trimmed text. Anything unparsable, NaN or infinite becomes 0, which callers treat
    // as absent: a zero tempo or divisions is ignored, and zero times means the default.
    double number(const QString &text) const
    {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? v : 0.0;
    }

    void readPartList()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("score-part")) {
                m_xml.skipCurrentElement();
                continue;
            }
            // A part without a part-name keeps an empty name; the name has its whitespace
            // collapsed.
            ScorePart part{m_xml.attributes().value(QLatin1String("id")).toString(), {}};
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("part-name"))
                    part.name = m_xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
                else
                    m_xml.skipCurrentElement();
            }
            m_parts.append(part);
        }
    }

    void readPart()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("measure"))
                readMeasure();
            else
                m_xml.skipCurrentElement();
        }
    }

    // Walks the measure's children in document order. pos is the current time in quarters from the
    // measure's start; notes advance it and backup or forward move it. lastStart is where the last
    // non-chord note began, so chord notes can share it.
    void readMeasure()
    {
        Measure m;
        double pos = 0.0, lastStart = 0.0;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("attributes")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("key")) {
                        readKey();
                    } else if (m_xml.name() == QLatin1String("divisions")) {
                        // Divisions per quarter note stay in m_divisions for every later measure
                        // until changed; a zero or negative value is ignored, so durations are
                        // never divided by it.
                        const double d = number(m_xml.readElementText(QXmlStreamReader::SkipChildElements));
                        if (d > 0)
                            m_divisions = d;
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
            } else if (name == QLatin1String("direction")) {
                readDirection(m, pos);
            } else if (name == QLatin1String("sound")) {
                // A sound element placed directly in the measure sets a tempo at the current
                // position, just as one inside a direction does.
                addTempo(m, pos, number(m_xml.attributes().value(QLatin1String("tempo")).toString()));
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("note")) {
                readNote(m, pos, lastStart);
            } else if (name == QLatin1String("backup") || name == QLatin1String("forward")) {
                double d = 0.0;
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("duration"))
                        d = std::clamp(number(m_xml.readElementText(QXmlStreamReader::SkipChildElements)) / m_divisions,
                                       0.0, MaxQuarters);
                    else
                        m_xml.skipCurrentElement();
                }
                // The lower clamp keeps a backup past the measure's start from giving negative
                // times; the upper one keeps the overflow bound.
                pos = std::clamp(name == QLatin1String("backup") ? pos - d : pos + d, 0.0, MaxQuarters);
            } else if (name == QLatin1String("barline")) {
                readBarline(m);
            } else {
                m_xml.skipCurrentElement();
            }
            // Taken after every child, so the measure ends at the furthest point reached even when
            // the last child moves back.
            m.length = std::max(m.length, pos);
        }
        m_measures.push_back(std::move(m));
    }

    // A new key signature replaces the one before.
    void readKey()
    {
        // The previous key's koma counts are dropped even when the new key has none.
        m_keyKomas.clear();
        QString step;
        double alter = 0.0;
        while (m_xml.readNextStartElement()) {
            const auto n = m_xml.name();
            const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            if (n == QLatin1String("key-step")) {
                step = text;
                // A new step resets alter, so a key-alter that belonged to the previous step is
                // not carried over.
                alter = 0.0;
            } else if (n == QLatin1String("key-alter")) {
                alter = number(text);
            } else if (n == QLatin1String("key-accidental") && step.size() == 1) {
                // Example: key-alter -1 with a flat equals the flat's plain alter, so it stays a
                // semitone. key-alter 2 with sharp-2 is a Turkish glyph with a count of at least
                // two, so it is taken as two komas, provided MaxNoteKomas allows it. An accidental
                // of neither kind gives a zero glyph count and is never taken for komas.
                const std::optional<double> plain = plainAlter(text);
                const int glyphKomas = turkishKomas(text, {});
                const bool whole = std::fabs(alter - std::round(alter)) < 1e-6;
                bool komas = whole && std::fabs(alter) <= MaxNoteKomas;
                if (plain)
                    komas = komas && alter * *plain > 0.0 && std::fabs(alter - *plain) > 1e-6;
                else // a Turkish glyph: a count of one could be its semitone
                    komas = komas && alter * glyphKomas > 0.0 && std::fabs(alter) >= 2.0;
                if (komas)
                    m_keyKomas[step[0]] = KeyKomas{text, int(std::lround(alter))};
            }
        }
    }

    // Non-positive tempos, whether absent or unparsable, are dropped; the rest are clamped into
    // MinTempo to MaxTempo and recorded in reading order, to be sorted later.
    static void addTempo(Measure &m, double pos, double bpm)
    {
        if (bpm > 0.0)
            m.tempos.emplace_back(pos, std::clamp(bpm, MinTempo, MaxTempo));
    }

    void readDirection(Measure &m, double pos)
    {
        double sound = 0.0, metronome = 0.0;
        // Turns a metronome mark into quarter notes a minute: the unit in quarters times
        // per-minute, so a dotted quarter at 60 gives 1.5 × 60 = 90. An unknown unit gives 0 and
        // is ignored, and only the first complete mark in a direction counts.
        const auto readMetronome = [&] {
            double unit = 0.0, perMinute = 0.0;
            while (m_xml.readNextStartElement()) {
                const auto n = m_xml.name();
                if (n == QLatin1String("beat-unit")) {
                    static const std::map<QString, double> units = {
                        {QStringLiteral("whole"), 4.0}, {QStringLiteral("half"), 2.0}, {QStringLiteral("quarter"), 1.0},
                        {QStringLiteral("eighth"), 0.5}, {QStringLiteral("16th"), 0.25}, {QStringLiteral("32nd"), 0.125}};
                    const auto it = units.find(m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
                    unit = it != units.end() ? it->second : 0.0;
                } else if (n == QLatin1String("beat-unit-dot")) {
                    unit *= 1.5;
                    m_xml.skipCurrentElement();
                } else if (n == QLatin1String("per-minute")) {
                    perMinute = number(m_xml.readElementText(QXmlStreamReader::SkipChildElements));
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            if (unit > 0.0 && perMinute > 0.0 && metronome == 0.0)
                metronome = unit * perMinute;
        };
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("sound")) {
                sound = number(m_xml.attributes().value(QLatin1String("tempo")).toString());
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == QLatin1String("direction-type")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("metronome"))
                        readMetronome();
                    else
                        m_xml.skipCurrentElement();
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // The sound element is the playback tempo; a metronome mark alone
        // is one as well.
        addTempo(m, pos, sound > 0.0 ? sound : metronome);
    }

    // Reads all of a note's children first, because whether it is a chord, grace, rest or tie
    // continuation decides how time moves and whether anything is recorded.
    void readNote(Measure &m, double &pos, double &lastStart)
    {
        bool grace = false, chord = false, rest = false, tieStop = false, pitched = false;
        QString step, accidental, glyph;
        double alter = 0.0, duration = 0.0;
        int octave = 4;
        while (m_xml.readNextStartElement()) {
            const auto n = m_xml.name();
            if (n == QLatin1String("grace")) {
                grace = true;
                m_xml.skipCurrentElement();
            } else if (n == QLatin1String("chord")) {
                chord = true;
                m_xml.skipCurrentElement();
            } else if (n == QLatin1String("rest") || n == QLatin1String("unpitched")) {
                rest = true;
                m_xml.skipCurrentElement();
            } else if (n == QLatin1String("pitch")) {
                pitched = true;
                while (m_xml.readNextStartElement()) {
                    const auto p = m_xml.name();
                    const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                    if (p == QLatin1String("step"))
                        step = text;
                    else if (p == QLatin1String("alter"))
                        alter = std::clamp(number(text), -12.0, 12.0); // an octave is the most any alter means
                    else if (p == QLatin1String("octave"))
                        octave = int(std::clamp(number(text), -1.0, 10.0));
                }
            } else if (n == QLatin1String("duration")) {
                duration = std::max(0.0, number(m_xml.readElementText(QXmlStreamReader::SkipChildElements)));
            } else if (n == QLatin1String("tie")) {
                tieStop = tieStop || m_xml.attributes().value(QLatin1String("type")) == QLatin1String("stop");
                m_xml.skipCurrentElement();
            } else if (n == QLatin1String("accidental")) {
                glyph = m_xml.attributes().value(QLatin1String("smufl")).toString();
                accidental = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (grace)
            return; // an ornament: no time of its own, left out
        // A chord note starts where the previous note did and leaves pos alone; only the first
        // note of the chord advances time.
        const double start = chord ? lastStart : pos;
        if (!chord) {
            lastStart = pos;
            // Duration is counted in divisions: with divisions 2, a duration of 3 advances pos by
            // 1.5 quarters. Rests and tie continuations still advance time even though they add no
            // note.
            pos = std::min(pos + std::min(duration / m_divisions, MaxQuarters), MaxQuarters);
        }
        // A step letter's index in this string is its semitones above C: C 0, D 2, E 4, F 5, G 7,
        // A 9, B 11.
        static const QString steps = QStringLiteral("C D EF G A B");
        const qsizetype stepIndex = step.size() == 1 ? steps.indexOf(step[0]) : -1;
        // Tie continuations are dropped so a tied note sounds once, from its first start;
        // unpitched notes are treated as rests.
        if (rest || !pitched || tieStop || stepIndex < 0)
            return;
        // First choice: the key's koma count, when the note repeats the key's accidental with that
        // accidental's plain or a whole alter. Next, a fractional alter is rounded to the nearest
        // whole koma; then a Turkish accidental's own count applies. Otherwise the whole alter
        // stands as written.
        double semitones = alter;
        const auto key = m_keyKomas.find(step[0]);
        const std::optional<double> plain = plainAlter(accidental);
        if (key != m_keyKomas.end() && !accidental.isEmpty() && accidental == key->second.accidental
            && (plain ? *plain == alter : std::fabs(alter - std::round(alter)) < 1e-6))
            semitones = komasInSemitones(key->second.komas); // the makam's note, as the key counts it
        else if (std::fabs(alter - std::round(alter)) > 1e-6)
            semitones = komasInSemitones(int(std::lround(alter * 100.0 / KomaCents)));
        else if (const int komas = turkishKomas(accidental, glyph))
            semitones = komasInSemitones(komas);
        // A4 with no alter is (4 + 1) × 12 + 9 = 69.
        m.notes.push_back({start, (octave + 1) * 12.0 + double(stepIndex) + semitones});
    }

    void readBarline(Measure &m)
    {
        while (m_xml.readNextStartElement()) {
            const auto n = m_xml.name();
            const auto attrs = m_xml.attributes();
            if (n == QLatin1String("repeat")) {
                if (attrs.value(QLatin1String("direction")) == QLatin1String("forward")) {
                    m.forwardRepeat = true;
                } else {
                    const double times = number(attrs.value(QLatin1String("times")).toString());
                    // times="3" plays the span three times. A missing, unparsable or below-one
                    // value means the usual two, and more than 100 is capped at 100.
                    m.backwardTimes = times >= 1.0 ? int(std::min(times, 100.0)) : 2;
                }
            } else if (n == QLatin1String("ending")) {
                const auto type = attrs.value(QLatin1String("type"));
                if (type == QLatin1String("start")) {
                    m.ending.clear();
                    // number="1, 2" gives passes 1 and 2. Parts that are not positive numbers are
                    // dropped, so an ending can come out empty, which playingOrder treats as no
                    // ending.
                    for (const QString &part : attrs.value(QLatin1String("number")).toString().split(QLatin1Char(',')))
                        if (const int pass = int(number(part)); pass > 0)
                            m.ending.append(pass);
                } else {
                    m.endingEnds = true; // stop or discontinue
                }
            }
            // Both elements keep all they mean in attributes, so their content is skipped once the
            // attributes are read.
            m_xml.skipCurrentElement();
        }
    }

    QXmlStreamReader m_xml;
    QString m_path;
    QList<ScorePart> m_parts;
    std::vector<Measure> m_measures;
    // Carries from measure to measure; it is 1 until the score sets it.
    double m_divisions = 1.0;
    bool m_found = false;
    std::map<QChar, KeyKomas> m_keyKomas; // by step

};

// The measures in the order they are played.
std::vector<std::size_t> playingOrder(const std::vector<Measure> &measures, const QString &path)
{
    // Walks measure indices with a pass counter: repeatStart is where a backward repeat returns,
    // and pass picks the ending. Example: four measures with a times-less backward repeat on
    // measure 1 give 0, 1, 0, 1, 2, 3. On pass 1 the repeat jumps back; on pass 2 it falls through
    // and sets repeatStart to 2.
    std::vector<std::size_t> order;
    std::size_t repeatStart = 0;
    int pass = 1;
    bool jumped = false;
    for (std::size_t i = 0; i < measures.size();) {
        const Measure &m = measures[i];
        // After a jump back, the forward repeat at repeatStart must not reset pass, or the repeat
        // would loop forever on pass 1.
        if (m.forwardRepeat && !(jumped && i == repeatStart)) {
            repeatStart = i;
            pass = 1;
        }
        jumped = false;
        // Example: a backward repeat on measure 2 under ending 1, with measure 3 under ending 2,
        // plays 0, 1, 2, 0, 1, 3. On pass 2 the measures of ending 1 are skipped until the bracket
        // ends or a new ending starts.
        if (!m.ending.isEmpty() && !m.ending.contains(pass)) {
            // Not this pass's ending: on past its last measure.
            std::size_t j = i;
            while (!measures[j].endingEnds && j + 1 < measures.size() && measures[j + 1].ending.isEmpty())
                ++j;
            i = j + 1;
            continue;
        }
        order.push_back(i);
        // Refuses repeat structures whose played measures pass MaxPlayedMeasures, so the order
        // cannot grow without bound.
        if (order.size() > MaxPlayedMeasures)
            throw unreadable(path, Words::tr("Tekrarları hiç bitmiyor."));
        if (m.backwardTimes > 0 && pass < m.backwardTimes) {
            ++pass;
            i = repeatStart;
            jumped = true;
            continue;
        }
        const bool endingFollows = i + 1 < measures.size() && !measures[i + 1].ending.isEmpty();
        // After a repeat's last pass, or where an ending closes, the next repeat starts fresh at
        // the following measure, unless another ending follows: that ending still needs the
        // current pass number.
        if ((m.backwardTimes > 0 || m.endingEnds) && !endingFollows) {
            repeatStart = i + 1;
            pass = 1;
        }
        ++i;
    }
    return order;
}

} // namespace

bool isMusicXmlPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Case-insensitive and by suffix alone; .mxl counts too, though its bytes are a zip archive
    // that musicXmlOfMxl has to unpack first.
    return suffix == QLatin1String("musicxml") || suffix == QLatin1String("xml") || isCompressedMusicXmlPath(path);
}

bool isCompressedMusicXmlPath(const QString &path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("mxl");
}

QList<ScorePart> scoreParts(const QByteArray &xml, const QString &path)
{
    ScoreReader reader(xml, path);
    // Stops after the part list, so no measures are read; the ids it returns are what
    // writtenNotesOfMusicXml matches partId against.
    reader.read({}, true);
    return reader.parts();
}

std::vector<WrittenNote> writtenNotesOfMusicXml(const QByteArray &xml, const QString &path, const QString &partId)
{
    ScoreReader reader(xml, path);
    reader.read(partId, false);
    const std::vector<Measure> &measures = reader.measures();

    std::vector<WrittenNote> out;
    double measureStartMs = 0.0;
    double tempo = DefaultTempo;
    for (const std::size_t index : playingOrder(measures, path)) {
        const Measure &m = measures[index];
        // Copied and stably sorted by position, so changes at the same point keep document order
        // and the last of them wins in msAt.
        std::vector<std::pair<double, double>> tempos = m.tempos;
        std::stable_sort(tempos.begin(), tempos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        // The tempo in force at the end of the measure played before, which may be a later measure
        // when a repeat jumps back.
        const double startTempo = tempo;
        // Milliseconds from the measure's start to a point in it.
        const auto msAt = [&](double quarters) {
            // Example: starting at 120 with a change to 60 at quarter 2, quarter 3 lies 2 × 500 +
            // 1 × 1000 = 2000 ms in.
            double ms = 0.0, at = 0.0, bpm = startTempo;
            for (const auto &[where, changed] : tempos) {
                if (where > quarters)
                    break;
                ms += (where - at) * 60000.0 / bpm;
                at = where;
                bpm = changed;
            }
            return ms + (quarters - at) * 60000.0 / bpm;
        };
        for (const XmlNote &n : m.notes)
            out.push_back({std::llround(measureStartMs + msAt(n.start)), n.pitch, -1});
        measureStartMs += msAt(m.length);
        if (measureStartMs > MaxTuneMs)
            throw unreadable(path, Words::tr("Bir yıldan uzun sürüyor."));
        // The last change by position becomes the tempo for the next measure in playing order.
        if (!tempos.empty())
            tempo = tempos.back().second;
    }
    // Notes that start together are their highest one.
    std::stable_sort(out.begin(), out.end(), [](const WrittenNote &a, const WrittenNote &b) { return a.ms < b.ms; });
    // Chord notes, and notes of other voices starting at the same time, share a millisecond after
    // sorting and merge into one note at the highest pitch.
    std::vector<WrittenNote> melody;
    for (const WrittenNote &n : out) {
        if (!melody.empty() && melody.back().ms == n.ms)
            melody.back().pitch = std::max(melody.back().pitch, n.pitch);
        else
            melody.push_back(n);
    }
    return melody;
}

QByteArray musicXmlOfMxl(const QByteArray &bytes, const QString &path)
{
    // libzip reads the container from memory; the buffer outlives the
    // archive, which frees the source with itself.
    zip_error_t error;
    zip_error_init(&error);
    // Flag 0 leaves the bytes owned by the QByteArray; they outlive the archive because it is
    // closed before this function returns.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw unreadable(path, Words::tr("Bellek yetersiz."));
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // On failure the source still belongs to the caller and must be freed here; only a
        // successful open hands it to the archive.
        zip_source_free(source);
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw unreadable(path, Words::tr("Sıkıştırılmış bir MusicXML dosyası değil (%1).").arg(why));
    }
    zip_error_fini(&error);
    // zip_close runs on every exit from here on, the throws inside readEntry included.
    const std::unique_ptr<zip_t, int (*)(zip_t *)> closer(archive, zip_close);

    // A missing entry, or one with no known size or that will not open, gives nullopt so the
    // caller can try elsewhere. An oversized entry or a short read throws, so a damaged score is
    // not taken for an absent one.
    const auto readEntry = [&](const char *name) -> std::optional<QByteArray> {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(archive, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        // A score is a few megabytes at most; a claimed size far past that
        // is a broken or hostile file.
        if (st.size > (zip_uint64_t(256) << 20))
            throw unreadable(path, Words::tr("Partisyonu çok büyük."));
        zip_file_t *file = zip_fopen(archive, name, 0);
        if (!file)
            return std::nullopt;
        // Left uninitialized because a full read overwrites all of it, and a short read throws
        // before the buffer is used.
        QByteArray out(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, out.data(), st.size);
        zip_fclose(file);
        if (got != zip_int64_t(st.size))
            throw unreadable(path, Words::tr("Partisyonu açılamıyor."));
        return out;
    };

    QByteArray rootName;
    // The score is the first rootfile's full-path in META-INF/container.xml; a missing or
    // malformed container leaves rootName empty for the fallback below.
    if (const auto container = readEntry("META-INF/container.xml")) {
        QXmlStreamReader xml(*container);
        while (!xml.atEnd() && rootName.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rootfile"))
                rootName = xml.attributes().value(QLatin1String("full-path")).toUtf8();
        }
    }
    // Fallback: the first entry in archive order outside META-INF whose name ends in .musicxml or
    // .xml, compared case-insensitively.
    if (rootName.isEmpty()) {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count && rootName.isEmpty(); ++i) {
            const QByteArray name(zip_get_name(archive, zip_uint64_t(i), 0));
            const QByteArray lower = name.toLower();
            if (!name.startsWith("META-INF/") && (lower.endsWith(".musicxml") || lower.endsWith(".xml")))
                rootName = name;
        }
    }
    if (rootName.isEmpty())
        throw unreadable(path, Words::tr("İçinde bir partisyon yok."));
    const auto score = readEntry(rootName.constData());
    // A rootfile named by the container but absent from the archive is an error; it does not fall
    // back to a search.
    if (!score)
        throw unreadable(path, Words::tr("\"%1\" partisyonu eksik.").arg(QString::fromUtf8(rootName)));
    return *score;
}

} // namespace sev
