#pragma once
// Keeps the total time the user spent in modal interactions (a pop-up menu
// opened with exec, a dialog, dragging the window). A recorded pause leaves
// it out, so looking at a menu during a recording does not lengthen the
// pause, and playback holds while one is open.
#include "base/TimeBase.h"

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
};

} // namespace sev
