#pragma once
// A note list as a Standard MIDI File, and back.
//
// Written: type 0, 500 ticks per quarter note at 120 quarter notes per
// minute, so one tick is one millisecond and every pause is exact. Each note
// sounds at its pitch from the note table until the next note starts (one
// voice); the last one for the length of its sound. DO-1 and BİTİŞ share
// DO-K's pitch (BİTİŞ ends on that Do) and carry a marker with their caption
// so they come back as themselves. The instrument is General MIDI's Sitar
// (program 105): like the saz it is a long-necked lute with metal strings,
// plucked and ringing; the other plucked voices are a guitar's short neck or
// the skin-covered bodies of banjo and shamisen.
//
// A tuning moves notes off the twelve equal notes: such a note is written as
// the nearest key with a pitch bend before it (and the bend goes back to the
// middle before the next note that needs none). A file with any bend sets
// its bend range first (registered parameter 0, two semitones), since a
// player's default range is not the same everywhere.
//
// Read: as tolerantly as the common players (Smf.h), every track merged in
// time order, timed by the file's tempo map (or time code); drums (channel
// 10) are left out. Notes that sound together are one chord: its highest
// note at its first note's time (a note joins while a note that started at
// most 30 ms before it still sounds); a note that ended before the next
// began stays a note of its own however short. A note's pitch includes its
// channel's pitch bend (in the bend range the file sets, else two
// semitones). Today's mapping then takes each to the nearest note as the
// tuning pitches it; the fit (TuneFit.h) is the other way.
#include "music/Tuning.h"
#include "document/NoteList.h"
#include "document/TuneFit.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace sev {

constexpr int MidiDivision = 500;         // ticks per quarter note
constexpr int MidiTempo = 500000;         // microseconds per quarter note
constexpr int MidiProgramSitar = 104;     // General MIDI 105, counted from 0
constexpr int MidiVelocity = 100;
constexpr int MidiBendRange = 2;          // semitones either way, as the files we write set it
constexpr int MidiBendCentre = 8192;

// The MIDI key of a note code at its table pitch (60 is the middle C).
int midiKeyOf(int code);
// The note's pitch under a tuning in MIDI semitones, not rounded.
double midiPitchOf(int code, const Tuning &tuning);
// The code of the note nearest to a pitch in MIDI semitones as the tuning
// pitches the notes (DO-1 and BİTİŞ only come by their markers); between
// two equally near, the lower.
int nearestNoteCode(double pitch, const Tuning &tuning);
int nearestNoteCode(int midiKey);

// True for names ending in .mid or .midi (any case).
bool isMidiPath(const QString &path);

// The bytes of the MIDI file of these note lines, its track named
// `trackName`, at the pitches of `tuning`. Lines are read as playback reads
// them: a malformed line throws an Error, codes outside the table are
// left out, a negative pause waits nothing.
QByteArray midiFileOf(const QList<QString> &noteLines, const QString &trackName, const Tuning &tuning = {});

// The notes of a MIDI file's bytes as written, in time order. Throws
// an Error naming `path` when the bytes are not a readable MIDI file.
std::vector<WrittenNote> writtenNotesOfMidi(const QByteArray &bytes, const QString &path);

struct MidiNotes {
    QList<QString> noteLines;
    int moved = 0; // notes whose pitch is not one of the tuned notes' (within a cent)
};
// Note lines of a MIDI file's bytes. Throws an Error naming `path` when
// the bytes are not a readable MIDI file.
MidiNotes noteLinesOfMidi(const QByteArray &bytes, const QString &path, const Tuning &tuning = {});

// Open: reads the MIDI file into both lists (a reset for the views), leaving
// the remembered encoding alone. On error the lists stay as they were.
// Returns the number of notes moved to the nearest pitch.
int openMidiFile(NoteList &list, const QString &path, const Tuning &tuning = {});
// Writes the numeric list as a MIDI file through the atomic writer, its
// track named after the file.
void saveMidiFile(const NoteList &list, const QString &path, const Tuning &tuning = {});

} // namespace sev
