#pragma once
// One recording and one playback of the rhythm benchmark through the real
// main window: the tune, the key events posted at their times, the sounds
// asked for, and the onsets found in the disk driver's stream.
#include "Measure.h"
#include "StreamOnsets.h"

#include "audio/AudioOutput.h"

#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>
#include <utility>
#include <vector>

namespace sev { class MainWindow; }

namespace sevbench {

constexpr unsigned Seed = 20240611;

// Default note keys and the codes they play.
struct NoteKey { Qt::Key key; const char *text; int code; };
extern const NoteKey Keys[13];

struct Tune {
    std::vector<int> keys;          // index into Keys, one per press
    std::vector<double> gapsMs;     // gap before press i+1
};
// A fixed pseudo-random tune (seeded): gaps 60..1500 ms, no key twice in a row.
Tune makeTune(int presses);

// Between the window and the output: notes when each sound was asked for.
class TimedSink final : public sev::SoundSink {
public:
    struct Ask { TimePoint cause, at; };
    explicit TimedSink(sev::AudioOutput &out) : m_out(out) {}
    void playNoteSound(int code, TimePoint cause, float gain) override
    {
        m_asks.push_back({cause, SteadyClock::now()});
        m_out.playNoteSound(code, cause, gain);
    }
    std::vector<Ask> take() { return std::exchange(m_asks, {}); }
private:
    sev::AudioOutput &m_out;
    std::vector<Ask> m_asks;
};

// What every run works on.
struct Rig {
    sev::MainWindow &form;
    sev::AudioOutput &audio;
    TimedSink &sink;
    QString streamFile; // empty: played through a sound server, no stream to read
    CpuClocks cpu;
    bool verbose = false;
};

struct Recording {
    std::vector<TimePoint> sent;           // when each key press was posted
    std::vector<sev::OnsetRecord> onsets;  // the output's log: cause times of the presses
    std::vector<TimedSink::Ask> asks;      // when the window asked for each sound
    QList<QString> lines;
    CpuShare cpuAll{}, cpuIdle{};
    bool realtimeSender = false;
};
// Posts the tune's key events from a helper thread at their times (the
// recorder's wait loop handles them as they come), then clicks the status
// button, which stops the recording.
Recording record(Rig &rig, const Tune &tune);

struct Playback {
    std::vector<FoundOnset> found;        // file frames of the notes in the stream
    std::vector<sev::OnsetRecord> onsets; // the output's own log
    std::vector<TimedSink::Ask> asks;     // deadline and the time the player asked for the note
    std::vector<double> timeline;         // onset times on the output's time line (s)
    std::vector<double> gapAround;        // longest driver buffer gap from 300 ms before the previous onset to this one (ms)
    double framesPerSecond = 0.0;
    int driverGaps = 0;                   // buffers more than 5 ms after the previous one
    std::vector<double> bufferPeriods;    // ms from each buffer to the next
    double longestGap = 0.0;
    bool realtimeWatcher = false;
    std::int64_t fileOffset = 0;          // file frame - output frame
    CpuShare cpu{};
};
// Plays the list (returns when playback has ended) and finds its notes in the stream.
Playback play(Rig &rig);

int lineCode(const QString &line);

} // namespace sevbench
