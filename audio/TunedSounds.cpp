#include "audio/TunedSounds.h"
#include "audio/WindowedSinc.h"

#include <algorithm>
#include <cmath>

namespace sev {

namespace {

constexpr int Half = 16;       // taps either side
constexpr int Phases = 1024;   // fractional positions tabled

// The filter at Phases + 1 fractional positions (the last one repeats the
// first a sample on, so a position is read between two rows), each row
// normalised to unit gain. `cutoff` in cycles per input sample.
std::vector<float> filterTable(double cutoff)
{
    std::vector<float> table(std::size_t(Phases + 1) * 2 * Half);
    for (int ph = 0; ph <= Phases; ++ph) {
        const double frac = double(ph) / Phases;
        double sum = 0.0;
        float *row = &table[std::size_t(ph) * 2 * Half];
        double taps[2 * Half];
        for (int k = 0; k < 2 * Half; ++k) {
            const double t = double(k - Half + 1) - frac;
            taps[k] = windowedSincTap(t, cutoff, Half);
            sum += taps[k];
        }
        for (int k = 0; k < 2 * Half; ++k)
            row[k] = float(taps[k] / sum);
    }
    return table;
}

} // namespace

std::vector<std::int16_t> resamplePitched(const WavData &wav, int rate, double ratio)
{
    // The same filter as the bank's own resampling (32 taps, Kaiser beta 7,
    // cut-off at 0.9 of the lower Nyquist frequency), but for any step
    // through the input: the output position falls anywhere between two
    // input samples, so the filter is tabled at many fractional phases and
    // read between the two nearest.
    const int in = wav.frames();
    if (in == 0 || rate <= 0 || !(ratio > 0.0))
        return {};
    const double step = double(wav.sampleRate) * ratio / rate; // input samples per output sample
    // Reading the recordings slower than the output rate (every ratio up to
    // 48000 / 11025, a little over two octaves up; a tuning reaches 2.5 at
    // most) keeps the input's own band: one table serves them all and is
    // made once.
    static const std::vector<float> upTable = filterTable(0.9 * 0.5);
    const std::vector<float> ownTable = step > 1.0 ? filterTable(0.9 * 0.5 / step) : std::vector<float>{};
    const std::vector<float> &table = step > 1.0 ? ownTable : upTable;

    const std::int64_t out = std::int64_t(std::ceil(double(in) / step));
    std::vector<std::int16_t> result(std::size_t(out) * 2);
    const int ch = wav.channels;
    // The input as floats, one channel after the other, so the inner loop is
    // a plain dot product.
    std::vector<float> planes(std::size_t(in) * std::size_t(ch));
    for (int c = 0; c < ch; ++c)
        for (int i = 0; i < in; ++i)
            planes[std::size_t(c) * std::size_t(in) + std::size_t(i)] = wav.samples[std::size_t(i * ch + c)];
    float taps[2 * Half];
    for (std::int64_t o = 0; o < out; ++o) {
        const double x = double(o) * step;
        const std::int64_t base = std::int64_t(std::floor(x));
        const double where = (x - double(base)) * Phases;
        const int ph = std::min(int(where), Phases - 1);
        const float mixNext = float(where - ph);
        const float *a = &table[std::size_t(ph) * 2 * Half];
        const float *b = a + 2 * Half;
        for (int k = 0; k < 2 * Half; ++k)
            taps[k] = a[k] + mixNext * (b[k] - a[k]);
        // Taps that fall outside the recording read silence.
        const std::int64_t first = base - Half + 1;
        const int kFrom = int(std::max<std::int64_t>(0, -first));
        const int kTo = int(std::min<std::int64_t>(2 * Half, std::int64_t(in) - first));
        float acc[2] = {0.0f, 0.0f};
        for (int c = 0; c < ch; ++c) {
            const float *src = planes.data() + std::size_t(c) * std::size_t(in) + first;
            float sum = 0.0f;
            for (int k = kFrom; k < kTo; ++k)
                sum += taps[k] * src[k];
            acc[c] = sum;
        }
        if (ch == 1)
            acc[1] = acc[0];
        for (int c = 0; c < 2; ++c)
            result[std::size_t(o * 2 + c)] = std::int16_t(std::clamp(std::lround(acc[c]), -32768L, 32767L));
    }
    return result;
}

std::shared_ptr<const TunedSounds> TunedSounds::make(const SoundBank &bank, const Tuning &tuning,
                                                     const TunedSounds *previous)
{
    std::shared_ptr<TunedSounds> s(new TunedSounds);
    s->m_tuning = tuning;
    s->m_alert = &bank.alertFrames();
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
