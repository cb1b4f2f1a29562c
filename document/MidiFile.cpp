#include "document/MidiFile.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/NoteTable.h"
#include "core/Tune.h"
#include "document/NoteFile.h"
#include "document/Smf.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace sev {

namespace {

constexpr int CodeDo1 = 12;
constexpr int CodeBitis = 13;
constexpr int DrumChannel = 9;
constexpr int SoundRate = 11025; // the rate of the note sounds' files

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
    const double hz = noteTable()[std::size_t(code)].sounding_hz;
    // BİTİŞ is a closing flourish that comes to rest on the low Do.
    const double pitch = hz > 0.0 ? hz : noteTable()[0].sounding_hz;
    return int(std::lround(69.0 + 12.0 * std::log2(pitch / 440.0)));
}

int nearestNoteCode(int midiKey)
{
    int best = 0;
    for (int code = 1; code < NoteCount; ++code) {
        if (carriesMarker(code))
            continue;
        const int d = std::abs(midiKey - midiKeyOf(code));
        const int bestD = std::abs(midiKey - midiKeyOf(best));
        if (d < bestD || (d == bestD && midiKeyOf(code) < midiKeyOf(best)))
            best = code;
    }
    return best;
}

bool isMidiPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi");
}

QByteArray midiFileOf(const QList<QString> &noteLines, const QString &trackName)
{
    const std::vector<TuneNote> tune = tuneOf(noteLines);
    std::vector<smf::Event> events;
    events.reserve(tune.size() * 3 + 5);
    events.push_back(meta(0, 0x03, trackName.toUtf8()));
    events.push_back(meta(0, 0x51, QByteArray("\x07\xA1\x20", 3)));
    static_assert(MidiTempo == 0x07A120);
    events.push_back(channel(0, 0xC0, MidiProgramSitar));
    int previousKey = -1;
    for (const TuneNote &n : tune) {
        const int key = midiKeyOf(n.code);
        if (previousKey >= 0)
            events.push_back(channel(n.ms, 0x80, std::uint8_t(previousKey), 0));
        if (carriesMarker(n.code))
            events.push_back(meta(n.ms, 0x06, noteTable()[std::size_t(n.code)].caption.toUtf8()));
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

MidiNotes noteLinesOfMidi(const QByteArray &bytes, const QString &path)
{
    smf::File file;
    try {
        file = smf::read(bytes);
    } catch (const smf::FormatError &e) {
        throw CommandError(QStringLiteral("\"%1\" is not a MIDI file that can be read. %2")
                               .arg(path, QString::fromStdString(e.what())));
    }
    const std::vector<std::int64_t> ms = smf::eventMilliseconds(file);
    std::vector<std::size_t> order(file.events.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ms[a] < ms[b]; });

    const QByteArray markerDo1 = noteTable()[CodeDo1].caption.toUtf8();
    const QByteArray markerBitis = noteTable()[CodeBitis].caption.toUtf8();
    MidiNotes out;
    std::int64_t previousMs = 0;
    // A group is one note of the list: the keys struck together. A key of
    // the group released at the same moment ends it, so notes written with
    // no time between them stay apart instead of becoming a chord.
    struct Group {
        std::vector<int> keys;
        int marked = -1;
    } group;
    const auto flush = [&](std::int64_t now) {
        if (group.keys.empty())
            return;
        const int highest = *std::max_element(group.keys.begin(), group.keys.end());
        const int code = group.marked >= 0 ? group.marked : nearestNoteCode(highest);
        if (highest != midiKeyOf(code))
            ++out.moved;
        const std::int64_t pause = std::min<std::int64_t>(now - previousMs, std::numeric_limits<std::int32_t>::max());
        previousMs = now;
        out.noteLines.append(codeText(code) + QLatin1Char('=') + QString::number(pause));
        group = Group{};
    };
    for (std::size_t i = 0; i < order.size();) {
        const std::int64_t now = ms[order[i]];
        for (; i < order.size() && ms[order[i]] == now; ++i) {
            const smf::Event &e = file.events[order[i]];
            const bool note = (e.kind() == 0x90 || e.kind() == 0x80) && e.channel() != DrumChannel;
            if (note && e.kind() == 0x90 && e.data2 > 0) {
                group.keys.push_back(e.data1);
            } else if (note) {
                if (std::find(group.keys.begin(), group.keys.end(), int(e.data1)) != group.keys.end())
                    flush(now);
            } else if (e.status == 0xFF && e.metaType == 0x06 && (e.data == markerBitis || e.data == markerDo1)) {
                flush(now); // a marker comes before the note it names
                group.marked = e.data == markerBitis ? CodeBitis : CodeDo1;
            }
        }
        flush(now);
        group = Group{}; // a marker without a note at its moment names nothing
    }
    return out;
}

int openMidiFile(NoteList &list, const QString &path)
{
    MidiNotes notes;
    try {
        notes = noteLinesOfMidi(readWholeFile(path), path);
    } catch (const std::bad_alloc &) {
        throw CommandError(QStringLiteral("Cannot open file \"%1\". Out of memory").arg(path));
    }
    list.assign(std::move(notes.noteLines));
    return notes.moved;
}

void saveMidiFile(const NoteList &list, const QString &path)
{
    writeFileAtomically(path, midiFileOf(list.noteLines(), QFileInfo(path).completeBaseName()));
}

} // namespace sev
