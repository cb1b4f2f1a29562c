#include "audio/Resampler.h"

#include "audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sev {

namespace {

constexpr int Half = 16;       // taps either side
constexpr int RowSize = 2 * Half;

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

std::vector<float> resamplingFilter(double cutoff, int phases)
{
    // phases + 1 rows: the last one repeats the first a sample on, so a
    // position is read between two rows.
    std::vector<float> table(std::size_t(phases + 1) * RowSize);
    for (int ph = 0; ph <= phases; ++ph) {
        const double frac = double(ph) / phases;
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
    const int phases = int(filter.size() / RowSize) - 1;
    float between[RowSize];
    for (std::int64_t o = 0; o < out; ++o) {
        const InputPosition at = positionOf(o);
        const double where = at.fraction * phases;
        // A position on a row (within rounding) reads the row itself.
        const double nearest = std::round(where);
        const bool onRow = std::fabs(where - nearest) < 1e-6;
        const int ph = std::clamp(onRow ? int(nearest) : int(where), 0, phases);
        const float *taps = &filter[std::size_t(ph) * RowSize];
        if (!onRow) {
            const float mixNext = float(where - ph);
            const float *b = taps + RowSize;
            for (int k = 0; k < RowSize; ++k)
                between[k] = taps[k] + mixNext * (b[k] - taps[k]);
            taps = between;
        }
        // Taps that fall outside the recording read silence.
        const std::int64_t first = at.base - Half + 1;
        const int kFrom = int(std::clamp<std::int64_t>(-first, 0, 2 * Half));
        const int kTo = int(std::clamp<std::int64_t>(std::int64_t(in) - first, 0, 2 * Half));
        float acc[2] = {0.0f, 0.0f};
        for (int c = 0; c < ch; ++c) {
            const float *src = planes.data() + std::size_t(c) * std::size_t(in) + first;
            if (kFrom == 0 && kTo == RowSize) {
                // Inside the recording: four sums side by side, which the
                // processor works on at once.
                float s[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                for (int k = 0; k < RowSize; k += 4)
                    for (int j = 0; j < 4; ++j)
                        s[j] += taps[k + j] * src[k + j];
                acc[c] = (s[0] + s[1]) + (s[2] + s[3]);
                continue;
            }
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
