#include "Strokes.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// A decaying partial whose frequency glides from f0 to f1 (the skin's
// tension falling back after the strike).
void addMode(Signal &s, double f0, double f1, double glideS, double decayS, double level)
{
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / RenderRate;
        const double f = f1 + (f0 - f1) * std::exp(-t / glideS);
        phase += 2.0 * Pi * f / RenderRate;
        s[i] += level * std::exp(-t / decayS) * std::sin(phase);
    }
}

// Noise through a two-pole resonator at `hz`, decaying over `decayS`.
void addRingingNoise(Signal &s, Rng &rng, double hz, double q, double decayS, double level)
{
    const double w = 2.0 * Pi * hz / RenderRate;
    const double r = std::exp(-w / (2.0 * q));
    const double a1 = 2.0 * r * std::cos(w), a2 = -r * r;
    double y1 = 0.0, y2 = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / RenderRate;
        const double x = rng.bipolar() * std::exp(-t / decayS);
        const double y = (1.0 - r) * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        s[i] += level * y;
    }
}

// The hand's contact: a short soft attack so no stroke clicks.
void shapeAttack(Signal &s, double attackS)
{
    const std::size_t n = std::min(s.size(), std::size_t(attackS * RenderRate));
    for (std::size_t i = 0; i < n; ++i)
        s[i] *= 0.5 * (1.0 - std::cos(Pi * double(i) / double(n)));
}

std::vector<std::int16_t> toSamples(Signal s, double peakDb, Rng &rng)
{
    dcBlock(s);
    const double top = peak(s);
    const double gain = top > 0.0 ? dbToGain(peakDb) / top : 0.0;
    const std::size_t fade = std::min(s.size(), std::size_t(0.010 * RenderRate));
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t left = s.size() - 1 - i;
        const double w = left >= fade - 1 ? 1.0 : 0.5 * (1.0 - std::cos(Pi * double(left) / double(fade - 1)));
        const double v = 32767.0 * gain * w * s[i] + w * rng.triangular();
        out[i] = std::int16_t(std::clamp(std::lround(v), -32767L, 32767L));
    }
    return out;
}

} // namespace

std::vector<std::int16_t> strokeSound(StrokeSound which)
{
    Rng rng(0xD0E7E4ull + std::uint64_t(which) * 104729ull);
    switch (which) {
    case StrokeSound::Dum: {
        // The skin's low mode with its first overtones and a soft thud of
        // filtered noise: a deep, round stroke.
        Signal s(std::size_t(0.40 * RenderRate), 0.0);
        addMode(s, 118.0, 82.0, 0.030, 0.150, 1.0);
        addMode(s, 196.0, 150.0, 0.025, 0.070, 0.35);
        addMode(s, 290.0, 240.0, 0.020, 0.040, 0.15);
        addRingingNoise(s, rng, 180.0, 1.5, 0.012, 1.2);
        shapeAttack(s, 0.0015);
        return toSamples(std::move(s), -3.0, rng);
    }
    case StrokeSound::Tek: {
        // The rim: short, high, with a ringing edge around 2.7 and 5 kHz.
        Signal s(std::size_t(0.18 * RenderRate), 0.0);
        addRingingNoise(s, rng, 2700.0, 6.0, 0.030, 1.0);
        addRingingNoise(s, rng, 5200.0, 5.0, 0.018, 0.8);
        addMode(s, 820.0, 760.0, 0.010, 0.035, 0.25);
        shapeAttack(s, 0.0005);
        return toSamples(std::move(s), -6.0, rng);
    }
    case StrokeSound::Ke:
        break;
    }
    // Ke: the other hand's lighter tap on the rim, a little lower and shorter.
    Signal s(std::size_t(0.14 * RenderRate), 0.0);
    addRingingNoise(s, rng, 2300.0, 5.0, 0.022, 1.0);
    addRingingNoise(s, rng, 4400.0, 4.0, 0.012, 0.5);
    shapeAttack(s, 0.0005);
    return toSamples(std::move(s), -12.0, rng);
}

} // namespace soundgen
