#pragma once
// A tune rendered ahead of time through the mixing engine of live playing,
// so a sound file holds exactly what playback sounds like: the same sounds,
// the same fade of a cut note. The engine runs on its exact offline time
// line (frame F is heard at F / 48000 s) with no output delay, so note k
// starts on frame (its onset in ms) × 48, and the last note rings out in
// full.
//
// With the metronome on, its strokes sound from frame 0 (the tune starts on
// a cycle) through the cycle in which the last note begins, each on the
// frame of its due time; the render lasts until the last stroke has rung out
// too.
#include "audio/MixEngine.h"
#include "music/Tune.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sev {

class OfflineRender {
public:
    static constexpr int Rate = MixEngine::Rate;
    static constexpr int Channels = MixEngine::Channels;
    static constexpr int BlockFrames = 4800; // 100 ms

    // The bank's sounds at their table pitch, or sounds as a tuning pitches them.
    OfflineRender(const SoundBank &bank, std::vector<TuneNote> tune, const MetronomePlan &metronome = {});
    OfflineRender(std::shared_ptr<const TunedSounds> sounds, std::vector<TuneNote> tune,
                  const MetronomePlan &metronome = {});

    // Frames of the whole render: up to the end of the last note's sound.
    std::int64_t totalFrames() const { return m_total; }
    // The frame on which unit `unit` of a metronome at `tempo` starts.
    static std::int64_t strokeFrame(int tempo, std::int64_t unit);
    // The next block of up to BlockFrames interleaved stereo frames into
    // `out` (room for BlockFrames); the number of frames, 0 at the end.
    int next(std::int16_t *out);

private:
    std::vector<TuneNote> m_tune;
    MixEngine m_engine;
    std::size_t m_posted = 0;
    std::int64_t m_frame = 0; // first frame of the next block
    std::int64_t m_total = 0;
};

} // namespace sev
