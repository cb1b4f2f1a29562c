#pragma once
// What the recorder, the player and the window share while notes are played
// and recorded. One instance, owned by the main window.
#include <cstdint>

namespace sev {

struct AppState {
    bool FreeMode = false;            // true when no recording runs
    std::int64_t RecordCounter = 0;   // ms (wait cycles) since the latest recorded press
    bool StopPlayback = false;        // stop request to the player
};

} // namespace sev
