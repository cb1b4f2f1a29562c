#include "document/Exports.h"

#include "document/MidiFile.h"
#include "document/NoteFile.h"
#include "document/SoundFile.h"

#include <QFileInfo>

namespace sev {

std::optional<FileKind> fileKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("znl"))
        return FileKind::NoteList;
    if (isMidiPath(path))
        return FileKind::Midi;
    if (const auto sound = soundFormatOf(path))
        return *sound == SoundFormat::Wav ? FileKind::Wav : FileKind::Flac;
    return std::nullopt;
}

int openAnyFile(NoteList &list, const QString &path)
{
    if (isMidiPath(path))
        return openMidiFile(list, path);
    openNoteFile(list, path);
    return 0;
}

void writeAs(const NoteList &list, const QString &path, FileKind kind)
{
    switch (kind) {
    case FileKind::NoteList:
        saveNoteFile(list, path);
        break;
    case FileKind::Midi:
        saveMidiFile(list, path);
        break;
    case FileKind::Wav:
        saveSoundFile(list, path, SoundFormat::Wav);
        break;
    case FileKind::Flac:
        saveSoundFile(list, path, SoundFormat::Flac);
        break;
    }
}

} // namespace sev
