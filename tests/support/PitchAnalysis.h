#pragma once
// Pieces of the pitch measurements in the sound tests: the squared
// difference of a signal with itself at a lag, and where a parabola through
// three neighbouring values has its vertex.
#include <cstddef>
#include <vector>

namespace sevtest {

// Sum of squared differences between x[start..start+window) and the same
// stretch `lag` samples later: small when `lag` is a whole number of periods.
inline double lagDifference(const std::vector<double> &x, std::size_t start, int window, int lag)
{
    double sum = 0.0;
    for (int i = 0; i < window; ++i) {
        const double d = x[start + std::size_t(i)] - x[start + std::size_t(i + lag)];
        sum += d * d;
    }
    return sum;
}

// The vertex of the parabola through (-1, a), (0, b), (1, c), as an offset
// from the middle point.
inline double parabolicOffset(double a, double b, double c)
{
    const double den = a - 2.0 * b + c;
    return den != 0.0 ? 0.5 * (a - c) / den : 0.0;
}

} // namespace sevtest
