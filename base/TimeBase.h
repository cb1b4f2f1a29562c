#pragma once
// The small interfaces through which the recorder, the player and the other
// sessions meet the rest of the program: a clock, the event loop's timers and
// the time spent in modal interactions, and a sound sink. Tests drive the
// sessions with a fake clock and a fake loop, without a window.
#include <chrono>
#include <functional>
#include <memory>

namespace sev {

struct Tuning;

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;
using Duration = SteadyClock::duration;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return SteadyClock::now(); }
};

// A one-shot wake-up from the event loop. Its action runs from the loop at
// the time it was started for, or as soon after as the loop gets to it (at
// once, from the loop, when that time has passed). Starting it again moves
// the wake-up; stopping it drops it. Destroying it stops it.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(TimePoint at) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

// Keeps a listener of the modal interactions; destroying it ends the telling.
class ModalWatch {
public:
    virtual ~ModalWatch() = default;
};

// The program's one event loop as the sessions see it.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    virtual std::unique_ptr<Timer> makeTimer(std::function<void()> action) = 0;
    // `changed` is told, on the loop's thread, when the first modal
    // interaction opens (true) and when the last one closes (false), for
    // as long as the returned watch lives: what must stand still at once
    // (the metronome's strokes) need not wait for a timer to notice.
    virtual std::unique_ptr<ModalWatch> watchModal(std::function<void(bool open)> changed) = 0;
    // Total time spent so far in modal interactions (a pop-up menu, a dialog,
    // dragging the window), the one open now included, and whether one is
    // open. A recorded pause leaves this time out, and playback holds while
    // one is open and moves the rest of the tune by its length.
    virtual Duration modalTime() const = 0;
    virtual bool modalOpen() const = 0;
};

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Start the sound of a note code asynchronously; a code without a sound
    // plays the alert sound. `cause` is when the key event came or when the
    // player's note is due: the onset is placed at cause + a constant delay,
    // so a note may be handed over a little before it is due. `gain` (0..1)
    // scales the note as a whole: a tune's own notes sounding under the
    // user's come quieter.
    virtual void playNoteSound(int code, TimePoint cause, float gain) = 0;
    void playNoteSound(int code, TimePoint cause) { playNoteSound(code, cause, 1.0f); }
    // A note handed over for `cause` that has not started sounding yet does
    // not sound (playback stopped before its time). Returns at once.
    virtual void withdrawNote(int /*code*/, TimePoint /*cause*/) {}
    // Notes asked for from now on sound at the pitches of `tuning` (as soon
    // as their sounds are ready; a note that rings keeps its pitch). Returns
    // at once. A sink that makes no sound has nothing to tune.
    virtual void setTuning(const Tuning &) {}
};

} // namespace sev
