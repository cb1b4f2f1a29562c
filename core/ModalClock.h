#pragma once
// Keeps the total time the user spent in modal interactions (a pop-up menu
// opened with exec, a dialog, dragging the window). Wait loops subtract it,
// so looking at a menu during a recording does not lengthen the pause.
#include "core/TimeBase.h"

#include <vector>

namespace sev {

class ModalClock {
public:
    void begin(TimePoint now)
    {
        if (m_depth++ == 0)
            m_openedAt = now;
    }
    void end(TimePoint now)
    {
        if (m_depth == 0)
            return;
        if (--m_depth == 0)
            m_closed += now - m_openedAt;
    }
    // A command chosen in a menu runs inside the menu's own event loop,
    // after the menu has closed. Its time is no modal time: suspend() closes
    // the open interactions until the matching resume(), which opens them
    // again. Interactions the command opens itself count as usual.
    void suspend(TimePoint now)
    {
        if (m_depth > 0)
            m_closed += now - m_openedAt;
        m_suspended.push_back(m_depth);
        m_depth = 0;
    }
    void resume(TimePoint now)
    {
        if (m_suspended.empty())
            return;
        const int depth = m_suspended.back();
        m_suspended.pop_back();
        if (depth > 0 && m_depth == 0)
            m_openedAt = now;
        m_depth += depth;
    }
    // Closed intervals plus the one still open.
    Duration total(TimePoint now) const
    {
        return m_depth > 0 ? m_closed + (now - m_openedAt) : m_closed;
    }
    bool open() const { return m_depth > 0; }

private:
    int m_depth = 0;
    TimePoint m_openedAt{};
    Duration m_closed{};
    std::vector<int> m_suspended; // depths put aside by suspend()
};

} // namespace sev
