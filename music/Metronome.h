#pragma once
// The metronome as a plan: an usul, a tempo and the time its first cycle
// begins. Every stroke's time follows from these alone (unit k sounds at
// start + k × 60 s / tempo, computed for each k, so nothing drifts), which
// lets the mixing engine place each stroke on its own sample without any
// timer, and lets playback, recording and the learning modes find the
// cycle's start.
#include "base/TimeBase.h"
#include "music/Usul.h"

#include <cstdint>
#include <optional>

namespace sev {

struct MetronomePlan {
    bool on = false;
    int usul = DefaultUsul;     // index in usulTable()
    int tempo = DefaultTempo;   // beat units a minute (MinTempo..MaxTempo)
    TimePoint start{};          // when unit 0 of the first cycle is due
    float volume = 0.6f;        // 0..1, the strokes' own level against the notes
    TimePoint end = TimePoint::max(); // no stroke is due at or after this

    bool operator==(const MetronomePlan &) const = default;
};

// The plan with its usul and tempo brought into range (the defaults where
// they are out of it) and the volume within 0..1.
MetronomePlan sanitized(MetronomePlan plan);

// Nanoseconds from the start to unit k (k >= 0), rounded down.
std::int64_t unitOffsetNs(int tempo, std::int64_t k);
// The first unit due at or after `offsetNs` from the start (0 before it).
std::int64_t firstUnitAtOrAfter(int tempo, std::int64_t offsetNs);
// The stroke on unit k of the usul's cycle (k counted from the first cycle).
std::optional<Stroke> strokeOnUnit(const Usul &usul, std::int64_t k);

// A cycle's length and the time a unit is due, on the plan's clock.
Duration cycleLength(const MetronomePlan &plan);
TimePoint unitTime(const MetronomePlan &plan, std::int64_t k);
// The first cycle start at or after t (the plan's start when t is before it).
TimePoint cycleStartAtOrAfter(const MetronomePlan &plan, TimePoint t);

// Where the metronome's plan goes to be heard: the sound output.
class MetronomeSink {
public:
    virtual ~MetronomeSink() = default;
    // From the next buffer on the strokes follow `plan` (off: none). A plan
    // whose start has passed goes on from the unit now due. Returns at once.
    virtual void setMetronome(const MetronomePlan &plan) = 0;
};

} // namespace sev
