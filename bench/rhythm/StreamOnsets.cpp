/*
 * Reads a window of the disk driver's raw file (stereo 16-bit frames) into memory and finds where
 * a known note starts in it. read records the file frame of the first sample, and findNote indexes
 * samples relative to that frame. findNote slides one fixed stretch of the note's frames over each
 * candidate start and keeps the one with the least squared difference.
 */
#include "StreamOnsets.h"

#include "audio/MixEngine.h"
#include "audio/SoundBank.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace sevbench {

namespace {
// The stretch of the note compared: after the fade of the cut note (which
// still sounds under the first FadeFrames frames), 256 frames (5.3 ms).
constexpr std::int64_t StretchStart = sev::MixEngine::FadeFrames + 16;
constexpr std::int64_t StretchFrames = 256;
} // namespace

Stream Stream::read(const QString &path, std::int64_t from, std::int64_t to)
{
    Stream s;
    s.first = std::max<std::int64_t>(0, from);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    // Each frame is 4 bytes, two 16-bit samples.
    const std::int64_t have = f.size() / 4;
    to = std::min(to, have);
    if (to <= s.first || !f.seek(s.first * 4))
        return s;
    s.samples.resize(std::size_t(to - s.first) * 2);
    const qint64 want = qint64(s.samples.size() * sizeof(std::int16_t));
    const qint64 got = f.read(reinterpret_cast<char *>(s.samples.data()), want);
    // A short read is trimmed to whole frames: 10 bytes read gives 5 samples, kept as 4.
    s.samples.resize(std::size_t(std::max<qint64>(0, got)) / sizeof(std::int16_t) / 2 * 2);
    return s;
}

FoundOnset findNote(const Stream &stream, int code, std::int64_t from, std::int64_t to)
{
    const std::vector<std::int16_t> &note = sev::SoundBank::instance().frames(code);
    const std::int64_t noteFrames = std::int64_t(note.size() / 2);
    FoundOnset best;
    // A note too short to hold the whole stretch is never found, so frame stays -1.
    if (noteFrames < StretchStart + StretchFrames)
        return best;
    const std::int16_t *tmpl = note.data() + StretchStart * 2;
    double energy = 0.0;
    for (std::int64_t i = 0; i < StretchFrames * 2; ++i)
        energy += double(tmpl[i]) * double(tmpl[i]);

    from = std::max(from, stream.first);
    // The end is clipped so the stretch read at the last candidate still lies inside samples.
    to = std::min(to, stream.end() - StretchStart - StretchFrames);
    double bestSsd = std::numeric_limits<double>::infinity();
    for (std::int64_t f = from; f < to; ++f) {
        const std::int16_t *s = stream.samples.data() + (f - stream.first + StretchStart) * 2;
        double ssd = 0.0;
        // Early abandon: a wrong position exceeds the best so far within a
        // few samples.
        for (std::int64_t i = 0; i < StretchFrames * 2 && ssd < bestSsd; ++i) {
            const double d = double(s[i]) - double(tmpl[i]);
            ssd += d * d;
        }
        if (ssd < bestSsd) {
            bestSsd = ssd;
            best.frame = f;
        }
    }
    if (best.frame >= 0)
        best.residual = energy > 0.0 ? bestSsd / energy : bestSsd;
    return best;
}

} // namespace sevbench
