#pragma once
// Program-wide state, one instance owned by the main window and handed to
// whoever needs it. Names are the ones the whole team uses for these values.
#include "core/Color.h"
#include <QString>
#include <cstdint>

namespace sev {

struct AppState {
    bool FreeMode = false;            // true when no recording runs
    std::int64_t RecordCounter = 0;   // ms (wait cycles) since the latest recorded press
    std::int64_t PlayCounter = 0;     // wait cycles before the player's current note
    bool StopPlayback = false;        // stop request to the player
    TColor ButtonBaseColor = 0;       // note button colour when not flashing
    QString ProgramDir;               // program directory with trailing separator
    std::int32_t TimeStep = 0;        // step of the all-notes time commands
    std::int32_t ViewScale = 0;       // view scale in per cent, 0 = designed size
    bool ScaleApplied = false;        // the stored view scale has been applied
    bool CommandLineOpen = false;     // a note list is being opened from the command line
};

} // namespace sev
