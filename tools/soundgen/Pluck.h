#pragma once
// A plucked saz course: extended Karplus-Strong strings driven by a
// plectrum excitation that already carries the body's response (commuted
// synthesis), with the details that make a course sound like one.
#include "Dsp.h"

namespace soundgen {

struct StringSpec {
    double hz = 220.0;
    double t60Low = 2.0;     // decay time (s) at the fundamental
    double t60High = 0.45;   // decay time (s) at 2.5 kHz
    double sharpCents = 0.0; // initial sharpness of a hard pluck
    double sharpTau = 0.03;  // how fast it relaxes (s); gone after ~3 tau
};

// One string: integer delay line, one-pole loss filter fitted to the two
// decay times, first-order allpass for the fractional rest of the period.
class KsString {
public:
    explicit KsString(const StringSpec &spec);
    double tick(double in);
    // Loop delay in samples currently used (for checking the tuning).
    double loopDelay() const { return m_intDelay + m_lossDelay + m_fracDelay; }
private:
    void setFractionalDelay(double d);

    std::vector<double> m_line;
    std::size_t m_pos = 0;
    int m_intDelay = 0;
    double m_w0 = 0.0;
    double m_gain = 1.0, m_pole = 0.0, m_lossState = 0.0, m_lossDelay = 0.0;
    double m_fracDelay = 1.0, m_apCoef = 0.0, m_apX = 0.0, m_apY = 0.0;
    double m_baseDelay = 0.0;
    double m_sharpCents = 0.0, m_sharpDecay = 1.0;
};

struct PluckSpec {
    double hz = 220.0;
    double t60Low = 2.0;        // melody strings, at the fundamental
    double t60High = 0.45;      // melody strings, at 2.5 kHz
    double dynamic = 0.7;       // 0 soft .. 1 hard: level and brightness
    double pulseMs = 0.5;       // plectrum contact time
    double pickPosition = 0.13; // fraction of the string
    double detuneCents = 1.0;   // the two melody strings at +/- this
    double strikeGapMs = 1.0;   // the plectrum reaches the second string later
    double bassLevel = 0.10;    // the octave-lower string (0: none)
    double sharpCents = 4.0;
    double sympathetic = 1.0;   // resonance of the other, open courses
    double tick = 1.0;          // the plectrum's own click
};

// The plectrum: raised-cosine pulse, scrape noise, pick-position comb,
// dynamic low-pass, convolved with the body response.
Signal pluckExcitation(double hz, double pulseMs, double dynamic, double pickPosition, Rng &rng);

// Renders one pluck of a course, `length` samples at the render rate.
Signal renderCourse(const PluckSpec &spec, std::size_t length, Rng &rng);

// Runs one string over an excitation for `length` samples.
Signal runString(const StringSpec &spec, const Signal &excitation, std::size_t length);

} // namespace soundgen
