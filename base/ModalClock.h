#pragma once
// Keeps the total time the user spent in modal interactions (a pop-up menu
// opened with exec, a dialog, dragging the window). A recorded pause leaves
// it out, so looking at a menu during a recording does not lengthen the
// pause, and playback holds while one is open.
#include "base/TimeBase.h"

#include <functional>
#include <utility>
#include <vector>

namespace sev {

class ModalClock {
public:
    using Listener = std::function<void(bool open)>;

    void begin(TimePoint now)
    {
        if (m_depth++ == 0) {
            m_openedAt = now;
            tell(true);
        }
    }
    void end(TimePoint now)
    {
        if (m_depth == 0)
            return;
        if (--m_depth == 0) {
            m_closed += now - m_openedAt;
            tell(false);
        }
    }
    // Told when the first interaction opens and the last one closes, after
    // the clock has taken it in. The number takes it away again.
    int addListener(Listener listener)
    {
        m_listeners.emplace_back(++m_lastId, std::move(listener));
        return m_lastId;
    }
    void removeListener(int id)
    {
        std::erase_if(m_listeners, [id](const auto &l) { return l.first == id; });
    }
    // Closed intervals plus the one still open.
    Duration total(TimePoint now) const
    {
        return m_depth > 0 ? m_closed + (now - m_openedAt) : m_closed;
    }
    bool open() const { return m_depth > 0; }

private:
    void tell(bool open) const
    {
        // A listener may come or go while the others are told.
        const auto listeners = m_listeners;
        for (const auto &l : listeners)
            l.second(open);
    }

    std::vector<std::pair<int, Listener>> m_listeners;
    int m_lastId = 0;
    int m_depth = 0;
    TimePoint m_openedAt{};
    Duration m_closed{};
};

} // namespace sev
