#include "music/Tune.h"

#include "base/IntText.h"
#include "music/NoteTable.h"

namespace sev {

NoteLineFields readNoteLine(const QString &line)
{
    NoteLineFields f;
    f.pause = readIntStrict(QStringView(line).mid(qMin<qsizetype>(3, line.size())));
    f.code = readIntStrict(QStringView(line).left(2));
    return f;
}

std::vector<TuneNote> tuneOf(const QList<QString> &noteLines)
{
    std::vector<TuneNote> tune;
    tune.reserve(std::size_t(noteLines.size()));
    std::int64_t ms = 0;
    for (const QString &line : noteLines) {
        const NoteLineFields f = readNoteLine(line);
        if (!isNoteCode(f.code))
            continue;
        if (f.pause > 0)
            ms += f.pause;
        tune.push_back(TuneNote{ms, f.code});
    }
    return tune;
}

} // namespace sev
