#pragma once
// Listening to what the program wrote: the onsets of notes in a 48 kHz
// stereo S16 stream, each identified by correlating it with the fourteen
// known note waveforms.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace e2e {

constexpr int StreamRate = 48000;

struct Stream {
    std::vector<std::int16_t> samples; // interleaved L R
    std::int64_t frames() const { return std::int64_t(samples.size() / 2); }
};

Stream readStream(const QString &path);

struct Onset {
    std::int64_t frame = 0;   // first frame of the note in the stream
    int code = -1;            // the best matching note
    double score = 0.0;       // its normalised correlation (1: identical)
    int runnerUpCode = -1;    // the best of the other notes
    double runnerUpScore = 0.0;
};

struct OnsetScan {
    std::vector<Onset> onsets;
    QString problem; // empty when the whole stream was explained
};

// Walks the stream from its start: silence, then each note as the known
// waveform, until something departs from what is playing; there a new onset
// is sought, the note identified and its first frame placed exactly. Ends at
// the end of the stream, or with a problem when a sound matches no note.
OnsetScan scanOnsets(const Stream &stream);

// Every expected note looked for where it is due, in order: note i (codes[i])
// is sought within +-windowMs of the place the previous found note and the
// asked gap put it (the first, anywhere in the stream's first seconds). A
// note that is not there (buried in a gap, spoilt, another sound) is skipped
// and left with code -1; the ones after it are still found.
std::vector<Onset> findExpectedNotes(const Stream &stream, const std::vector<int> &codes,
                                     const std::vector<double> &dueMs, double windowMs = 30.0);

// The share of the stream's energy a note leaves unexplained at the best
// gain, in dB: 1 - r^2 for a normalised correlation r. The note itself
// leaves nothing (far below -40 dB); the closest other note leaves about
// -20 dB.
inline double unexplainedDb(double score)
{
    return 10.0 * std::log10(std::max(1.0 - score * score, 1e-12));
}

inline double framesToMs(std::int64_t frames) { return double(frames) * 1000.0 / StreamRate; }

} // namespace e2e

namespace e2e {

// Dropouts: 1 ms blocks inside found notes where the note is clearly
// sounding but the stream is (nearly) silent. Counted after each cut's fade.
int silentMsInsideNotes(const Stream &stream, const std::vector<Onset> &onsets);
// Where those silent milliseconds start (their first frame).
std::vector<std::int64_t> silentBlocksInsideNotes(const Stream &stream, const std::vector<Onset> &onsets);

} // namespace e2e
