#include "audio/Resampler.h"

#include "audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sev {

namespace {

constexpr int Half = 16;       // taps either side
constexpr int Phases = 1024;   // fractional positions tabled

double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x * x / 4.0) / (double(k) * k);
        sum += term;
    }
    return sum;
}

// The filter's weight at `t` input samples from the output position.
double windowedSincTap(double t, double cutoff)
{
    constexpr double Pi = std::numbers::pi;
    const double arg = 2.0 * cutoff * t;
    const double sinc = std::fabs(arg) < 1e-12 ? 1.0 : std::sin(Pi * arg) / (Pi * arg);
    const double w = std::fabs(t) >= Half ? 0.0 : besselI0(7.0 * std::sqrt(1.0 - (t / Half) * (t / Half))) / besselI0(7.0);
    return sinc * w;
}

} // namespace

std::vector<float> resamplingFilter(double cutoff)
{
    // Phases + 1 rows: the last one repeats the first a sample on, so a
    // position is read between two rows.
    std::vector<float> table(std::size_t(Phases + 1) * 2 * Half);
    for (int ph = 0; ph <= Phases; ++ph) {
        const double frac = double(ph) / Phases;
        double sum = 0.0;
        float *row = &table[std::size_t(ph) * 2 * Half];
        double taps[2 * Half];
        for (int k = 0; k < 2 * Half; ++k) {
            const double t = double(k - Half + 1) - frac; // input tap minus output position
            taps[k] = windowedSincTap(t, cutoff);
            sum += taps[k];
        }
        for (int k = 0; k < 2 * Half; ++k)
            row[k] = float(taps[k] / sum);
    }
    return table;
}

std::vector<std::int16_t> resampleToStereo(const WavData &wav, std::int64_t out, const std::vector<float> &filter,
                                           const std::function<InputPosition(std::int64_t)> &positionOf)
{
    const int in = wav.frames();
    if (in == 0 || out <= 0)
        return {};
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
        const InputPosition at = positionOf(o);
        const double where = at.fraction * Phases;
        const int ph = std::clamp(int(where), 0, Phases - 1);
        const float mixNext = float(where - ph);
        const float *a = &filter[std::size_t(ph) * 2 * Half];
        const float *b = a + 2 * Half;
        for (int k = 0; k < 2 * Half; ++k)
            taps[k] = a[k] + mixNext * (b[k] - a[k]);
        // Taps that fall outside the recording read silence.
        const std::int64_t first = at.base - Half + 1;
        const int kFrom = int(std::clamp<std::int64_t>(-first, 0, 2 * Half));
        const int kTo = int(std::clamp<std::int64_t>(std::int64_t(in) - first, 0, 2 * Half));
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

} // namespace sev
