#include "audio/TunedSounds.h"
#include "audio/Resampler.h"

#include <algorithm>
#include <cmath>

namespace sev {

std::vector<std::int16_t> resamplePitched(const WavData &wav, int rate, double ratio)
{
    // The bank's filter, for any step through the input: the output
    // position falls anywhere between two input samples.
    const int in = wav.frames();
    if (in == 0 || rate <= 0 || !(ratio > 0.0))
        return {};
    const double step = double(wav.sampleRate) * ratio / rate; // input samples per output sample
    // Reading the recordings slower than the output rate (every ratio up to
    // 48000 / 11025, a little over two octaves up; a tuning reaches 2.5 at
    // most) keeps the input's own band: one table serves them all and is
    // made once.
    static const std::vector<float> upTable = resamplingFilter(0.9 * 0.5);
    const std::vector<float> ownTable = step > 1.0 ? resamplingFilter(0.9 * 0.5 / step) : std::vector<float>{};
    const std::vector<float> &table = step > 1.0 ? ownTable : upTable;
    const std::int64_t out = std::int64_t(std::ceil(double(in) / step));
    return resampleToStereo(wav, out, table, [step](std::int64_t o) {
        const double x = double(o) * step;
        const double base = std::floor(x);
        return InputPosition{std::int64_t(base), x - base};
    });
}

std::shared_ptr<const TunedSounds> TunedSounds::make(const SoundBank &bank, const Tuning &tuning,
                                                     const TunedSounds *previous)
{
    std::shared_ptr<TunedSounds> s(new TunedSounds);
    s->m_tuning = tuning;
    s->m_alert = &bank.alertFrames();
    s->m_bank = &bank;
    for (int code = 0; code < NoteCount; ++code) {
        const std::size_t i = std::size_t(code);
        const double ratio = tuning.ratioOf(code);
        s->m_ratios[i] = ratio;
        if (previous && previous->m_notes[i] && previous->m_ratios[i] == ratio) {
            s->m_notes[i] = previous->m_notes[i];
        } else if (ratio == 1.0) {
            // The bank lives as long as the program: its samples are shared, not owned.
            s->m_notes[i] = std::shared_ptr<const Frames>(std::shared_ptr<void>(), &bank.frames(code));
        } else {
            const std::optional<WavData> wav = parseWav(bank.wavFile(code));
            s->m_notes[i] = std::make_shared<const Frames>(wav ? resamplePitched(*wav, SoundBank::OutputRate, ratio)
                                                               : Frames{});
        }
    }
    return s;
}

const TunedSounds::Frames &TunedSounds::frames(int code) const
{
    return isNoteCode(code) ? *m_notes[std::size_t(code)] : *m_alert;
}

} // namespace sev
