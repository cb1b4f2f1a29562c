#pragma once
// Opening and writing a note list by the kind of file its name says: the
// note-list file, a MIDI file, or a sound file.
#include "music/Tuning.h"
#include "document/NoteList.h"
#include "document/MusicXml.h"
#include "document/TuneFit.h"

#include <functional>

#include <QString>
#include <optional>

namespace sev {

enum class FileKind { NoteList, Midi, Wav, Flac };

// By the name's ending (any case): .znl, .mid / .midi, .wav, .flac.
std::optional<FileKind> fileKindOf(const QString &path);

// Open into both lists: a MIDI or MusicXML file by its ending, anything
// else as a note list. Returns how many notes of such a file were moved to
// the nearest pitch (0 for a note list). On error the lists stay as they
// were. Their notes go to the nearest note as `tuning` pitches them.
int openAnyFile(NoteList &list, const QString &path, const Tuning &tuning = {});

// True for the files of other programs whose notes are fitted to the pad
// (MIDI and MusicXML files).
bool isOutsideTunePath(const QString &path);
// Picks the part to read of a score with several: its index in `parts`, or
// nothing to open nothing.
using PartChooser = std::function<std::optional<int>(const QList<ScorePart> &parts)>;
// The notes of such a file as written: of a score with several parts, the
// part `choose` picks (without it, the first). Nothing when the choice was
// cancelled. Throws an Error naming the file when it cannot be read or
// is not a file of its kind.
std::optional<std::vector<WrittenNote>> readWrittenNotes(const QString &path, const PartChooser &choose = {});

// Writes the numeric list as a file of that kind through the atomic writer,
// at the pitches of `tuning` (sound and MIDI files).
void writeAs(const NoteList &list, const QString &path, FileKind kind, const Tuning &tuning = {});

} // namespace sev
