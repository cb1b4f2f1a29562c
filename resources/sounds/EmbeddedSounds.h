#pragma once
// The note sounds as the build generated them (tools/soundgen): complete
// RIFF/WAVE files held in the program, the note sounds by code, and the alert.
#include <cstddef>

namespace sev::sounds {

constexpr int NoteWaveCount = 14;

struct Blob {
    const unsigned char *data = nullptr;
    std::size_t size = 0;
};

// The file of note `code` (0..13); an empty blob for any other code.
Blob noteWave(int code);
// The short alert played for a code that has no sound.
Blob alertWave();

} // namespace sev::sounds
