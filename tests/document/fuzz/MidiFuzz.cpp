// Fuzzes the MIDI file reader with whole files. Checked: nothing crashes or
// trips a sanitizer; a file either reads or ends in the reader's error; the
// lines read are well formed (a code of the table, a pause of 0 or more);
// writing them as a MIDI file and reading that again gives the same lines
// and moves no note, at the table pitch and under a tuning that bends notes.
#include "document/MidiFile.h"
#include "base/Errors.h"
#include "base/IntText.h"
#include "music/NoteTable.h"

#include <cstdlib>

using namespace sev;

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    MidiNotes notes;
    try {
        notes = noteLinesOfMidi(bytes, QStringLiteral("f.mid"));
    } catch (const CommandError &e) {
        check(e.text().startsWith(QStringLiteral("\"f.mid\" is not a MIDI file that can be read. ")));
        return 0;
    }
    check(notes.moved >= 0 && notes.moved <= notes.noteLines.size());
    for (const QString &line : notes.noteLines) {
        check(line.size() >= 4 && line[2] == QLatin1Char('='));
        const auto code = readInt(QStringView(line).left(2));
        const auto pause = readInt(QStringView(line).mid(3));
        check(code && isNoteCode(*code) && line.left(2) == codeText(*code));
        check(pause && *pause >= 0);
    }
    const MidiNotes again = noteLinesOfMidi(midiFileOf(notes.noteLines, QStringLiteral("t")), QStringLiteral("t.mid"));
    check(again.noteLines == notes.noteLines);
    check(again.moved == 0);
    Tuning tuned = ussakTuning();
    tuned.ahenk = ahenkToCents(-1, 3);
    const MidiNotes bent =
        noteLinesOfMidi(midiFileOf(notes.noteLines, QStringLiteral("t"), tuned), QStringLiteral("t.mid"), tuned);
    check(bent.noteLines == notes.noteLines);
    check(bent.moved == 0);
    return 0;
}
