#pragma once
// Small signal-processing pieces of the sound generator. Everything is
// rendered at RenderRate and decimated to the file rate at the end.
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr double RenderRate = 44100.0;
constexpr int Decimation = 4;
constexpr double FileRate = RenderRate / Decimation; // 11025
constexpr double Pi = std::numbers::pi;

using Signal = std::vector<double>;

// A private generator (splitmix64) so every build writes the same files,
// whatever the standard library's random engines do.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    double uniform();            // [0, 1)
    double bipolar();            // [-1, 1)
    double triangular();         // (-1, 1), triangular density (TPDF dither)
    double around(double centre, double spread) { return centre + spread * bipolar(); }
private:
    std::uint64_t m_state;
};

// Zeroth-order modified Bessel function, for Kaiser windows.
double besselI0(double x);
// Kaiser window value at position t in [-1, 1].
double kaiser(double t, double beta);

// Low-pass with a windowed sinc (cut-off about 4.8 kHz) and keep every
// Decimation-th sample; linear phase with its delay removed, so sample 0 of
// the result lines up with sample 0 of the input. Returns `outSamples` values.
Signal decimateToFileRate(const Signal &x, int outSamples);

// One-pole low-pass with the given -3 dB frequency (render rate), in place.
void onePoleLowPass(Signal &x, double cutoffHz);
// Removes DC and sub-audio drift (first-order high-pass at about 20 Hz).
void dcBlock(Signal &x);

// Full linear convolution.
Signal convolve(const Signal &a, const Signal &b);

// Adds `src` scaled by `gain` into `dst` starting at `offset` (grows dst when needed).
void mixInto(Signal &dst, const Signal &src, std::size_t offset, double gain = 1.0);

double rms(const Signal &x, std::size_t from, std::size_t count);
double peak(const Signal &x);

inline double dbToGain(double db);
inline double centsToRatio(double cents);

} // namespace soundgen

#include <cmath>
namespace soundgen {
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double centsToRatio(double cents) { return std::pow(2.0, cents / 1200.0); }
}
