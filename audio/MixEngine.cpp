#include "audio/MixEngine.h"

#include "audio/SoundBank.h"
#include "audio/TunedSounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sev {

namespace {

constexpr double Pi = std::numbers::pi;
// A report this far from its predicted time means the device stalled or
// restarted: the time line starts over instead of slewing.
constexpr double ResyncSeconds = 0.020;
// A request this late (its device was away) is dropped instead of played.
constexpr std::int64_t StaleFrames = MixEngine::Rate / 10;

std::int64_t toNs(TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}
TimePoint fromNs(std::int64_t ns)
{
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(ns)));
}

} // namespace

MixEngine::MixEngine(const SoundBank &bank, Duration delay)
    : MixEngine(TunedSounds::make(bank, Tuning{}), delay)
{
}

MixEngine::MixEngine(std::shared_ptr<const TunedSounds> sounds, Duration delay)
    : m_delayNs(std::chrono::nanoseconds(delay).count()), m_fadeGain(FadeFrames)
{
    for (int i = 0; i < FadeFrames; ++i)
        m_fadeGain[std::size_t(i)] = float(0.5 * (1.0 + std::cos(Pi * (i + 1) / (FadeFrames + 1))));
    setSounds(std::move(sounds));
}

MixEngine::~MixEngine() = default;

void MixEngine::setSounds(std::shared_ptr<const TunedSounds> sounds)
{
    std::lock_guard lock(m_slotMutex);
    auto slot = std::make_unique<SoundSlot>(SoundSlot{std::move(sounds), m_nextGeneration++});
    m_slot.store(slot.get(), std::memory_order_release);
    if (m_currentSlot)
        m_retired.push_back(std::move(m_currentSlot));
    m_currentSlot = std::move(slot);
    const std::uint64_t inUse = m_generationInUse.load(std::memory_order_acquire);
    std::erase_if(m_retired, [inUse](const std::unique_ptr<SoundSlot> &s) { return s->generation < inUse; });
}

std::shared_ptr<const TunedSounds> MixEngine::sounds() const
{
    std::lock_guard lock(m_slotMutex);
    return m_currentSlot->sounds;
}

void MixEngine::collectRetired()
{
    std::lock_guard lock(m_slotMutex);
    const std::uint64_t inUse = m_generationInUse.load(std::memory_order_acquire);
    std::erase_if(m_retired, [inUse](const std::unique_ptr<SoundSlot> &s) { return s->generation < inUse; });
}

int MixEngine::retiredCount() const
{
    std::lock_guard lock(m_slotMutex);
    return int(m_retired.size());
}

Duration MixEngine::delay() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(m_delayNs.load(std::memory_order_relaxed)));
}

void MixEngine::setOrigin(TimePoint origin)
{
    m_baseNs = toNs(origin);
}

TimePoint MixEngine::origin() const
{
    return fromNs(m_baseNs);
}

bool MixEngine::post(int code, TimePoint cause, float gain)
{
    return m_requests.push(Request{code, toNs(cause), m_nextSeq++, false, std::clamp(gain, 0.0f, 1.0f)});
}

bool MixEngine::withdraw(int code, TimePoint cause)
{
    return m_requests.push(Request{code, toNs(cause), m_nextSeq++, true});
}

bool MixEngine::setMetronome(const MetronomePlan &plan)
{
    const MetronomePlan p = sanitized(plan);
    Metro m;
    m.on = p.on;
    m.usul = p.usul;
    m.tempo = p.tempo;
    m.startNs = toNs(p.start);
    m.endNs = p.end == TimePoint::max() ? std::numeric_limits<std::int64_t>::max() : toNs(p.end);
    m.gain = p.volume;
    return m_metroRequests.push(m);
}

std::vector<OnsetRecord> MixEngine::takeOnsets()
{
    std::vector<OnsetRecord> out;
    Onset o;
    while (m_onsets.pop(o))
        out.push_back(OnsetRecord{fromNs(o.causeNs), o.code, fromNs(o.onsetNs), o.frame, o.late, o.stroke});
    return out;
}

