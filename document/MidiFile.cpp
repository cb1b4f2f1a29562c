#include "document/MidiFile.h"

#include <QCoreApplication>

#include "base/AtomicFile.h"
#include "base/Error.h"
#include "music/NoteTable.h"
#include "music/Tune.h"
#include "document/NoteFile.h"
#include "document/Smf.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace sev {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::MidiFile)
};
} // namespace

namespace {

constexpr int CodeDo1 = 12;
constexpr int CodeBitis = 13;
constexpr int DrumChannel = 9;
constexpr int SoundRate = 11025; // the rate of the note sounds' files
// Notes starting this close together while the first still sounds are one
// chord: keyboards and notation programs roll chords over a few ms, and an
// ornament's notes, however quick, end before the next begins.
constexpr std::int64_t ChordMs = 30;

bool carriesMarker(int code) { return code == CodeDo1 || code == CodeBitis; }

smf::Event meta(std::int64_t tick, std::uint8_t type, const QByteArray &data)
{
    smf::Event e;
    e.tick = tick;
    e.status = 0xFF;
    e.metaType = type;
    e.data = data;
    return e;
}

smf::Event channel(std::int64_t tick, std::uint8_t status, std::uint8_t d1, std::uint8_t d2 = 0)
{
    smf::Event e;
    e.tick = tick;
    e.status = status;
    e.data1 = d1;
    e.data2 = d2;
    return e;
}

} // namespace

int midiKeyOf(int code)
{
    return int(std::lround(midiPitchOf(code, Tuning{})));
}

double midiPitchOf(int code, const Tuning &tuning)
{
    const double hz = noteTable()[std::size_t(code)].sounding_hz;
    // BİTİŞ is a closing flourish that comes to rest on the low Do.
    const double pitch = hz > 0.0 ? hz : noteTable()[0].sounding_hz;
    // The table's pitches are given to the hundredth of a hertz: rounded
    // to a thousandth of a semitone they are the equal notes exactly.
    const double equal = std::round((69.0 + 12.0 * std::log2(pitch / 440.0)) * 1000.0) / 1000.0;
    return equal + tuning.centsOf(code) / 100.0;
}

int nearestNoteCode(double pitch, const Tuning &tuning)
{
    int best = -1;
    double bestD = 0.0, bestPitch = 0.0;
    for (int code = 0; code < NoteCount; ++code) {
        if (carriesMarker(code))
            continue;
        const double p = midiPitchOf(code, tuning);
        const double d = std::fabs(pitch - p);
        if (best < 0 || d < bestD - 1e-9 || (std::fabs(d - bestD) <= 1e-9 && p < bestPitch)) {
            best = code;
            bestD = d;
            bestPitch = p;
        }
    }
    return best;
}

int nearestNoteCode(int midiKey)
{
    return nearestNoteCode(double(midiKey), Tuning{});
}

bool isMidiPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi");
}

