#pragma once
// Finding the notes in the written output stream. Every note's waveform is
// known (the sound bank's output frames), so an onset is the frame where
// that waveform starts: the position that matches the note's frames best
// (least squared difference) over a stretch just after the 3 ms in which
// the cut note still fades out under it. The match does not need the stream
// to be bit-exact, but it reports whether it was.
#include <QString>

#include <cstdint>
#include <vector>

namespace sevbench {

// 48 kHz stereo S16 frames of the disk driver's file, from a first frame on.
struct Stream {
    std::int64_t first = 0;          // file frame of samples[0]
    std::vector<std::int16_t> samples; // interleaved stereo

    std::int64_t end() const { return first + std::int64_t(samples.size() / 2); }
    // Reads file frames [from, to) as far as the file has them.
    static Stream read(const QString &path, std::int64_t from, std::int64_t to);
};

struct FoundOnset {
    std::int64_t frame = -1;   // file frame where the note's waveform starts; -1: not found
    double residual = 0.0;     // squared difference / the template stretch's energy (0: exact)
};

// The onset of note `code` whose start lies in file frames [from, to).
FoundOnset findNote(const Stream &stream, int code, std::int64_t from, std::int64_t to);

} // namespace sevbench