void MixEngine::updateTimeLine(double heard, int frames)
{
    const double nominal = double(frames) / Rate;
    if (!m_locked || std::fabs(heard - m_tNext) > ResyncSeconds) {
        m_locked = true;
        m_secondsPerFrame = 1.0 / Rate;
        m_t0 = heard;
        m_tNext = heard + nominal;
        m_lockedFor = 0.0;
        return;
    }
    // Second-order loop (as in JACK's time filter), over reports that may come
    // for buffers of any size. Wide at first so it locks within a few hundred
    // ms even when a driver's clock runs off by some per cent; then 3 Hz:
    // narrow enough that one report's jitter hardly moves the mapping, wide
    // enough to follow drivers without a buffer (dummy, disk), whose clock
    // slips whenever their thread waits.
    const double bandwidth = 3.0 + 5.0 * std::exp(-m_lockedFor / 0.5);
    const double w = 2.0 * Pi * bandwidth * nominal;
    const double err = heard - m_tNext;
    m_t0 = m_tNext;
    m_tNext += std::sqrt(2.0) * w * err + m_secondsPerFrame * frames;
    m_secondsPerFrame += w * w * err / frames;
    m_lockedFor += nominal;
}

double MixEngine::timeOfFrame(std::int64_t frame) const
{
    return m_t0 + double(frame - m_frame) * (m_tNext - m_t0) / m_frames;
}

std::int64_t MixEngine::frameOfTime(double t) const
{
    return m_frame + std::llround((t - m_t0) * m_frames / (m_tNext - m_t0));
}

void MixEngine::render(std::int16_t *out, int frames, TimePoint firstFrameHeard)
{
    if (frames <= 0)
        return;
    const std::int64_t heardNs = toNs(firstFrameHeard);
    if (m_restart.exchange(false, std::memory_order_acq_rel)) {
        // A device opened anew: what was sounding when the old one went
        // away does not resume in the middle.
        m_locked = false;
        m_current = Voice{};
        m_fading.fill(Voice{});
        m_strokes.fill(StrokeVoice{});
        m_metroFresh = true;
    }
    if (!m_locked)
        m_baseNs = heardNs;
    m_frames = frames;
    updateTimeLine(seconds(heardNs), frames);
    renderPlaced(out, frames);
}

void MixEngine::render(std::int16_t *out, int frames)
{
    if (frames <= 0)
        return;
    m_locked = true;
    m_frames = frames;
    m_t0 = double(m_frame) / Rate;
    m_tNext = double(m_frame + frames) / Rate;
    renderPlaced(out, frames);
}

