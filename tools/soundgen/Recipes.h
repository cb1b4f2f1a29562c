#pragma once
// What each sound is made of, and the common finishing (level, fade, dither)
// that turns a rendering into the 16-bit samples of a file.
#include "Dsp.h"

#include <cstdint>
#include <vector>

namespace soundgen {

using Samples = std::vector<std::int16_t>;

// The sound of note `code` at the file rate, exactly `samples` long. `hz` is
// its sounding pitch; 0 marks the closing flourish.
Samples noteSound(int code, double hz, int samples);

// The sound for a code that has no note: two quiet sine dings a fourth apart.
Samples alertSound();
constexpr int AlertSamples = 2866; // 0.26 s

// Decimates a rendering to `samples` file-rate samples, sets its level (RMS
// of the first 300 ms at `rmsDb` dBFS unless the peak would pass -1.5 dBFS),
// fades the last 40 ms to an exact zero and dithers in proportion to the fade.
Samples finish(Signal render, int samples, double rmsDb, Rng &rng);

} // namespace soundgen