QByteArray midiFileOf(const QList<QString> &noteLines, const QString &trackName, const Tuning &tuning)
{
    const std::vector<TuneNote> tune = tuneOf(noteLines);
    // Each note as a key and the bend that brings the key to its pitch.
    struct Keyed {
        int key;
        int bend;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(tune.size());
    bool bends = false;
    for (const TuneNote &n : tune) {
        const double pitch = midiPitchOf(n.code, tuning);
        int key = int(std::lround(pitch));
        // An ahenk an octave down and a note flattened further can go below
        // the lowest key; the bend takes up what the key cannot.
        key = std::clamp(key, 0, 127);
        const double semitones = std::clamp(pitch - key, -double(MidiBendRange), double(MidiBendRange));
        const int bend = std::clamp(MidiBendCentre + int(std::lround(semitones * MidiBendCentre / MidiBendRange)),
                                    0, 2 * MidiBendCentre - 1);
        keyed.push_back({key, bend});
        bends = bends || bend != MidiBendCentre;
    }

    std::vector<smf::Event> events;
    events.reserve(tune.size() * 4 + 11);
    events.push_back(meta(0, 0x03, trackName.toUtf8()));
    events.push_back(meta(0, 0x51, QByteArray("\x07\xA1\x20", 3)));
    static_assert(MidiTempo == 0x07A120);
    events.push_back(channel(0, 0xC0, MidiProgramSitar));
    if (bends) {
        // Registered parameter 0 (the bend range) set to MidiBendRange
        // semitones, then no parameter selected, so that a stray data entry
        // cannot change it.
        for (const auto &[controller, value] : {std::pair{101, 0}, {100, 0}, {6, MidiBendRange}, {38, 0},
                                               {101, 127}, {100, 127}})
            events.push_back(channel(0, 0xB0, std::uint8_t(controller), std::uint8_t(value)));
    }
    int previousKey = -1;
    int currentBend = MidiBendCentre;
    for (std::size_t i = 0; i < tune.size(); ++i) {
        const TuneNote &n = tune[i];
        const int key = keyed[i].key;
        if (previousKey >= 0)
            events.push_back(channel(n.ms, 0x80, std::uint8_t(previousKey), 0));
        if (carriesMarker(n.code))
            events.push_back(meta(n.ms, 0x06, noteTable()[std::size_t(n.code)].caption.toUtf8()));
        if (keyed[i].bend != currentBend) {
            currentBend = keyed[i].bend;
            events.push_back(channel(n.ms, 0xE0, std::uint8_t(currentBend & 0x7F), std::uint8_t(currentBend >> 7)));
        }
        events.push_back(channel(n.ms, 0x90, std::uint8_t(key), MidiVelocity));
        previousKey = key;
    }
    std::int64_t end = 0;
    if (!tune.empty()) {
        const TuneNote &last = tune.back();
        const int samples = noteTable()[std::size_t(last.code)].samples;
        end = last.ms + (std::int64_t(samples) * 1000 + SoundRate / 2) / SoundRate;
        events.push_back(channel(end, 0x80, std::uint8_t(previousKey), 0));
    }
    events.push_back(meta(end, 0x2F, QByteArray()));
    return smf::writeType0(MidiDivision, events);
}

std::vector<WrittenNote> writtenNotesOfMidi(const QByteArray &bytes, const QString &path)
{
    smf::File file;
    try {
        file = smf::read(bytes);
    } catch (const smf::FormatError &e) {
        throw Error(ErrorKind::NotMidi, path, QString::fromStdString(e.what()));
    }
    const std::vector<std::int64_t> ms = smf::eventMilliseconds(file);
    std::vector<std::size_t> order(file.events.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ms[a] < ms[b]; });

    const QByteArray markerDo1 = noteTable()[CodeDo1].caption.toUtf8();
    const QByteArray markerBitis = noteTable()[CodeBitis].caption.toUtf8();
    std::vector<WrittenNote> out;
    // Each channel's bend in semitones, and the registered parameter its
    // data entry sets (the bend range is parameter 0).
    struct ChannelState {
        int bend = MidiBendCentre;
        double range = MidiBendRange;
        int rpnMsb = 127, rpnLsb = 127;
        double bendSemitones() const { return double(bend - MidiBendCentre) / MidiBendCentre * range; }
    };
    std::array<ChannelState, 16> channels{};
    // The notes sounding now, each with its start.
    struct Held {
        int channel, key;
        std::int64_t start;
    };
    std::vector<Held> held;
    // A note-off ends every sounding note of its key on its channel, as
    // synthesizers do.
    const auto release = [&](int channel, int key, bool onlyEarlier, std::int64_t now) {
        const auto before = held.size();
        std::erase_if(held, [&](const Held &h) {
            return h.channel == channel && h.key == key && (!onlyEarlier || h.start < now);
        });
        return held.size() != before;
    };
    int pendingMarker = -1; // a marker names the note that starts at its moment
    const auto noteOff = [](const smf::Event &e) {
        return e.kind() == 0x80 || (e.kind() == 0x90 && e.data2 == 0);
    };
    std::vector<bool> done;
    for (std::size_t i = 0; i < order.size();) {
        const std::int64_t now = ms[order[i]];
        std::size_t momentEnd = i;
        while (momentEnd < order.size() && ms[order[momentEnd]] == now)
            ++momentEnd;
        // A note that ends at the moment the next begins has ended before
        // it, whichever track lists its end first.
        done.assign(momentEnd - i, false);
        for (std::size_t m = i; m < momentEnd; ++m) {
            const smf::Event &e = file.events[order[m]];
            if (e.status < 0xF0 && noteOff(e))
                done[m - i] = release(e.channel(), e.data1, true, now);
        }
        for (std::size_t m = i; m < momentEnd; ++m) {
            if (done[m - i])
                continue;
            const smf::Event &e = file.events[order[m]];
            if (e.status == 0xFF) {
                if (e.metaType == 0x06 && (e.data == markerBitis || e.data == markerDo1))
                    pendingMarker = e.data == markerBitis ? CodeBitis : CodeDo1;
                continue;
            }
            if (e.status >= 0xF0)
                continue;
            ChannelState &ch = channels[std::size_t(e.channel())];
            if (e.kind() == 0xE0) {
                ch.bend = e.data1 | e.data2 << 7;
            } else if (e.kind() == 0xB0) {
                if (e.data1 == 101)
                    ch.rpnMsb = e.data2;
                else if (e.data1 == 100)
                    ch.rpnLsb = e.data2;
                else if (e.data1 == 6 && ch.rpnMsb == 0 && ch.rpnLsb == 0)
                    ch.range = e.data2 + std::fmod(ch.range, 1.0);
                else if (e.data1 == 38 && ch.rpnMsb == 0 && ch.rpnLsb == 0)
                    ch.range = std::floor(ch.range) + e.data2 / 100.0;
                else if (e.data1 == 121) // reset all controllers: the bend goes back to the middle
                    ch.bend = MidiBendCentre;
            } else if (e.channel() == DrumChannel) {
                // drums carry no melody
            } else if (noteOff(e)) {
                release(e.channel(), e.data1, false, now);
            } else if (e.kind() == 0x90) {
                const double pitch = e.data1 + ch.bendSemitones();
                // Notes that sound together are one chord, its highest note
                // at its first note's time: a note joins when another note
                // that started at most ChordMs before it is still held.
                const bool joins = !out.empty() && std::any_of(held.begin(), held.end(), [&](const Held &h) {
                    return now - h.start <= ChordMs;
                });
                if (joins)
                    out.back().pitch = std::max(out.back().pitch, pitch);
                else
                    out.push_back(WrittenNote{now, pitch, pendingMarker});
                pendingMarker = -1;
                held.push_back(Held{e.channel(), e.data1, now});
            }
        }
        pendingMarker = -1; // a marker without a note at its moment names nothing
        i = momentEnd;
    }
    return out;
}

MidiNotes noteLinesOfMidi(const QByteArray &bytes, const QString &path, const Tuning &tuning)
{
    const MappedTune tune = mapToNearest(writtenNotesOfMidi(bytes, path), tuning);
    return MidiNotes{tune.noteLines, tune.moved};
}

int openMidiFile(NoteList &list, const QString &path, const Tuning &tuning)
{
    MidiNotes notes;
    try {
        notes = noteLinesOfMidi(readWholeFile(path), path, tuning);
    } catch (const std::bad_alloc &) {
        throw Error(ErrorKind::FileOpen, path, Words::tr("Bellek yetersiz"));
    }
    list.assign(std::move(notes.noteLines));
    return notes.moved;
}

void saveMidiFile(const NoteList &list, const QString &path, const Tuning &tuning)
{
    writeFileAtomically(path, midiFileOf(list.noteLines(), QFileInfo(path).completeBaseName(), tuning));
}

} // namespace sev
