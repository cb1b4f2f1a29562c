#pragma once
// MusicXML scores read as a tune: `.musicxml` and `.xml` files (a partwise
// score) and the compressed `.mxl` container.
//
// One part: the first, or the one named. Its notes in the order they are
// played: repeats and first and second endings as written (a backward repeat
// goes back to the forward repeat before it, or to the start, as many times
// as it says, two by default; an ending is played on the passes it names).
// Tied notes are one note, rests are pauses, grace notes are left out, and
// notes that start together (chords, other voices) are their highest note.
// Time follows the tempo of the sound elements and the metronome marks (120
// quarter notes a minute until the first); each note's time is rounded to the
// millisecond from the start, so every pause is exact. A pitch is its step,
// octave and alter in semitones; an alter that is not whole (−0.5, 0.11...)
// is taken to the nearest koma, and a Turkish accidental (the Arel-Ezgi-
// Uzdilek glyphs, the slashed flats and sharps, the numbered ones of folk
// notation) gives its komas when the alter is whole or missing. Makam scores
// that write their key signature in komas (B -1 with a quarter-flat, F +4 with
// a sharp, D -3 with a slash-flat: counts the glyph cannot mean as semitones)
// have their notes of that step and glyph at the key's komas, when the note
// carries the glyph's plain alter or, for a Turkish glyph, a whole one or none.
#include "document/TuneFit.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace sev {

// True for names ending in .musicxml, .xml or .mxl (any case).
bool isMusicXmlPath(const QString &path);
bool isCompressedMusicXmlPath(const QString &path);

struct ScorePart {
    QString id;
    QString name;
};
// The parts of the score, in the order of its part list. Throws
// an Error naming `path` when the XML is not a readable partwise score.
QList<ScorePart> scoreParts(const QByteArray &xml, const QString &path);

// The notes of the part `partId` (empty: the first part), as written.
// Throws an Error naming `path` when the XML is not a readable partwise
// score or has no such part.
std::vector<WrittenNote> writtenNotesOfMusicXml(const QByteArray &xml, const QString &path,
                                                const QString &partId = {});

// The score inside a compressed MusicXML file: the root file its
// META-INF/container.xml names, else its first .musicxml or .xml file
// outside META-INF. Throws an Error naming `path` when the bytes are not
// such a file.
QByteArray musicXmlOfMxl(const QByteArray &zip, const QString &path);

} // namespace sev