void MixEngine::renderPlaced(std::int16_t *out, int frames)
{
    Request r;
    while (m_requests.pop(r)) {
        if (r.withdraw) {
            for (int i = m_pendingCount - 1; i >= 0; --i) {
                const Request &p = m_pending[std::size_t(i)];
                if (p.code == r.code && p.causeNs == r.causeNs) {
                    m_pending[std::size_t(i)] = m_pending[std::size_t(--m_pendingCount)];
                    break;
                }
            }
            continue;
        }
        if (m_pendingCount == int(m_pending.size())) {
            // Never happens in use (a request waits at most the delay); keep the newest.
            std::move(m_pending.begin() + 1, m_pending.end(), m_pending.begin());
            --m_pendingCount;
        }
        m_pending[std::size_t(m_pendingCount++)] = r;
    }

    const std::int64_t end = m_frame + frames;
    const double delay = double(m_delayNs.load(std::memory_order_relaxed)) * 1e-9;
    std::int64_t cursor = m_frame;
    std::int16_t *dst = out;
    for (;;) {
        // The earliest pending onset in this buffer; the later request wins a tie.
        int best = -1;
        std::int64_t bestFrame = 0;
        for (int i = 0; i < m_pendingCount; ++i) {
            const Request &p = m_pending[std::size_t(i)];
            const std::int64_t f = frameOfTime(seconds(p.causeNs) + delay);
            if (f >= end)
                continue;
            if (best < 0 || f < bestFrame || (f == bestFrame && p.seq < m_pending[std::size_t(best)].seq)) {
                best = i;
                bestFrame = f;
            }
        }
        if (best < 0)
            break;
        if (bestFrame < m_frame - StaleFrames) {
            // Asked for while no device played: too old to sound now.
            m_pending[std::size_t(best)] = m_pending[std::size_t(--m_pendingCount)];
            continue;
        }
        const bool late = bestFrame < m_frame;
        const std::int64_t at = std::max(bestFrame, cursor);
        mix(dst, at - cursor);
        dst += (at - cursor) * Channels;
        cursor = at;
        start(m_pending[std::size_t(best)], at, late);
        m_pending[std::size_t(best)] = m_pending[std::size_t(--m_pendingCount)];
    }
    mix(dst, end - cursor);
    mixStrokes(out, frames, delay);
    m_frame = end;
    m_framesDone.store(end, std::memory_order_release);
    publishGenerationInUse();
}

void MixEngine::publishGenerationInUse()
{
    // The generation of the set a note would start with now is read first:
    // sets only ever get newer, so no voice started later reads an older one.
    std::uint64_t lowest = m_slot.load(std::memory_order_acquire)->generation;
    if (m_current.active())
        lowest = std::min(lowest, m_current.generation);
    for (const Voice &v : m_fading)
        if (v.active() && v.fadePos < FadeFrames)
            lowest = std::min(lowest, v.generation);
    m_generationInUse.store(lowest, std::memory_order_release);
}

void MixEngine::start(const Request &r, std::int64_t frame, bool late)
{
    if (m_current.active()) {
        // The cut note fades out in a free slot (or the one nearest silence).
        Voice *slot = &m_fading[0];
        for (Voice &v : m_fading) {
            if (!v.active() || v.fadePos >= FadeFrames) {
                slot = &v;
                break;
            }
            if (v.fadePos > slot->fadePos)
                slot = &v;
        }
        *slot = m_current;
        slot->fadePos = 0;
    }
    const SoundSlot *slot = m_slot.load(std::memory_order_acquire);
    const std::vector<std::int16_t> &data = slot->sounds->frames(r.code);
    m_current = Voice{data.data(), std::int64_t(data.size() / Channels), 0, 0, slot->generation, r.gain};
    const std::int64_t onsetNs = m_baseNs + std::llround(timeOfFrame(frame) * 1e9);
    m_onsets.push(Onset{r.causeNs, onsetNs, frame, r.code, late, -1});
}

void MixEngine::mix(std::int16_t *out, std::int64_t count)
{
    const auto fading = [this] {
        for (const Voice &v : m_fading)
            if (v.active() && v.fadePos < FadeFrames)
                return true;
        return false;
    };
    for (std::int64_t i = 0; i < count; ++i) {
        if (!fading()) {
            // Only the current note sounds (or nothing): its samples as they
            // are, which is what the sum below would give, without the sum.
            const std::int64_t n = m_current.active() ? std::min(count - i, m_current.frames - m_current.pos) : 0;
            const std::int16_t *src = m_current.data + m_current.pos * Channels;
            if (m_current.gain == 1.0f) {
                std::copy_n(src, n * Channels, out + i * Channels);
            } else {
                const float g = m_current.gain;
                for (std::int64_t k = 0; k < n * Channels; ++k)
                    out[i * Channels + k] = std::int16_t(std::lround(g * src[k]));
            }
            m_current.pos += n;
            if (!m_current.active())
                std::fill_n(out + (i + n) * Channels, (count - i - n) * Channels, std::int16_t(0));
            return;
        }
        float acc[Channels] = {0.0f, 0.0f};
        if (m_current.active()) {
            const std::int16_t *s = m_current.data + m_current.pos * Channels;
            acc[0] += m_current.gain * s[0];
            acc[1] += m_current.gain * s[1];
            ++m_current.pos;
        }
        for (Voice &v : m_fading) {
            if (!v.active() || v.fadePos >= FadeFrames)
                continue;
            const float g = v.gain * m_fadeGain[std::size_t(v.fadePos++)];
            const std::int16_t *s = v.data + v.pos * Channels;
            acc[0] += g * s[0];
            acc[1] += g * s[1];
            ++v.pos;
        }
        for (int c = 0; c < Channels; ++c)
            out[i * Channels + c] = std::int16_t(std::clamp(std::lround(acc[c]), -32768L, 32767L));
    }
}

