#include "core/AudioOutput.h"

#include "core/SoundBank.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sev {

namespace {

constexpr double Pi = 3.14159265358979323846;
// A callback this far from its predicted time means the device stalled or
// restarted: the frame clock starts over instead of slewing.
constexpr double ResyncSeconds = 0.020;

std::int64_t toNs(TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}
TimePoint fromNs(std::int64_t ns)
{
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(ns)));
}

} // namespace

// ---------------------------------------------------------------- engine

AudioEngine::AudioEngine(const SoundBank &bank, Duration delay)
    : m_bank(bank), m_delay(delay), m_fadeGain(FadeFrames)
{
    for (int i = 0; i < FadeFrames; ++i)
        m_fadeGain[std::size_t(i)] = float(0.5 * (1.0 + std::cos(Pi * (i + 1) / (FadeFrames + 1))));
}

bool AudioEngine::post(int code, TimePoint cause)
{
    return m_requests.push(Request{code, toNs(cause), m_nextSeq++});
}

std::vector<OnsetRecord> AudioEngine::takeOnsets()
{
    std::vector<OnsetRecord> out;
    Onset o;
    while (m_onsets.pop(o))
        out.push_back(OnsetRecord{fromNs(o.causeNs), o.code, fromNs(o.onsetNs), o.frame, o.late});
    return out;
}

void AudioEngine::updateClock(double now, int frames)
{
    const double nominal = double(frames) / Rate;
    ++m_callbacks;
    if (!m_locked || frames != m_bufferFrames || std::fabs(now - m_t1) > ResyncSeconds) {
        m_locked = true;
        m_bufferFrames = frames;
        m_period = nominal;
        m_t0 = now;
        m_t1 = now + nominal;
        m_callbacks = 0;
        return;
    }
    // Second-order loop (as in JACK's time filter). Wide at first so it
    // locks within a few hundred ms even when a driver's clock runs off by
    // some per cent; then 3 Hz: narrow enough that one callback's scheduling
    // jitter hardly moves the mapping, wide enough to follow drivers without
    // a buffer (dummy, disk), whose clock slips whenever their thread waits.
    const double bandwidth = 3.0 + 5.0 * std::exp(-double(m_callbacks) / 250.0);
    const double w = 2.0 * Pi * bandwidth * nominal;
    const double err = now - m_t1;
    m_t0 = m_t1;
    m_t1 += std::sqrt(2.0) * w * err + m_period;
    m_period += w * w * err;
}

double AudioEngine::timeOfFrame(std::int64_t frame) const
{
    return m_t0 + double(frame - m_frame) * (m_t1 - m_t0) / m_bufferFrames;
}

std::int64_t AudioEngine::frameOfTime(double t) const
{
    return m_frame + std::llround((t - m_t0) * m_bufferFrames / (m_t1 - m_t0));
}

void AudioEngine::render(std::int16_t *out, int frames, TimePoint now)
{
    const std::int64_t nowNs = toNs(now);
    if (!m_locked)
        m_baseNs = nowNs;
    updateClock(seconds(nowNs), frames);

    Request r;
    while (m_requests.pop(r)) {
        if (m_pendingCount == int(m_pending.size())) {
            // Never happens in use (a request waits at most the delay); keep the newest.
            std::move(m_pending.begin() + 1, m_pending.end(), m_pending.begin());
            --m_pendingCount;
        }
        m_pending[std::size_t(m_pendingCount++)] = r;
    }

    const std::int64_t end = m_frame + frames;
    const double delay = std::chrono::duration<double>(m_delay).count();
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
        const bool late = bestFrame < m_frame;
        const std::int64_t at = std::max(bestFrame, cursor);
        mix(dst, at - cursor);
        dst += (at - cursor) * Channels;
        cursor = at;
        start(m_pending[std::size_t(best)], at, late);
        m_pending[std::size_t(best)] = m_pending[std::size_t(--m_pendingCount)];
    }
    mix(dst, end - cursor);
    m_frame = end;
    m_framesDone.store(end, std::memory_order_release);
}

void AudioEngine::start(const Request &r, std::int64_t frame, bool late)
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
    const std::vector<std::int16_t> &data = m_bank.frames(r.code);
    m_current = Voice{data.data(), std::int64_t(data.size() / Channels), 0, 0};
    const std::int64_t onsetNs = m_baseNs + std::llround(timeOfFrame(frame) * 1e9);
    m_onsets.push(Onset{r.causeNs, onsetNs, frame, r.code, late});
}

void AudioEngine::mix(std::int16_t *out, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        float acc[Channels] = {0.0f, 0.0f};
        if (m_current.active()) {
            const std::int16_t *s = m_current.data + m_current.pos * Channels;
            acc[0] += s[0];
            acc[1] += s[1];
            ++m_current.pos;
        }
        for (Voice &v : m_fading) {
            if (!v.active() || v.fadePos >= FadeFrames)
                continue;
            const float g = m_fadeGain[std::size_t(v.fadePos++)];
            const std::int16_t *s = v.data + v.pos * Channels;
            acc[0] += g * s[0];
            acc[1] += g * s[1];
            ++v.pos;
        }
        for (int c = 0; c < Channels; ++c)
            out[i * Channels + c] = std::int16_t(std::clamp(std::lround(acc[c]), -32768L, 32767L));
    }
}

// ---------------------------------------------------------------- SDL device

AudioOutput::AudioOutput()
{
    // Resample before the device runs, so the callback only copies.
    const SoundBank &bank = SoundBank::instance();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Sevrinto");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return; // no audio at all: stay silent
    m_sdlAudio = true;
    m_engine = std::make_unique<AudioEngine>(bank, Delay);

    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioEngine::Channels;
    want.samples = BufferFrames;
    want.callback = &AudioOutput::callback;
    want.userdata = m_engine.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts when the device wants something else,
    // so the callback always sees exactly this format and buffer size.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0)
        return;
    SDL_PauseAudioDevice(m_device, 0);
}

AudioOutput::~AudioOutput()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device); // waits for the callback thread
    if (m_sdlAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void *self, std::uint8_t *stream, int bytes)
{
    const TimePoint now = SteadyClock::now();
    static_cast<AudioEngine *>(self)->render(reinterpret_cast<std::int16_t *>(stream),
                                             bytes / int(sizeof(std::int16_t) * AudioEngine::Channels), now);
}

void AudioOutput::playNoteSound(int code, TimePoint cause)
{
    if (m_device != 0)
        m_engine->post(code, cause);
}

std::vector<OnsetRecord> AudioOutput::takeOnsets()
{
    return m_engine ? m_engine->takeOnsets() : std::vector<OnsetRecord>{};
}

std::int64_t AudioOutput::framesRendered() const
{
    return m_engine ? m_engine->framesRendered() : 0;
}

} // namespace sev
