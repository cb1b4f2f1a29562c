#pragma once
// The recorder. A recorded pause is the time between the arrival times of two
// key presses on the steady clock, less the time spent in modal interactions
// (a pop-up menu, a dialog, the window move) between them, in whole
// milliseconds. Nothing runs between presses: the times are all it needs.
#include "music/AppState.h"
#include "base/TimeBase.h"

#include <cstdint>

namespace sev {

class Recorder {
public:
    // Longest pause a recording counts (about eleven and a half days): a
    // press after it records this and starts a new recording run.
    static constexpr std::int64_t DefaultPassLimit = 1000000000;

    Recorder(AppState &state, const EventLoop &loop, const Clock &clock);

    void setPassLimit(std::int64_t ms) { m_passLimit = ms; }

    // A recording run goes on: a press was recorded, FreeMode has not been
    // set since, and the pause limit has not run out.
    bool counting() const;

    // A recorded press: sets RecordCounter to the pause to record for a press
    // caused at `cause` and returns it. Within a run this is the gap since
    // the previous recorded press (at least 1, at most the limit); a press
    // that begins a recording records 0.
    std::int64_t takePause(TimePoint cause);

    // After the press's lines are appended: the run counts from this press.
    void pressRecorded(TimePoint cause);

    // A recording that begins after a count-in: its first press records the
    // gap from `reference` (the count-in's end, on the same clock as the
    // key events; time in a menu is not left out of it), not 0. A press before the reference belongs to the
    // count-in and is not recorded (inCountIn). Setting FreeMode drops it.
    void armCountIn(TimePoint reference);
    bool armed() const { return m_armed && runGoesOn(); }
    bool inCountIn(TimePoint cause) const { return armed() && cause < m_base; }

private:
    bool runGoesOn() const;
    Duration gapSinceBase(TimePoint t) const;

    AppState &m_state;
    const EventLoop &m_loop;
    const Clock &m_clock;
    std::int64_t m_passLimit = DefaultPassLimit;
    bool m_run = false;
    bool m_armed = false;              // the run waits for its first press after a count-in
    std::uint64_t m_endingsAtBase = 0; // FreeMode's endings when the run's last press came
    TimePoint m_base{};                // cause time of the latest recorded press
    Duration m_modalAtBase{};          // modal total when m_base was taken
};

} // namespace sev
