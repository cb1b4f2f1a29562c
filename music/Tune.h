#pragma once
// A note list as the player sounds it: each note with the time of its onset
// in milliseconds from the start. Exports use it so that a file holds what
// playback would have played.
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace sev {

struct TuneNote {
    std::int64_t ms = 0; // onset: the sum of the pauses up to this note
    int code = 0;        // a code of the note table
};

// Codes outside the table are skipped and add no time; a negative pause
// waits nothing. A malformed line throws an Error, as it ends playback.
std::vector<TuneNote> tuneOf(const QList<QString> &noteLines);

} // namespace sev
