#pragma once
// A tune from outside (a MIDI or MusicXML file) put on the pad's fourteen
// notes.
//
// Two ways. Today's mapping takes every note to the pad note nearest to its
// pitch as the user's tuning sounds the notes. The fit does what a saz
// player does with such a tune: it sets the ahenk and the frets for it. It
// tries every transposition in whole semitones; the part of it within half
// an octave becomes the ahenk and whole octaves the pad absorbs (the tune
// then sounds in the pad's register). For each transposition it gives each
// pad note an offset of whole komas (at most nine either way, the frets a
// saz can move), keeping the pad notes in their order and each pitch on one
// note, so that the most notes land within half a koma of their pitch; the
// notes left over go to the nearest pad note. Among equally good fits the
// one with the fewest komas of offset wins, then the smaller ahenk, then the
// octave nearest the written one.
#include "music/Tuning.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace sev {

// A note as written: its onset from the start of the tune and its pitch in
// MIDI semitones (60 is the middle C, fractions are bends and microtonal
// accidentals). `code` names DO-1 or BİTİŞ when the file marks the note as
// one of them (our own files do), else -1.
struct WrittenNote {
    std::int64_t ms = 0;
    double pitch = 0.0;
    int code = -1;
};

// A note is at its place when the pad sounds it within half a koma.
constexpr double InPlaceSemitones = KomaCents / 200.0;

struct MappedTune {
    QList<QString> noteLines; // the pause of each note is the time since the previous one
    int total = 0;
    int inPlace = 0;          // notes within half a koma of their pitch
    int moved = 0;            // notes more than a cent from a tuned note's pitch
};

// Today's mapping: each note to the nearest pad note under `tuning`.
MappedTune mapToNearest(const std::vector<WrittenNote> &notes, const Tuning &tuning);

struct PadFit {
    Tuning tuning;         // the ahenk and the pad notes' offsets the fit chose
    int octaves = 0;       // the tune sounds this many octaves below its written pitch
    MappedTune tune;       // the notes on the pad under `tuning`
};

// The fit described above. An empty tune fits the equal tuning.
PadFit fitToPad(const std::vector<WrittenNote> &notes);

// The fit, unless today's mapping under `current` puts as many notes at
// their place: then today's mapping, with `current` as its tuning.
PadFit bestFit(const std::vector<WrittenNote> &notes, const Tuning &current);

// What the status line says of a fit, e.g.
// "474 nota: 468'i yerinde, 6'sı taşındı · ahenk +5 · Sİ −2 koma".
QString fitText(const PadFit &fit);
// "468'i", "6'sı": a count with the Turkish third-person suffix as the
// number is read aloud.
QString countWithSuffix(int n);

} // namespace sev
