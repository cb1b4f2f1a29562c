#include "audio/OfflineRender.h"

#include "audio/SoundBank.h"
#include "audio/TunedSounds.h"

#include <algorithm>
#include <cmath>

namespace sev {

namespace {
constexpr std::int64_t FramesPerMs = OfflineRender::Rate / 1000;
// The engine keeps this many requests waiting for their frame; a block with
// more onsets would lose the oldest.
constexpr std::size_t MaxPerBlock = 64;
} // namespace

OfflineRender::OfflineRender(const SoundBank &bank, std::vector<TuneNote> tune, const MetronomePlan &metronome)
    : OfflineRender(TunedSounds::make(bank, Tuning{}), std::move(tune), metronome)
{
}

OfflineRender::OfflineRender(std::shared_ptr<const TunedSounds> sounds, std::vector<TuneNote> tune,
                             const MetronomePlan &metronome)
    : m_tune(std::move(tune)), m_engine(sounds, Duration::zero())
{
    m_engine.setOrigin(TimePoint{});
    if (m_tune.empty())
        return;
    const TuneNote &last = m_tune.back();
    const std::int64_t length = std::int64_t(sounds->frames(last.code).size() / Channels);
    m_total = last.ms * FramesPerMs + std::max<std::int64_t>(length, MixEngine::FadeFrames);
    if (!metronome.on)
        return;
    // The strokes from frame 0 to the end of the last note's cycle.
    MetronomePlan plan = sanitized(metronome);
    plan.start = TimePoint{};
    const Usul &usul = usulTable()[std::size_t(plan.usul)];
    const std::int64_t lastNs = last.ms * 1'000'000;
    const std::int64_t units = usul.units;
    const std::int64_t cycles = (firstUnitAtOrAfter(plan.tempo, lastNs + 1) - 1) / units + 1;
    plan.end = TimePoint{} + std::chrono::nanoseconds(unitOffsetNs(plan.tempo, cycles * units));
    m_engine.setMetronome(plan);
    for (std::int64_t k = 0; k < cycles * units; ++k) {
        const std::optional<Stroke> stroke = strokeOnUnit(usul, k);
        if (!stroke)
            continue;
        const std::int64_t frame = strokeFrame(plan.tempo, k);
        m_total = std::max(m_total, frame + std::int64_t(sounds->strokeFrames(*stroke).size() / Channels));
    }
}

std::int64_t OfflineRender::strokeFrame(int tempo, std::int64_t unit)
{
    // The engine's own placement: the due time's frame, to the nearest.
    return std::llround(double(unitOffsetNs(tempo, unit)) * 1e-9 * Rate);
}

int OfflineRender::next(std::int16_t *out)
{
    const std::int64_t first = m_frame;
    if (first >= m_total)
        return 0;
    const auto frameOf = [this](std::size_t i) { return m_tune[i].ms * FramesPerMs; };
    // A block holds at most as many onsets as the engine keeps waiting: a
    // denser stretch is cut into shorter blocks at an onset.
    std::int64_t end = first + BlockFrames;
    std::size_t skip = m_posted;
    if (m_posted + MaxPerBlock < m_tune.size() && frameOf(m_posted + MaxPerBlock) < end) {
        const std::int64_t crowded = frameOf(m_posted + MaxPerBlock);
        if (crowded > frameOf(m_posted) || crowded > first) {
            end = crowded; // the crowd of one frame, if it is one, starts the next block
        } else {
            // More notes than that on one and the same frame: each cuts the
            // one before at once, so only the last of them are heard.
            end = crowded + FramesPerMs;
            std::size_t last = m_posted;
            while (last < m_tune.size() && frameOf(last) == crowded)
                ++last;
            skip = last - MaxPerBlock;
        }
    }
    std::size_t upto = m_posted;
    while (upto < m_tune.size() && frameOf(upto) < end)
        ++upto;
    // A note's cause is its onset on the offline time line.
    for (std::size_t i = skip; i < upto; ++i)
        m_engine.post(m_tune[i].code, TimePoint{} + std::chrono::milliseconds(m_tune[i].ms));
    m_posted = upto;
    m_engine.render(out, int(end - first));
    m_engine.takeOnsets(); // nobody measures latency here; keep the log from filling
    m_frame = end;
    return int(std::min(end, m_total) - first);
}

} // namespace sev
