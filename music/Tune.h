#pragma once
// A note list as the player sounds it: each note with the time of its onset
// in milliseconds from the start. Exports use it so that a file holds what
// playback would have played.
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace sev {

// The two fields of a note line, read as the player reads them: the pause
// from character 4 on, then the code from characters 1 and 2, both strictly
// (CommandError naming the text when either is not an integer).
struct NoteLineFields {
    std::int32_t pause = 0;
    std::int32_t code = 0;
};
NoteLineFields readNoteLine(const QString &line);

struct TuneNote {
    std::int64_t ms = 0; // onset: the sum of the pauses up to this note
    int code = 0;        // a code of the note table
};

// Codes outside the table are skipped and add no time; a negative pause
// waits nothing. A malformed line throws CommandError, as it ends playback.
std::vector<TuneNote> tuneOf(const QList<QString> &noteLines);

} // namespace sev
