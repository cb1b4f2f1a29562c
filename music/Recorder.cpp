#include "music/Recorder.h"

#include <algorithm>
#include <cmath>

namespace sev {

using namespace std::chrono;

Recorder::Recorder(AppState &state, const EventLoop &loop, const Clock &clock)
    : m_state(state), m_loop(loop), m_clock(clock)
{
}

bool Recorder::runGoesOn() const { return m_run && m_state.FreeMode.endings() == m_endingsAtBase; }

Duration Recorder::gapSinceBase(TimePoint t) const
{
    return (t - m_base) - (m_loop.modalTime() - m_modalAtBase);
}

bool Recorder::counting() const
{
    if (!runGoesOn() || m_state.FreeMode)
        return false;
    return duration<double, std::milli>(gapSinceBase(m_clock.now())).count() < double(m_passLimit);
}

std::int64_t Recorder::takePause(TimePoint cause)
{
    if (!runGoesOn()) {
        m_state.RecordCounter = 0;
        return 0;
    }
    // The gap between the two key events, without the modal time that
    // passed since the previous press; rounded to whole milliseconds.
    // After a count-in the first gap is on the metronome's time line, which
    // runs on through a menu: its reference does not move with modal time.
    const double ms = duration<double, std::milli>(m_armed ? cause - m_base : gapSinceBase(cause)).count();
    // After a count-in the first note may fall right on the reference.
    m_state.RecordCounter = std::clamp<std::int64_t>(std::llround(ms), m_armed ? 0 : 1, m_passLimit);
    return m_state.RecordCounter;
}

void Recorder::pressRecorded(TimePoint cause)
{
    m_state.RecordCounter = 0;
    m_run = true;
    m_armed = false;
    m_endingsAtBase = m_state.FreeMode.endings();
    m_base = cause;
    m_modalAtBase = m_loop.modalTime();
}

void Recorder::armCountIn(TimePoint reference)
{
    m_state.RecordCounter = 0;
    m_run = true;
    m_armed = true;
    m_endingsAtBase = m_state.FreeMode.endings();
    m_base = reference;
    m_modalAtBase = m_loop.modalTime();
}

} // namespace sev
