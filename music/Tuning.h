#pragma once
// How the fourteen notes are tuned: each note's offset from the note table's
// pitch, and the ahenk, the whole instrument shifted up or down to suit a
// voice. Offsets are kept in cents (to two decimals, as they are stored) and
// shown in komas, the ninth of a whole tone that Turkish folk notation counts
// in (1200/53 cents), with a fine remainder in cents.
#include "music/NoteTable.h"

#include <QString>
#include <array>

namespace sev {

constexpr double KomaCents = 1200.0 / 53.0;

// The largest offset a note may have: nine komas (a whole tone) and the
// largest fine step either way.
constexpr int MaxNoteKomas = 9;
constexpr double MaxFineCents = 11.32; // half a koma, to two decimals
constexpr double MaxNoteCents = MaxNoteKomas * KomaCents + MaxFineCents;
// The ahenk: up to an octave of semitones and eight komas either way.
constexpr int MaxAhenkSemitones = 12;
constexpr int MaxAhenkKomas = 8;
constexpr double MaxAhenkCents = MaxAhenkSemitones * 100.0 + MaxAhenkKomas * KomaCents;

// Cents rounded to the two decimals they are kept with.
double roundCents(double cents);

// An offset as whole komas and a fine remainder in cents (the nearest
// number of komas; the remainder is at most half a koma either way).
struct KomaSplit {
    int komas = 0;
    double fineCents = 0.0;
};
KomaSplit splitKomas(double cents);
double komasToCents(int komas, double fineCents);

// The ahenk as semitones and komas: the pair that gives the cents exactly
// (to two decimals), else the nearest one.
struct AhenkSplit {
    int semitones = 0;
    int komas = 0;
};
AhenkSplit splitAhenk(double cents);
double ahenkToCents(int semitones, int komas);

struct Tuning {
    std::array<double, NoteCount> offsets{}; // cents, per note code
    double ahenk = 0.0;                      // cents, for every note

    // The whole shift of a note from its table pitch, and the same as a
    // factor of its frequency (1 for a code outside the table).
    double centsOf(int code) const;
    double ratioOf(int code) const;
    // The note's sounding frequency; 0 for one without a single pitch.
    double frequencyOf(int code) const;
    // True when no note is moved.
    bool isEqual() const;

    bool operator==(const Tuning &o) const = default;
};

// The presets: the note table as it is, and Uşşak, whose Sİ is two komas
// flat. The pad has one Sİ (B3); the other notes that carry a Si only do so
// inside the closing flourish, which is left alone.
Tuning equalTuning();
Tuning ussakTuning();
// Codes of the notes that the Uşşak preset lowers.
bool isSiNote(int code);

// What the pad's hover hint says of a note's pitch, e.g.
// "Sİ, 2 koma bemol, 240.6 Hz". `withLetter` adds the letter name and octave
// of the sounding pitch after the note's own name, for readers who know the
// piano's names rather than the saz's: "Sİ (B3 -45¢), 2 koma bemol, 240.6 Hz".
QString pitchText(const Tuning &tuning, int code, bool withLetter = false);
// The nearest equal-tempered letter name and octave of a frequency (A4 is
// 440 Hz; sharps for the black keys), with how many cents it lies off that
// key when it is not on it: "A3", "A#3", "B3 -45¢". Empty for no frequency.
QString letterPitchText(double hz);

} // namespace sev
