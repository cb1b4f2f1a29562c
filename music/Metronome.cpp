/*
 * Computes when each metronome unit is due as a whole number of nanoseconds after the plan's
 * start, deriving unit k directly from k and the tempo so no rounding error builds up from one
 * unit to the next. Every time function first sanitizes the plan, then converts a unit index into
 * a time or a time back into a unit index. cycleStartAtOrAfter builds on both: it rounds a time up
 * to the next unit, then rounds that unit up to a whole cycle.
 */
#include "music/Metronome.h"

#include <algorithm>

namespace sev {

namespace {
constexpr std::int64_t NsPerMinute = 60'000'000'000;
}

MetronomePlan sanitized(MetronomePlan plan)
{
    if (!isUsulIndex(plan.usul))
        plan.usul = DefaultUsul;
    if (!isTempo(plan.tempo))
        plan.tempo = DefaultTempo;
    plan.volume = std::clamp(plan.volume, 0.0f, 1.0f);
    return plan;
}

std::int64_t unitOffsetNs(int tempo, std::int64_t k)
{
    // k × 60e9 stays within 64 bits for some 150 million units: at the
    // fastest tempo that is over a year.
    return k * NsPerMinute / tempo;
}

std::int64_t firstUnitAtOrAfter(int tempo, std::int64_t offsetNs)
{
    if (offsetNs <= 0)
        return 0;
    // The least k with k × 60e9 / tempo (rounded down) >= offset.
    std::int64_t k = (offsetNs * tempo + NsPerMinute - 1) / NsPerMinute;
    while (k > 0 && unitOffsetNs(tempo, k - 1) >= offsetNs)
        --k;
    while (unitOffsetNs(tempo, k) < offsetNs)
        ++k;
    return k;
}

std::optional<Stroke> strokeOnUnit(const Usul &usul, std::int64_t k)
{
    if (k < 0 || usul.units <= 0)
        return std::nullopt;
    // Takes k modulo the cycle length to get the unit within the cycle; if several strokes share
    // that unit, the first in the list wins.
    const int unit = int(k % usul.units);
    for (const UsulStroke &s : usul.strokes)
        if (s.unit == unit)
            return s.stroke;
    return std::nullopt;
}

Duration cycleLength(const MetronomePlan &plan)
{
    const MetronomePlan p = sanitized(plan);
    return std::chrono::duration_cast<Duration>(
        std::chrono::nanoseconds(unitOffsetNs(p.tempo, usulTable()[std::size_t(p.usul)].units)));
}

TimePoint unitTime(const MetronomePlan &plan, std::int64_t k)
{
    const MetronomePlan p = sanitized(plan);
    return p.start + std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(unitOffsetNs(p.tempo, k)));
}

TimePoint cycleStartAtOrAfter(const MetronomePlan &plan, TimePoint t)
{
    const MetronomePlan p = sanitized(plan);
    if (t <= p.start)
        return p.start;
    const std::int64_t units = usulTable()[std::size_t(p.usul)].units;
    const std::int64_t offset = std::chrono::duration_cast<std::chrono::nanoseconds>(t - p.start).count();
    const std::int64_t k = firstUnitAtOrAfter(p.tempo, offset);
    // Rounds the unit up to a whole cycle, e.g. with 8 units a unit index of 9 gives cycle 2 (unit
    // 16), while exactly 8 stays at cycle 1.
    const std::int64_t cycle = (k + units - 1) / units;
    return unitTime(p, cycle * units);
}

} // namespace sev
