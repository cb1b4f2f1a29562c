#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

std::uint64_t Rng::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::bipolar() { return 2.0 * uniform() - 1.0; }
double Rng::triangular() { return uniform() - uniform(); }

double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    const double q = x * x / 4.0;
    for (int k = 1; k < 60; ++k) {
        term *= q / (double(k) * double(k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

double kaiser(double t, double beta)
{
    if (t <= -1.0 || t >= 1.0)
        return 0.0;
    return besselI0(beta * std::sqrt(1.0 - t * t)) / besselI0(beta);
}

Signal decimateToFileRate(const Signal &x, int outSamples)
{
    // 255 taps, Kaiser beta 8 (about 80 dB): everything above ~6.2 kHz is gone
    // before it could fold back below the file's Nyquist frequency.
    constexpr int Half = 127;
    constexpr double Cutoff = 4800.0 / RenderRate; // cycles per sample
    std::vector<double> h(2 * Half + 1);
    double sum = 0.0;
    for (int k = -Half; k <= Half; ++k) {
        const double arg = 2.0 * Cutoff * k;
        const double sinc = k == 0 ? 1.0 : std::sin(Pi * arg) / (Pi * arg);
        h[k + Half] = 2.0 * Cutoff * sinc * kaiser(double(k) / (Half + 1), 8.0);
        sum += h[k + Half];
    }
    for (double &v : h)
        v /= sum;

    Signal y(std::size_t(outSamples), 0.0);
    const long n = long(x.size());
    for (int m = 0; m < outSamples; ++m) {
        const long centre = long(m) * Decimation;
        double acc = 0.0;
        for (int k = -Half; k <= Half; ++k) {
            const long i = centre - k;
            if (i >= 0 && i < n)
                acc += h[k + Half] * x[std::size_t(i)];
        }
        y[std::size_t(m)] = acc;
    }
    return y;
}

void onePoleLowPass(Signal &x, double cutoffHz)
{
    const double a = std::exp(-2.0 * Pi * cutoffHz / RenderRate);
    double s = 0.0;
    for (double &v : x) {
        s = (1.0 - a) * v + a * s;
        v = s;
    }
}

void dcBlock(Signal &x)
{
    const double r = std::exp(-2.0 * Pi * 20.0 / RenderRate);
    double xPrev = 0.0, yPrev = 0.0;
    for (double &v : x) {
        const double y = v - xPrev + r * yPrev;
        xPrev = v;
        yPrev = y;
        v = y;
    }
}

Signal convolve(const Signal &a, const Signal &b)
{
    if (a.empty() || b.empty())
        return {};
    Signal y(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == 0.0)
            continue;
        for (std::size_t j = 0; j < b.size(); ++j)
            y[i + j] += a[i] * b[j];
    }
    return y;
}

void mixInto(Signal &dst, const Signal &src, std::size_t offset, double gain)
{
    if (dst.size() < offset + src.size())
        dst.resize(offset + src.size(), 0.0);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += gain * src[i];
}

double rms(const Signal &x, std::size_t from, std::size_t count)
{
    const std::size_t end = std::min(x.size(), from + count);
    if (end <= from)
        return 0.0;
    double s = 0.0;
    for (std::size_t i = from; i < end; ++i)
        s += x[i] * x[i];
    return std::sqrt(s / double(end - from));
}

double peak(const Signal &x)
{
    double p = 0.0;
    for (double v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

} // namespace soundgen
