#pragma once
// The note sounds' one resampling loop, shared by the bank's conversion to
// the output rate and the tuned sounds' pitch shift: a sinc under a Kaiser
// window (beta 7) reaching 16 input samples either side, tabled at a number
// of fractional positions and read between the two nearest (or at one,
// where the position falls on it).
#include <cstdint>
#include <functional>
#include <vector>

namespace sev {

struct WavData;

// The filter table for a cut-off of `cutoff` cycles per input sample at
// `phases` fractional positions (a fixed step through the input that falls
// on p positions wants p of them), each row normalised to unit gain.
std::vector<float> resamplingFilter(double cutoff, int phases = 1024);

// Where output frame o reads the input: at input frame `base`, `fraction`
// of the way to the next.
struct InputPosition {
    std::int64_t base = 0;
    double fraction = 0.0;
};

// `out` frames of stereo, interleaved, each read through `filter` at the
// position `positionOf` gives; taps outside the recording read silence, and
// a mono recording sounds on both channels.
std::vector<std::int16_t> resampleToStereo(const WavData &wav, std::int64_t out, const std::vector<float> &filter,
                                           const std::function<InputPosition(std::int64_t)> &positionOf);

} // namespace sev
