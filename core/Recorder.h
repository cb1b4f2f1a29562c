#pragma once
// The recorder's counting loop. Pauses are milliseconds: the loop runs wait
// cycles paced to 1 ms by absolute deadlines (no spinning), and the pause of
// a press is taken from the steady-clock times of the key events themselves,
// less the time spent in modal interactions, so it matches the gap as played.
#include "core/AppState.h"
#include "core/TimeBase.h"

#include <cstdint>
#include <functional>

namespace sev {

class Recorder {
public:
    static constexpr std::int64_t DefaultPassLimit = 1000000000;

    Recorder(AppState &state, EventPump &pump, Clock &clock);

    // Writes the running count (the hidden timer label).
    void setCountDisplay(std::function<void(std::int64_t)> show) { m_show = std::move(show); }
    void setPassLimit(std::int64_t limit) { m_passLimit = limit; }

    bool counting() const { return m_counting; }

    // A recorded press: sets RecordCounter to the pause to record for a press
    // caused at `cause` and returns it. Inside a counting loop this is the
    // gap since the previous recorded press (at least 1); otherwise
    // RecordCounter as it stands (0, or the pass limit after a run-out).
    std::int64_t takePause(TimePoint cause);

    // After the press's lines are appended: RecordCounter := 0; inside a
    // running loop the pass count restarts and this returns at once,
    // otherwise the counting loop runs here until it ends.
    void pressRecorded(TimePoint cause);

private:
    void runLoop();
    Duration modalNow() const;

    AppState &m_state;
    EventPump &m_pump;
    Clock &m_clock;
    std::function<void(std::int64_t)> m_show;
    std::int64_t m_passLimit = DefaultPassLimit;
    bool m_counting = false;
    TimePoint m_base{};            // cause time of the latest recorded press
    Duration m_modalAtBase{};      // modal total when m_base was taken
    std::int64_t m_passes = 0;     // passes since the latest recorded press
};

} // namespace sev
