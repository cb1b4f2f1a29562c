#include "Recipes.h"
#include "Pluck.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

std::size_t renderLength(int samples) { return std::size_t(samples) * Decimation + 256; }

// Melody-course pluck for a pitch: lower notes get a softer, wider plectrum
// contact and duller strings; every note rings as if it would last about
// half again as long as its file.
PluckSpec melodyPluck(double hz, int samples)
{
    const double seconds = samples / FileRate;
    const double x = std::clamp((hz - 130.0) / (392.0 - 130.0), 0.0, 1.0);
    PluckSpec p;
    p.hz = hz;
    p.t60Low = 1.5 * seconds;
    p.t60High = 0.30 + 0.25 * x;
    p.pulseMs = 0.75 - 0.40 * x;
    p.dynamic = 0.70;
    return p;
}

// Multiplies from `at` on by a raised-cosine fade of `len` samples to zero:
// a left-hand finger lifting a run note as the next one is played.
void damp(Signal &s, std::size_t at, std::size_t len)
{
    for (std::size_t i = at; i < s.size(); ++i) {
        const std::size_t k = i - at;
        s[i] *= k >= len ? 0.0 : 0.5 * (1.0 + std::cos(Pi * double(k) / double(len)));
    }
}

// A short descending run (Sol Fa Mi Re) into a strum of all three courses
// fretted on Do, left ringing.
Signal closingFlourish(int samples, Rng &rng)
{
    const std::size_t length = renderLength(samples);
    Signal out(length, 0.0);
    const double run[] = {196.00, 174.61, 164.81, 146.83};
    const double stepMs = 95.0;
    for (int i = 0; i < 4; ++i) {
        PluckSpec p = melodyPluck(run[i], samples);
        p.dynamic = 0.55 + 0.05 * i;
        p.bassLevel = 0.08;
        p.sympathetic = 0.5;
        const std::size_t at = std::size_t(std::lround(i * stepMs * 1e-3 * RenderRate));
        const std::size_t next = std::size_t(std::lround((i + 1) * stepMs * 1e-3 * RenderRate));
        Signal s = renderCourse(p, length - at, rng);
        damp(s, next - at + std::size_t(0.004 * RenderRate), std::size_t(0.012 * RenderRate));
        mixInto(out, s, at, 1.0);
    }
    // Strum, low course to high, 14 ms apart: Do with its low octave on the
    // bass course, Sol on the middle course, high Do on the melody course.
    struct Course { double hz; double bass; double level; };
    const Course courses[] = {{130.81, 0.45, 0.95}, {196.00, 0.0, 0.8}, {261.63, 0.0, 0.85}};
    const double strumMs = 4 * stepMs + 20.0;
    for (int i = 0; i < 3; ++i) {
        PluckSpec p = melodyPluck(courses[i].hz, samples);
        p.t60Low = 2.6;
        p.dynamic = 0.85;
        p.bassLevel = courses[i].bass;
        p.sympathetic = 0.0; // every course is struck
        p.tick = i == 0 ? 1.0 : 0.4;
        const std::size_t at = std::size_t(std::lround((strumMs + 14.0 * i) * 1e-3 * RenderRate));
        mixInto(out, renderCourse(p, length - at, rng), at, courses[i].level);
    }
    out.resize(length);
    return out;
}

} // namespace

Samples finish(Signal render, int samples, double rmsDb, Rng &rng)
{
    dcBlock(render);
    const Signal y = decimateToFileRate(render, samples);
    const double level = rms(y, 0, std::size_t(0.3 * FileRate));
    const double top = peak(y);
    double gain = level > 0.0 ? dbToGain(rmsDb) / level : 0.0;
    if (top * gain > dbToGain(-1.5))
        gain = dbToGain(-1.5) / top;

    const int fade = std::min(samples, int(std::lround(0.040 * FileRate)));
    Samples out(std::size_t(samples), 0);
    for (int i = 0; i < samples; ++i) {
        const int left = samples - 1 - i; // samples after this one
        const double w = left >= fade - 1 ? 1.0 : 0.5 * (1.0 - std::cos(Pi * double(left) / double(fade - 1)));
        const double v = 32767.0 * gain * w * y[std::size_t(i)] + w * rng.triangular();
        out[std::size_t(i)] = std::int16_t(std::clamp(std::lround(v), -32767L, 32767L));
    }
    return out;
}

Samples noteSound(int code, double hz, int samples)
{
    Rng rng(0x5E7217700ull + std::uint64_t(code) * 7919ull);
    if (hz <= 0.0)
        return finish(closingFlourish(samples, rng), samples, -18.0, rng);
    PluckSpec p = melodyPluck(hz, samples);
    if (code == 12) {
        // The closing "karar": a fuller, harder stroke that rings longer.
        p.dynamic = 0.85;
        p.bassLevel = 0.14;
        p.pulseMs = 0.7;
        p.sympathetic = 1.2;
    }
    return finish(renderCourse(p, renderLength(samples), rng), samples, -18.0, rng);
}

Samples alertSound()
{
    Rng rng(0xA1E27ull);
    const std::size_t length = renderLength(AlertSamples);
    Signal s(length, 0.0);
    auto ding = [&](double hz, double startS, double stopS) {
        const std::size_t a = std::size_t(startS * RenderRate);
        const std::size_t attack = std::size_t(0.002 * RenderRate);
        const std::size_t release = std::size_t(0.010 * RenderRate);
        const std::size_t end = std::min(length, std::size_t(stopS * RenderRate));
        for (std::size_t i = a; i < end; ++i) {
            const std::size_t k = i - a;
            const double t = double(k) / RenderRate;
            double env = std::exp(-t / 0.045);
            if (k < attack)
                env *= 0.5 * (1.0 - std::cos(Pi * double(k) / double(attack)));
            if (end - i <= release)
                env *= 0.5 * (1.0 - std::cos(Pi * double(end - i) / double(release)));
            s[i] += env * (std::sin(2.0 * Pi * hz * t) + 0.08 * std::sin(4.0 * Pi * hz * t));
        }
    };
    ding(988.0, 0.0, 0.115);
    ding(740.0, 0.110, double(AlertSamples) / FileRate);
    // Well below the notes: a hint that nothing is there, not a note.
    return finish(s, AlertSamples, -24.0, rng);
}

} // namespace soundgen
