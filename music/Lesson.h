#pragma once
// The two ways of learning a tune from its note list, as sessions without a
// window. Both take the notes of a passage (the selected line on, or the
// loop marks) with their onsets, and judge the user's key presses by their
// arrival times on the steady clock.
//
// Note by note (StepLesson): the next note waits for its key; the right key
// moves on, a wrong one is counted and does not. No time is kept but the
// time taken.
//
// In time (TimedLesson): the tune runs on the event loop at the practice
// speed from a start time (a cycle's start when the metronome runs); each
// note is shown a moment before it is due and, when asked, played along.
// Each press is matched to the nearest due note not yet played; its offset
// is the press's arrival time less that note's due time, on the same clock.
// As playback does, the tune holds while a menu or a dialog is open and the
// rest of it (the notes not yet due, nor handed to the sound, when it
// opened) moves on by the time it was open.
#include "base/TimeBase.h"
#include "music/PlaySpeed.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sev {

struct LessonNote {
    qsizetype line = 0;     // line of the note list
    int code = 0;           // note code
    std::int64_t ms = 0;    // onset from the passage's first note, at 100 %
};

// The notes of lines first..last (clamped to the list; -1: its first or last
// line). Lines whose code is no note are skipped and add no time; the first
// note's own pause is not waited (the lesson starts on it). Throws
// an Error for a malformed line, as playback does.
std::vector<LessonNote> lessonNotes(const QList<QString> &noteLines, qsizetype first = -1, qsizetype last = -1);

class StepLesson {
public:
    enum class Press { Right, Wrong, Finished };
    struct Summary {
        int notes = 0;       // notes played right
        int wrong = 0;       // wrong presses
        Duration taken{};    // from the start to the last right press, or to the stop
        bool complete = false;
    };

    StepLesson(std::vector<LessonNote> notes, TimePoint start);

    // The note waited for; nothing once every note has been played.
    std::optional<LessonNote> next() const;
    qsizetype position() const { return qsizetype(m_next); }
    bool finished() const { return m_next >= m_notes.size() || m_stopped; }
    // A key's note, by the key event's arrival time. After the end nothing
    // counts (Finished).
    Press press(int code, TimePoint arrival);
    // Stopped before the end: the time taken runs to `at`.
    void stop(TimePoint at);
    Summary summary() const;

private:
    std::vector<LessonNote> m_notes;
    std::size_t m_next = 0;
    TimePoint m_start;
    TimePoint m_end;
    int m_wrong = 0;
    bool m_stopped = false;
};

class TimedLessonHost {
public:
    virtual ~TimedLessonHost() = default;
    // Note i of the passage is next: light its button (a moment before it is due).
    virtual void showNext(qsizetype i, const LessonNote &note) = 0;
    // The lesson has ended (every note's time and its window passed, or stopped).
    virtual void lessonEnded() = 0;
};

class TimedLesson {
public:
    // A press further than this from every note still open is wrong, and a
    // note not played within it after its time is missed.
    static constexpr Duration MatchWindow = std::chrono::milliseconds(400);
    // How long before its due time a note is shown.
    static constexpr Duration ShowAhead = std::chrono::milliseconds(600);
    // Play-along notes go to the sink this long before they are due.
    static constexpr Duration Lead = std::chrono::milliseconds(20);

    struct Result {
        enum Kind { Hit, Wrong, Ignored } kind = Ignored;
        qsizetype note = -1;       // the note matched (-1 for none)
        double offsetMs = 0.0;     // arrival less due time: negative early, positive late
    };
    struct Summary {
        int notes = 0, hit = 0, missed = 0, wrong = 0;
        double meanMs = 0.0;       // mean of the hits' offsets
        double spreadMs = 0.0;     // their standard deviation
    };

    // `playAlong` (may be null) sounds the tune's own notes on their due
    // times, at `playAlongGain` (0..1) of their level.
    TimedLesson(EventLoop &loop, const Clock &clock, TimedLessonHost &host, SoundSink *playAlong = nullptr,
                float playAlongGain = 1.0f);
    ~TimedLesson();

    // Note k is due at start + its onset scaled by the speed (per cent),
    // and later by the time menus and dialogs held it. Started while one is
    // open (a command chosen in a menu), it holds until that one closes.
    void start(std::vector<LessonNote> notes, int speedPercent, TimePoint start);
    bool running() const { return m_running; }
    TimePoint dueTime(qsizetype i) const;

    Result press(int code, TimePoint arrival);
    // Ends at once; the notes not played count as missed.
    void stop();
    Summary summary() const;

private:
    void wake();
    void schedule();
    void finish();
    void modalChanged(bool open);

    EventLoop &m_loop;
    const Clock &m_clock;
    TimedLessonHost &m_host;
    SoundSink *m_sink;
    float m_gain;
    std::unique_ptr<Timer> m_timer;
    std::vector<LessonNote> m_notes;
    std::vector<TimePoint> m_due;
    std::unique_ptr<ModalWatch> m_modalWatch;
    bool m_holding = false;
    TimePoint m_heldAt{};        // the notes due from here on move
    Duration m_modalAtHold{};    // the loop's modal time then
    std::vector<bool> m_played;
    std::vector<double> m_offsets;
    std::size_t m_shown = 0;     // notes shown so far
    std::size_t m_handed = 0;    // play-along notes handed to the sink
    int m_wrong = 0;
    bool m_running = false;
};

} // namespace sev
