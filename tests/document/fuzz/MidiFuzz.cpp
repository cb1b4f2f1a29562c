// Fuzzes the MIDI file reader with whole files. Checked: nothing crashes or
// trips a sanitizer; a file either reads or ends in the reader's error; the
// lines read are well formed (a code of the table, a pause of 0 or more);
// writing them as a MIDI file and reading that again gives the same lines
// and moves no note, at the table pitch and under a tuning that bends notes;
// the fit to the pad keeps every note and its time, its tuning within the
// tuning's limits, and counts no more notes in place than there are.
#include "document/MidiFile.h"
#include "base/Error.h"
#include "base/IntText.h"
#include "music/NoteTable.h"

#include <cmath>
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
    } catch (const Error &e) {
        check(e.kind() == ErrorKind::NotMidi && e.detail() == QStringLiteral("f.mid") && !e.reason().isEmpty());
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
    const std::vector<WrittenNote> written = writtenNotesOfMidi(bytes, QStringLiteral("f.mid"));
    const PadFit fit = fitToPad(written);
    check(fit.tune.noteLines.size() == notes.noteLines.size());
    check(fit.tune.inPlace >= 0 && fit.tune.inPlace <= fit.tune.total && fit.tune.total == notes.noteLines.size());
    check(std::fabs(fit.tuning.ahenk) <= MaxAhenkCents);
    for (const double cents : fit.tuning.offsets)
        check(std::fabs(cents) <= MaxNoteCents);
    for (qsizetype i = 0; i < notes.noteLines.size(); ++i)
        check(fit.tune.noteLines[i].mid(2) == notes.noteLines[i].mid(2)); // the same pauses
    check(!fitText(fit).isEmpty());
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
