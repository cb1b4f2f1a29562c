#include "core/Recorder.h"
#include "core/ScopeGuard.h"

#include <algorithm>
#include <cmath>

namespace sev {

using namespace std::chrono;

Recorder::Recorder(AppState &state, EventPump &pump, Clock &clock)
    : m_state(state), m_pump(pump), m_clock(clock)
{
}

Duration Recorder::modalNow() const { return m_pump.modalTime(); }

std::int64_t Recorder::takePause(TimePoint cause)
{
    if (m_counting) {
        // The gap between the two key events, without the modal time that
        // passed since the previous press; rounded to whole milliseconds.
        const Duration gap = (cause - m_base) - (modalNow() - m_modalAtBase);
        const double ms = duration<double, std::milli>(gap).count();
        m_state.RecordCounter = std::max<std::int64_t>(1, std::llround(ms));
    }
    return m_state.RecordCounter;
}

void Recorder::pressRecorded(TimePoint cause)
{
    m_state.RecordCounter = 0;
    m_base = cause;
    m_modalAtBase = modalNow();
    m_passes = 0;
    if (m_counting)
        return; // the running loop goes on, counting from this press
    runLoop();
}

void Recorder::runLoop()
{
    m_counting = true;
    const ScopeGuard done([this] { m_counting = false; });

    // Cycle n of the loop ends at the deadline start + n ms. Only modal
    // interactions move the deadlines (by the time they were open); ordinary
    // scheduling delays are caught up by the absolute deadlines.
    TimePoint start = m_clock.now();
    Duration modalSeen = modalNow();
    std::int64_t n = 0;
    while (true) {
        if (m_state.FreeMode) {
            m_state.RecordCounter = 0;
            return;
        }
        if (m_passes >= m_passLimit) {
            // Run out: the count stays at the limit and nothing counts on;
            // the next press records it.
            m_state.RecordCounter = m_passLimit;
            return;
        }
        ++m_passes;
        const TimePoint now = m_clock.now();
        const double ms = duration<double, std::milli>((now - m_base) - (modalNow() - m_modalAtBase)).count();
        m_state.RecordCounter = std::max<std::int64_t>(m_state.RecordCounter + 1, static_cast<std::int64_t>(ms));
        if (m_show)
            m_show(m_state.RecordCounter);
        m_pump.processEventsOnce();

        const Duration modal = modalNow();
        if (modal != modalSeen) {
            start += modal - modalSeen;
            modalSeen = modal;
        }
        ++n;
        TimePoint deadline = start + milliseconds(n);
        const TimePoint after = m_clock.now();
        if (after > deadline + milliseconds(50)) {
            // Far behind (the machine stalled): start counting cycles anew
            // from here instead of racing through hundreds of cycles.
            start = after;
            n = 0;
            continue;
        }
        m_pump.waitUntil(deadline);
    }
}

} // namespace sev