void MixEngine::mixStrokes(std::int16_t *out, int frames, double delay)
{
    Metro m;
    while (m_metroRequests.pop(m)) {
        m_metro = m;
        m_metroFresh = true;
    }
    const std::int64_t end = m_frame + frames;
    std::int64_t cursor = m_frame;
    std::int16_t *dst = out;
    if (m_metro.on) {
        const Usul &usul = usulTable()[std::size_t(m_metro.usul)];
        const std::int64_t delayNs = std::llround(delay * 1e9);
        if (m_metroFresh) {
            // A new plan (or a new time line) goes on from the unit due now:
            // the units whose frames have passed are not played late.
            const std::int64_t nowNs = m_baseNs + std::llround(timeOfFrame(m_frame) * 1e9) - delayNs;
            m_metroUnit = firstUnitAtOrAfter(m_metro.tempo, nowNs - m_metro.startNs);
            m_metroFresh = false;
        }
        for (;; ++m_metroUnit) {
            const std::int64_t causeNs = m_metro.startNs + unitOffsetNs(m_metro.tempo, m_metroUnit);
            if (causeNs >= m_metro.endNs)
                break;
            const std::int64_t f = frameOfTime(seconds(causeNs) + delay);
            if (f >= end)
                break;
            const std::optional<Stroke> stroke = strokeOnUnit(usul, m_metroUnit);
            if (!stroke || f < m_frame - StaleFrames)
                continue;
            // A unit the time line's correction moved just behind this
            // buffer's start sounds at once rather than not at all.
            const std::int64_t at = std::max(f, cursor);
            addStrokeVoices(dst, at - cursor);
            dst += (at - cursor) * Channels;
            cursor = at;
            // The new stroke takes a free voice, or the one nearest its end.
            StrokeVoice *v = &m_strokes[0];
            for (StrokeVoice &s : m_strokes) {
                if (!s.active()) {
                    v = &s;
                    break;
                }
                if (s.frames - s.pos < v->frames - v->pos)
                    v = &s;
            }
            const std::vector<std::int16_t> &data = m_slot.load(std::memory_order_acquire)->sounds->strokeFrames(*stroke);
            *v = StrokeVoice{data.data(), std::int64_t(data.size() / Channels), 0, m_metro.gain};
            const std::int64_t onsetNs = m_baseNs + std::llround(timeOfFrame(at) * 1e9);
            m_onsets.push(Onset{causeNs, onsetNs, at, -1, f < m_frame, int(*stroke)});
        }
    }
    addStrokeVoices(dst, end - cursor);
}

void MixEngine::addStrokeVoices(std::int16_t *out, std::int64_t count)
{
    for (StrokeVoice &v : m_strokes) {
        if (!v.active())
            continue;
        const std::int64_t n = std::min(count, v.frames - v.pos);
        const std::int16_t *src = v.data + v.pos * Channels;
        for (std::int64_t i = 0; i < n * Channels; ++i)
            out[i] = std::int16_t(std::clamp(std::lround(out[i] + v.gain * src[i]), -32768L, 32767L));
        v.pos += n;
    }
}

} // namespace sev
