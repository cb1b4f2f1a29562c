#include "music/Tune.h"

#include "music/NoteLine.h"
#include "music/NoteTable.h"

namespace sev {

std::vector<TuneNote> tuneOf(const QList<QString> &noteLines)
{
    std::vector<TuneNote> tune;
    tune.reserve(std::size_t(noteLines.size()));
    std::int64_t ms = 0;
    for (const QString &line : noteLines) {
        // The pause is read first: a line bad in both fields is named by
        // its pause, as playback names it.
        const NoteLine l(line);
        const std::int32_t pause = l.pause();
        const std::int32_t code = l.code();
        if (!isNoteCode(code))
            continue;
        if (pause > 0)
            ms += pause;
        tune.push_back(TuneNote{ms, code});
    }
    return tune;
}

} // namespace sev
