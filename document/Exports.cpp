/*
 * Chooses how to open or write a note list from the file name's ending and hands the work to each
 * format's own open and save functions. fileKindOf and writeAs cover the kinds that are written.
 * openAnyFile and readWrittenNotes also accept MusicXML, which is only read. Words exists only to
 * give this file's messages their translation context.
 */
#include "document/Exports.h"

#include <QCoreApplication>

#include "base/Error.h"
#include "document/MidiFile.h"
#include "document/MusicXml.h"
#include "document/NoteFile.h"
#include "document/SoundFile.h"

#include <QFileInfo>

namespace sev {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::Exports)
};
} // namespace

std::optional<FileKind> fileKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("znl"))
        return FileKind::NoteList;
    if (isMidiPath(path))
        return FileKind::Midi;
    // soundFormatOf gives back an optional format; any format other than Wav is taken to be Flac.
    if (const auto sound = soundFormatOf(path))
        return *sound == SoundFormat::Wav ? FileKind::Wav : FileKind::Flac;
    return std::nullopt;
}

int openAnyFile(NoteList &list, const QString &path, const Tuning &tuning)
{
    if (isMidiPath(path))
        return openMidiFile(list, path, tuning);
    if (isMusicXmlPath(path)) {
        // With no chooser, readWrittenNotes never reaches its cancel branch, so the dereference
        // always has a value. assign runs only after the read has succeeded, so a read that throws
        // leaves the list untouched.
        MappedTune tune = mapToNearest(*readWrittenNotes(path), tuning);
        list.assign(std::move(tune.noteLines));
        return tune.moved;
    }
    // Any other ending is read as a note list, and nothing is counted as moved.
    openNoteFile(list, path);
    return 0;
}

bool isOutsideTunePath(const QString &path)
{
    return isMidiPath(path) || isMusicXmlPath(path);
}

std::optional<std::vector<WrittenNote>> readWrittenNotes(const QString &path, const PartChooser &choose)
{
    try {
        // Anything that is not MusicXML is read here as a MIDI file.
        if (!isMusicXmlPath(path))
            return writtenNotesOfMidi(readWholeFile(path), path);
        const QByteArray xml = isCompressedMusicXmlPath(path) ? musicXmlOfMxl(readWholeFile(path), path)
                                                               : readWholeFile(path);
        QString part;
        if (choose) {
            const QList<ScorePart> parts = scoreParts(xml, path);
            // The chooser is asked only when the score has more than one part; otherwise `part`
            // stays empty.
            if (parts.size() > 1) {
                const std::optional<int> picked = choose(parts);
                if (!picked)
                    return std::nullopt;
                // QList::value gives an empty part for an index out of range, so such a pick reads
                // the same as no choice.
                part = parts.value(*picked).id;
            }
        }
        return writtenNotesOfMusicXml(xml, path, part);
    } catch (const std::bad_alloc &) {
        // Only a failed allocation is turned into an Error here; any other exception passes
        // through unchanged.
        throw Error(ErrorKind::FileOpen, path, Words::tr("Bellek yetersiz"));
    }
}

void writeAs(const NoteList &list, const QString &path, FileKind kind, const Tuning &tuning)
{
    switch (kind) {
    case FileKind::NoteList:
        saveNoteFile(list, path);
        break;
    case FileKind::Midi:
        saveMidiFile(list, path, tuning);
        break;
    case FileKind::Wav:
        saveSoundFile(list, path, SoundFormat::Wav, tuning);
        break;
    case FileKind::Flac:
        saveSoundFile(list, path, SoundFormat::Flac, tuning);
        break;
    }
}

} // namespace sev
