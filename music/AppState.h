#pragma once
// What the recorder, the player and the window share while notes are played
// and recorded. One instance, owned by the main window.
#include <cstdint>

namespace sev {

// FreeMode is a plain flag to read and set, which also counts how often it
// was set to true: a recording that ended and began again between two key
// presses is then told apart from one that went on.
class ModeFlag {
public:
    explicit ModeFlag(bool v = false) : m_value(v) {}
    ModeFlag &operator=(bool v)
    {
        if (v && !m_value)
            ++m_endings;
        m_value = v;
        return *this;
    }
    operator bool() const { return m_value; }
    std::uint64_t endings() const { return m_endings; }

private:
    bool m_value;
    std::uint64_t m_endings = 0;
};

struct AppState {
    ModeFlag FreeMode{false};         // true when no recording runs
    std::int64_t RecordCounter = 0;   // the pause taken for the press being recorded (ms)
    bool StopPlayback = false;        // playback was stopped (cleared as playback starts)
};

} // namespace sev
