#include "Pluck.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double HighRefHz = 2500.0;
// The other two courses of a saz in its usual tuning, left open while the
// melody course is played; they pick up a little of every note.
constexpr double OpenCourses[] = {146.83, 196.00};

// A guitar-like wooden body with a skin-thin top: a handful of decaying
// modes between ~190 Hz and 3.4 kHz plus a short noise tail, ~120 ms.
Signal makeBodyResponse()
{
    struct Mode { double hz; double tau; double amp; };
    static const Mode modes[] = {
        {192.0, 0.030, 1.00}, {283.0, 0.024, 0.80}, {405.0, 0.020, 0.70},
        {553.0, 0.016, 0.55}, {731.0, 0.013, 0.45}, {968.0, 0.010, 0.40},
        {1290.0, 0.008, 0.32}, {1720.0, 0.006, 0.26}, {2380.0, 0.005, 0.20},
        {3400.0, 0.004, 0.14},
    };
    const std::size_t n = std::size_t(0.120 * RenderRate);
    Rng rng(0x5A2B0D1Eull);
    Signal modal(n, 0.0), noise(n, 0.0);
    for (const Mode &m : modes) {
        const double phase = 0.3 * rng.bipolar();
        for (std::size_t i = 0; i < n; ++i) {
            const double t = double(i) / RenderRate;
            modal[i] += m.amp * std::exp(-t / m.tau) * std::sin(2.0 * Pi * m.hz * t + phase);
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        noise[i] = rng.bipolar() * std::exp(-double(i) / (0.006 * RenderRate));
    onePoleLowPass(noise, 3000.0);

    // Energies relative to the direct (string-to-air) part: the body colours
    // the sound but the plectrum's snap still comes through.
    auto energy = [](const Signal &s) { double e = 0; for (double v : s) e += v * v; return e; };
    const double modalGain = std::sqrt(2.5 / energy(modal));
    const double noiseGain = std::sqrt(0.25 / energy(noise));
    Signal body(n, 0.0);
    body[0] = 1.0;
    const std::size_t fade = std::size_t(0.010 * RenderRate);
    for (std::size_t i = 0; i < n; ++i) {
        double v = body[i] + modalGain * modal[i] + noiseGain * noise[i];
        if (i >= n - fade)
            v *= 0.5 * (1.0 + std::cos(Pi * double(i - (n - fade)) / double(fade)));
        body[i] = v;
    }
    return body;
}

const Signal &bodyResponse()
{
    static const Signal body = makeBodyResponse();
    return body;
}

} // namespace

KsString::KsString(const StringSpec &spec)
{
    m_w0 = 2.0 * Pi * spec.hz / RenderRate;
    const double w1 = 2.0 * Pi * HighRefHz / RenderRate;
    // Wanted loss per round trip (one period) at the two frequencies.
    const double g0 = std::pow(10.0, -3.0 / (spec.hz * spec.t60Low));
    const double g1 = std::pow(10.0, -3.0 / (spec.hz * std::min(spec.t60High, spec.t60Low)));
    const double r2 = (g1 / g0) * (g1 / g0);
    const double c0 = std::cos(m_w0), c1 = std::cos(w1);
    // |H(w0)| / |H(w1)| of g(1-p)/(1 - p z^-1) equal to g0/g1: a quadratic in p.
    double p = 0.0;
    if (r2 < 1.0) {
        const double b = (c0 - r2 * c1) / (1.0 - r2);
        if (b > 1.0)
            p = b - std::sqrt(b * b - 1.0);
    }
    m_pole = p;
    m_gain = g0 * std::sqrt(1.0 - 2.0 * p * c0 + p * p) / (1.0 - p);
    m_lossDelay = std::atan2(p * std::sin(m_w0), 1.0 - p * c0) / m_w0;

    m_baseDelay = RenderRate / spec.hz;
    // Keep the allpass's share in [1, 2) so an initial sharpness (a shorter
    // loop) still leaves it room without changing the integer length.
    m_intDelay = int(std::floor(m_baseDelay - m_lossDelay)) - 1;
    m_line.assign(std::size_t(m_intDelay), 0.0);
    m_sharpCents = spec.sharpCents;
    m_sharpDecay = spec.sharpTau > 0 ? std::exp(-1.0 / (spec.sharpTau * RenderRate)) : 0.0;
    setFractionalDelay(m_baseDelay / centsToRatio(m_sharpCents) - m_lossDelay - m_intDelay);
}

void KsString::setFractionalDelay(double d)
{
    d = std::clamp(d, 0.1, 2.5);
    m_fracDelay = d;
    // Exact phase delay d at the fundamental.
    m_apCoef = std::sin(0.5 * m_w0 * (1.0 - d)) / std::sin(0.5 * m_w0 * (1.0 + d));
}

double KsString::tick(double in)
{
    if (m_sharpCents > 1e-4) {
        m_sharpCents *= m_sharpDecay;
        setFractionalDelay(m_baseDelay / centsToRatio(m_sharpCents) - m_lossDelay - m_intDelay);
    }
    const double delayed = m_line[m_pos];
    m_lossState = m_gain * (1.0 - m_pole) * delayed + m_pole * m_lossState;
    const double ap = m_apCoef * m_lossState + m_apX - m_apCoef * m_apY;
    m_apX = m_lossState;
    m_apY = ap;
    const double y = in + ap;
    m_line[m_pos] = y;
    if (++m_pos == m_line.size())
        m_pos = 0;
    return y;
}

Signal pluckExcitation(double hz, double pulseMs, double dynamic, double pickPosition, Rng &rng)
{
    const int n = std::max(4, int(std::lround(pulseMs * 1e-3 * RenderRate)));
    const int comb = std::max(1, int(std::lround(pickPosition * RenderRate / hz)));
    const int scrape = n + int(0.002 * RenderRate);
    Signal e(std::size_t(std::max(n, scrape) + comb + 1), 0.0);
    for (int i = 0; i < n; ++i)
        e[std::size_t(i)] = 0.5 * (1.0 - std::cos(2.0 * Pi * (i + 0.5) / n));
    for (int i = 0; i < scrape; ++i)
        e[std::size_t(i)] += 0.05 * rng.bipolar() * std::exp(-double(i) / (0.0007 * RenderRate));
    // The plectrum at ~13 % of the string cancels the harmonics with a node there.
    Signal combed(e.size(), 0.0);
    for (std::size_t i = 0; i < e.size(); ++i)
        combed[i] = e[i] - (i >= std::size_t(comb) ? e[i - std::size_t(comb)] : 0.0);
    // A harder stroke is brighter as well as louder.
    onePoleLowPass(combed, 1500.0 + 5500.0 * dynamic * dynamic);
    for (double &v : combed)
        v *= 0.35 + 0.65 * dynamic;
    return convolve(combed, bodyResponse());
}

Signal runString(const StringSpec &spec, const Signal &excitation, std::size_t length)
{
    KsString s(spec);
    Signal out(length, 0.0);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = s.tick(i < excitation.size() ? excitation[i] : 0.0);
    return out;
}

Signal renderCourse(const PluckSpec &p, std::size_t length, Rng &rng)
{
    Signal bridge(length, 0.0);
    auto strike = [&](double hz, double t60Low, double t60High, double level, double atMs, double sharp) {
        const double pulse = p.pulseMs * rng.around(1.0, 0.08);
        const double dyn = std::clamp(p.dynamic + 0.04 * rng.bipolar(), 0.0, 1.0);
        const Signal exc = pluckExcitation(hz, pulse, dyn, p.pickPosition * rng.around(1.0, 0.05), rng);
        const std::size_t at = std::size_t(std::lround(atMs * 1e-3 * RenderRate));
        if (at >= length)
            return;
        StringSpec s{hz, t60Low, t60High, sharp, 0.03};
        mixInto(bridge, runString(s, exc, length - at), at, level);
    };
    // Octave string first (it lies on the side the plectrum comes from), then
    // the two melody strings a hair apart in time and tuning. The thick wound
    // string loses its highs sooner.
    if (p.bassLevel > 0.0)
        strike(p.hz / 2.0, p.t60Low * 0.8, 0.25, p.bassLevel, 0.0, p.sharpCents * 0.5);
    strike(p.hz * centsToRatio(+p.detuneCents), p.t60Low, p.t60High, 1.0, 0.3, p.sharpCents);
    strike(p.hz * centsToRatio(-p.detuneCents), p.t60Low, p.t60High, 0.85, 0.3 + p.strikeGapMs, p.sharpCents * 0.8);
    bridge.resize(length);

    Signal out = bridge;
    if (p.sympathetic > 0.0) {
        // The open courses hear the bridge and ring along very quietly.
        for (double hz : OpenCourses) {
            Signal drive(length);
            for (std::size_t i = 0; i < length; ++i)
                drive[i] = 0.0006 * p.sympathetic * bridge[i];
            mixInto(out, runString(StringSpec{hz, 3.0, 0.4, 0.0, 0.03}, drive, length), 0, 1.0);
        }
    }
    if (p.tick > 0.0) {
        // The plectrum leaving the string: a faint, bright click.
        const std::size_t n = std::size_t(0.0012 * RenderRate);
        const std::size_t at = std::size_t(0.0004 * RenderRate);
        double prev = 0.0;
        for (std::size_t i = 0; i < n && at + i < length; ++i) {
            const double v = rng.bipolar() * std::exp(-double(i) / (0.0003 * RenderRate));
            out[at + i] += 0.04 * p.tick * (v - prev);
            prev = v;
        }
    }
    out.resize(length);
    return out;
}

} // namespace soundgen
