#pragma once
// The note sounds as a tuning pitches them: each note's recording played
// faster or slower by its pitch ratio, in the output format. A set is made
// whole off the audio thread and never changes afterwards; the mixing engine
// switches from one set to the next between notes, so a change never clicks
// and the audio thread never waits for it.
#include "audio/SoundBank.h"
#include "music/Tuning.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sev {

// Windowed-sinc resampling of a recording to `rate`, stereo, played `ratio`
// times as fast (a ratio of 2 sounds an octave higher and lasts half as
// long). The output holds the whole sound, tail included.
std::vector<std::int16_t> resamplePitched(const WavData &wav, int rate, double ratio);

class TunedSounds {
public:
    using Frames = std::vector<std::int16_t>;

    // The sounds of `bank` under `tuning`. Notes whose ratio is the same as
    // in `previous` share its samples instead of being made again; notes at
    // their table pitch share the bank's.
    static std::shared_ptr<const TunedSounds> make(const SoundBank &bank, const Tuning &tuning,
                                                   const TunedSounds *previous = nullptr);

    const Tuning &tuning() const { return m_tuning; }
    // Output-format frames (48 kHz stereo S16 interleaved) of the note; the
    // alert sound's for a code that has no sound.
    const Frames &frames(int code) const;
    // The metronome's strokes, as the bank has them (a tuning leaves them be).
    const Frames &strokeFrames(Stroke s) const { return m_bank->strokeFrames(s); }

private:
    TunedSounds() = default;
    Tuning m_tuning;
    std::array<double, NoteCount> m_ratios{};
    std::array<std::shared_ptr<const Frames>, NoteCount> m_notes;
    const Frames *m_alert = nullptr;
    const SoundBank *m_bank = nullptr;
};

} // namespace sev
