#pragma once
// The small interfaces through which the recorder and the player meet the
// rest of the program, so that tests can drive them with a fake clock and
// a fake event pump and no window.
#include <chrono>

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

class EventPump {
public:
    virtual ~EventPump() = default;
    // Handle everything that is queued once and return without waiting.
    virtual void processEventsOnce() = 0;
    // Block (without spinning) until the deadline has passed.
    virtual void waitUntil(TimePoint deadline) = 0;
    // Total time spent so far in modal interactions (menus opened with exec,
    // dialogs, the window-move loop). Wait loops subtract what it grew by
    // during a cycle, so a modal interaction adds nothing to a pause.
    virtual Duration modalTime() const = 0;
};

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Start the sound of a note code asynchronously; a code without a sound
    // plays the alert sound. `cause` is when the key event or the player's
    // deadline asked for it: the onset is placed at cause + a constant delay.
    virtual void playNoteSound(int code, TimePoint cause) = 0;
    // Notes asked for from now on sound at the pitches of `tuning` (as soon
    // as their sounds are ready; a note that rings keeps its pitch). Returns
    // at once. A sink that makes no sound has nothing to tune.
    virtual void setTuning(const Tuning &) {}
};

} // namespace sev
