#pragma once
// The one file layout of the note sounds: RIFF/WAVE, PCM, mono, 11025 Hz,
// 16 bits, an 18-byte "fmt " chunk, one "data" chunk and nothing else.
// The metronome's strokes use it at their own rate.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

using Bytes = std::vector<unsigned char>;

Bytes waveFile(const std::vector<std::int16_t> &samples);
// The same layout at another rate (the metronome's strokes).
Bytes waveFileAt(const std::vector<std::int16_t> &samples, std::uint32_t rate);

// Writes `bytes` to `path`, replacing what was there.
bool writeFile(const std::string &path, const std::string &bytes);

// C++ source that defines the files as byte arrays behind the functions of
// resources/sounds/EmbeddedSounds.h. `notes` are in code order, `strokes`
// düm, tek, ke.
std::string embedSource(const std::vector<Bytes> &notes, const Bytes &alert, const std::vector<Bytes> &strokes);

} // namespace soundgen
