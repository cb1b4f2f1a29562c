#pragma once

#include <cmath>
#include <numbers>

namespace sev {

// The note sounds' resampling filter, shared by the bank's rate conversion
// and the tuned sounds: a sinc with its cut-off at `cutoff` cycles per input
// sample under a Kaiser window (beta 7) reaching `half` samples either side.

inline double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x * x / 4.0) / (double(k) * k);
        sum += term;
    }
    return sum;
}

// The filter's weight at `t` input samples from the output position.
inline double windowedSincTap(double t, double cutoff, int half)
{
    constexpr double Pi = std::numbers::pi;
    const double arg = 2.0 * cutoff * t;
    const double sinc = std::fabs(arg) < 1e-12 ? 1.0 : std::sin(Pi * arg) / (Pi * arg);
    const double w = std::fabs(t) >= half ? 0.0 : besselI0(7.0 * std::sqrt(1.0 - (t / half) * (t / half))) / besselI0(7.0);
    return sinc * w;
}

} // namespace sev
