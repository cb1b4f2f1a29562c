#pragma once
// The note sounds as the build generated them (tools/soundgen): complete
// RIFF/WAVE files held in the program, the note sounds by code, the alert,
// and the metronome's strokes.
#include <cstddef>

namespace sev::sounds {

constexpr int NoteWaveCount = 14;
constexpr int StrokeWaveCount = 3;

struct Blob {
    const unsigned char *data = nullptr;
    std::size_t size = 0;
};

// The file of note `code` (0..13); an empty blob for any other code.
Blob noteWave(int code);
// The short alert played for a code that has no sound.
Blob alertWave();
// The metronome's strokes: 0 düm, 1 tek, 2 ke; an empty blob for any other.
Blob strokeWave(int stroke);

} // namespace sev::sounds
