#include "audio/AudioOutput.h"

#include "audio/SoundBank.h"
#include "audio/TunedSounds.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace sev {

namespace {

using namespace std::chrono;

// Beyond the largest delay a buffer was seen to need: room for a request
// that reaches the engine just before its buffer is mixed.
constexpr std::int64_t MarginNs = 1'000'000;
// How long a new stream plays before its delay is fixed.
constexpr auto CalibrationTime = milliseconds(250);
// How long a stream may take to ask for its first buffers, and to settle.
constexpr auto StartTimeout = milliseconds(3000);
constexpr auto SettleTime = milliseconds(100);
// How often a lost or missing device is tried again (it is back within 2 s).
// Not much sooner: tried every 200 ms, a PipeWire server still starting up was
// now and then reached through its PulseAudio layer instead of natively.
constexpr auto RetryEvery = milliseconds(500);
constexpr auto WatchEvery = milliseconds(100);
constexpr int AudioThreadPriority = 10;
// The nice value of the thread that prepares the sounds beside the start-up.
constexpr int PreparePriority = 10;
// Looks in a row (one every WatchEvery) with buffers later than the delay
// allows before the delay grows.
constexpr int LateLooksToGrow = 5;

std::unique_ptr<AudioBackend> makeBackend(const std::string &name)
{
    const BackendEntry *entry = findBackend(name);
    return entry ? entry->make() : nullptr;
}

void sleepUnlessLost(AudioBackend &backend, milliseconds time)
{
    const auto until = steady_clock::now() + time;
    while (steady_clock::now() < until && !backend.isLost())
        std::this_thread::sleep_for(milliseconds(5));
}

// The audio thread is known once it has asked for a buffer.
bool askPriority(AudioBackend &backend)
{
    const pid_t tid = backend.meter().thread();
    if (tid != 0)
        makeThreadRealtime(tid, AudioThreadPriority);
    return tid != 0;
}

bool waitForBuffers(AudioBackend &backend, milliseconds timeout)
{
    const auto until = steady_clock::now() + timeout;
    while (backend.meter().buffers() < 3) {
        if (backend.isLost() || steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

} // namespace

AudioOutput::AudioOutput() : AudioOutput(Options{}) {}

AudioOutput::AudioOutput(Options options) : m_options(std::move(options))
{
    if (!m_options.inBackground) {
        prepare();
        if (!tryOpen(m_options.config))
            report(Report::NoDevice);
    }
    m_thread = std::thread([this] { supervise(); });
}

AudioOutput::~AudioOutput()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    closeDevice();
}

void AudioOutput::prepare()
{
    // Decoding and resampling the sounds once, before any device runs, so
    // the audio thread only copies.
    m_engine = std::make_unique<MixEngine>(SoundBank::instance(), Duration::zero());
    m_prepared.store(m_engine.get(), std::memory_order_release);
}

std::vector<std::string> AudioOutput::order() const
{
    std::string chosen = m_options.backend;
    if (chosen.empty())
        chosen = qgetenv("SEVRINTO_AUDIO").toStdString();
    if (!chosen.empty())
        return {chosen};
    // A driver named for SDL (the tests' dummy and disk) is SDL's to open.
    if (!qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        return {"sdl"};
    std::vector<std::string> all;
    for (const BackendEntry &entry : audioBackends())
        all.emplace_back(entry.name);
    return all;
}

bool AudioOutput::tryOpen(const BackendConfig &config)
{
    if (tryOpenWith(config))
        return true;
    if (config.device.empty())
        return false;
    // The chosen device is not there (unplugged, renamed, or another
    // server's name for it): the default plays, and that is said once.
    BackendConfig fallback = config;
    fallback.device.clear();
    if (!tryOpenWith(fallback))
        return false;
    if (!m_fallbackSaid) {
        m_fallbackSaid = true;
        report(Report::Fallback);
    }
    return true;
}

bool AudioOutput::tryOpenWith(const BackendConfig &config)
{
    for (const std::string &name : order()) {
        std::unique_ptr<AudioBackend> backend = m_options.makeBackend ? m_options.makeBackend(name) : makeBackend(name);
        if (!backend)
            continue;
        m_engine->restartTimeLine();
        if (!backend->open(*m_engine, config))
            continue;
        m_startUnderruns = 0;
        if (backend->fixedDelay() > Duration::zero()) {
            m_engine->setDelay(backend->fixedDelay());
        } else {
            // Play silence for a moment and measure the delay this stream
            // needs: the device's lead plus the largest gap between buffers.
            // A server takes a while to bring its sink down to a low latency
            // and sends the first buffers in a burst; those are not measured.
            if (!waitForBuffers(*backend, StartTimeout)) {
                backend->close();
                continue;
            }
            // Real-time priority before measuring: the delay is what the
            // stream needs at the priority it plays with.
            askPriority(*backend);
            sleepUnlessLost(*backend, SettleTime);
            backend->meter().takeNeedNs();
            // A server may run a new stream dry once or twice while it starts
            // it (PulseAudio does, as its sink wakes from idle); nothing is
            // playing yet, and that says nothing about the buffer.
            m_startUnderruns = backend->meter().underruns();
            if (m_engine->delay() > Duration::zero()) {
                // Back after a loss: play at once with the delay we had, and
                // let the watch measure this stream while it plays.
                m_calibrateUntilNs = steadyNs() + duration_cast<nanoseconds>(CalibrationTime).count();
                if (!goLive(std::move(backend), name, false))
                    continue;
                return true;
            }
            sleepUnlessLost(*backend, CalibrationTime);
            const std::int64_t need = backend->meter().takeNeedNs();
            if (need <= 0 || backend->isLost()) {
                backend->close();
                continue;
            }
            m_engine->setDelay(std::max(m_engine->delay(), duration_cast<Duration>(nanoseconds(need + MarginNs))));
        }
        // A latency asked for is the least delay, also where the device's
        // buffer cannot be that long.
        m_engine->setDelay(std::max(m_engine->delay(), Duration(milliseconds(config.latencyMs))));
        if (goLive(std::move(backend), name, true))
            return true;
    }
    return false;
}

bool AudioOutput::goLive(std::unique_ptr<AudioBackend> backend, const std::string &name, bool calibrated)
{
    if (backend->isLost()) {
        backend->close();
        return false;
    }
    m_priorityAsked = askPriority(*backend);
    m_calibrated = calibrated;
    m_underrunsSeen = m_startUnderruns;
    m_needNs = 0;
    m_overLooks = 0;
    m_delayGrown = false;
    {
        std::lock_guard lock(m_stateMutex);
        m_backend = std::move(backend);
        m_backendName = name;
    }
    m_live.store(m_engine.get(), std::memory_order_release);
    m_open.store(true, std::memory_order_release);
    report(Report::Playing);
    return true;
}

void AudioOutput::closeDevice()
{
    m_open.store(false, std::memory_order_release);
    m_live.store(nullptr, std::memory_order_release);
    std::unique_ptr<AudioBackend> backend;
    {
        std::lock_guard lock(m_stateMutex);
        backend = std::move(m_backend);
        if (backend)
            m_underrunsBefore += backend->meter().underruns();
        m_backendName.clear();
    }
    if (backend)
        backend->close();
}

void AudioOutput::supervise()
{
    if (!m_prepared.load(std::memory_order_acquire)) {
        // Beside the start-up the sounds are prepared at a lower priority, so
        // that on busy cores the window comes first; the audio threads,
        // started later from this thread, keep the normal one.
        std::thread([this] {
            setpriority(PRIO_PROCESS, pid_t(gettid()), PreparePriority);
            prepare();
        }).join();
    }
    std::unique_lock lock(m_mutex);
    if (m_options.openWhenConfigured)
        m_wake.wait(lock, [this] { return m_stop || m_reconfigure; });
    const auto woken = [this] { return m_stop || m_reconfigure || m_retune; };
    while (!m_stop) {
        if (m_retune) {
            retune(lock);
            continue;
        }
        const BackendConfig config = m_options.config;
        if (m_reconfigure) {
            m_reconfigure = false;
            lock.unlock();
            closeDevice();
            // Another device or latency: the delay is measured afresh, and
            // may come out smaller than before.
            m_engine->setDelay(Duration::zero());
            m_grown = false;
            m_fallbackSaid = false;
            if (!tryOpen(config))
                report(Report::NoDevice);
            lock.lock();
            continue;
        }
        if (m_backend) {
            lock.unlock();
            watch();
            lock.lock();
            m_wake.wait_for(lock, WatchEvery, woken);
        } else {
            lock.unlock();
            const bool opened = tryOpen(config);
            if (!opened)
                report(Report::NoDevice);
            lock.lock();
            if (!opened)
                m_wake.wait_for(lock, RetryEvery, woken);
        }
    }
    // Closed on the thread that used it: a backend frees what its library
    // keeps for the calling thread (SDL's error text) when it closes.
    lock.unlock();
    closeDevice();
}

void AudioOutput::retune(std::unique_lock<std::mutex> &lock)
{
    // Made without the lock (tens of milliseconds when every note changes),
    // so neither the window nor a newer request waits for it.
    m_retune = false;
    const Tuning wanted = m_wantedTuning;
    MixEngine *engine = m_engine.get();
    lock.unlock();
    const std::shared_ptr<const TunedSounds> previous = engine->sounds();
    if (previous->tuning() != wanted)
        engine->setSounds(TunedSounds::make(SoundBank::instance(), wanted, previous.get()));
    lock.lock();
    m_wake.notify_all();
}

void AudioOutput::setTuning(const Tuning &tuning)
{
    {
        std::lock_guard lock(m_mutex);
        m_wantedTuning = tuning;
        m_retune = true;
    }
    m_wake.notify_all();
}

Tuning AudioOutput::soundingTuning() const
{
    MixEngine *engine = m_prepared.load(std::memory_order_acquire);
    return engine ? engine->sounds()->tuning() : Tuning{};
}

bool AudioOutput::waitUntilTuned(Duration timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, timeout, [this] {
        MixEngine *engine = m_prepared.load(std::memory_order_acquire);
        return !m_retune && engine && engine->sounds()->tuning() == m_wantedTuning;
    });
}

// One look at a playing device.
void AudioOutput::watch()
{
    AudioBackend &b = *m_backend;
    m_engine->collectRetired();
    if (b.isLost()) {
        closeDevice();
        report(Report::Lost);
        return;
    }
    if (!m_priorityAsked)
        m_priorityAsked = askPriority(b);
    const std::int64_t now = steadyNs();
    const int underruns = b.meter().underruns();
    if (underruns > m_underrunsSeen) {
        m_underrunsSeen = underruns;
        // The same cause must not crackle twice: a larger buffer, once, and
        // the delay measured again on it.
        if (!m_grown) {
            m_grown = true;
            if (b.grow()) {
                b.meter().takeNeedNs();
                m_calibrateUntilNs = now + duration_cast<nanoseconds>(CalibrationTime).count();
                m_needNs = 0;
                m_calibrated = false;
            }
        }
    }
    if (b.fixedDelay() > Duration::zero())
        return;
    m_needNs = std::max(m_needNs, b.meter().takeNeedNs());
    if (!m_calibrated) {
        if (now < m_calibrateUntilNs)
            return;
        // Measured while playing: the delay becomes what this stream needs.
        m_calibrated = true;
        const Duration need = duration_cast<Duration>(nanoseconds(m_needNs + MarginNs));
        if (m_needNs > 0 && need > m_engine->delay()) {
            m_engine->setDelay(need);
            report(Report::Playing);
        }
        m_needNs = 0;
        return;
    }
    // The delay only grows, and for a cause that stays: buffers that keep
    // coming later than the delay allows (a note at its worst phase would be
    // late), look after look for half a second, as when the server runs its
    // graph in longer cycles than before. A late buffer here and there is a
    // core that stopped for a moment (on a virtual machine its host ran
    // something else); chasing those piled up delay (seen: 6 ms to 22 ms)
    // and moved every later note with each step. It grows so once per stream.
    if (m_needNs > duration_cast<nanoseconds>(m_engine->delay()).count()) {
        m_overNeedNs = m_overLooks == 0 ? m_needNs : std::min(m_overNeedNs, m_needNs);
        if (++m_overLooks >= LateLooksToGrow && !m_delayGrown) {
            m_engine->setDelay(duration_cast<Duration>(nanoseconds(m_overNeedNs + MarginNs)));
            m_delayGrown = true;
            report(Report::Playing);
        }
    } else {
        m_overLooks = 0;
    }
    m_needNs = 0;
}

void AudioOutput::report(Report what)
{
    // Loss and absence are said once each; a device that plays is always said
    // (with the delay it now has).
    {
        std::lock_guard lock(m_stateMutex);
        if (what != Report::Playing && what == m_reported)
            return;
        if (what == Report::NoDevice && m_reported == Report::Lost)
            return;
        m_reported = what;
    }
    if (!m_options.status)
        return;
    Event event = Event::Playing;
    switch (what) {
    case Report::NoDevice: event = Event::NoDevice; break;
    case Report::Lost: event = Event::Lost; break;
    case Report::Fallback: event = Event::Fallback; break;
    default: break;
    }
    m_options.status(event, *this);
}

QString AudioOutput::displayName(const std::string &backend)
{
    const BackendEntry *entry = findBackend(backend);
    return QString::fromLatin1(entry ? entry->displayName : "SDL");
}

const std::vector<BackendEntry> &audioBackends()
{
    static const std::vector<BackendEntry> table = {
        {"pipewire", "PipeWire", makePipeWireBackend, listPipeWireDevices},
        {"pulse", "PulseAudio", makePulseBackend, listPulseDevices},
        {"alsa", "ALSA", makeAlsaBackend, listAlsaDevices},
        {"sdl", "SDL", makeSdlBackend, listSdlDevices},
    };
    return table;
}

const BackendEntry *findBackend(const std::string &name)
{
    for (const BackendEntry &entry : audioBackends())
        if (name == entry.name)
            return &entry;
    return nullptr;
}

void AudioOutput::playNoteSound(int code, TimePoint cause, float gain)
{
    if (MixEngine *engine = m_live.load(std::memory_order_acquire))
        engine->post(code, cause, gain);
}

void AudioOutput::withdrawNote(int code, TimePoint cause)
{
    if (MixEngine *engine = m_live.load(std::memory_order_acquire))
        engine->withdraw(code, cause);
}

void AudioOutput::setMetronome(const MetronomePlan &plan)
{
    if (MixEngine *engine = m_prepared.load(std::memory_order_acquire))
        engine->setMetronome(plan);
}

bool AudioOutput::waitUntilOpen(Duration timeout) const
{
    const auto until = steady_clock::now() + timeout;
    while (!isOpen() && steady_clock::now() < until)
        std::this_thread::sleep_for(milliseconds(5));
    return isOpen();
}

Duration AudioOutput::outputDelay() const
{
    MixEngine *engine = m_prepared.load(std::memory_order_acquire);
    return engine ? engine->delay() : Duration::zero();
}

std::string AudioOutput::backendName() const
{
    std::lock_guard lock(m_stateMutex);
    return m_backendName;
}

int AudioOutput::bufferFrames() const
{
    std::lock_guard lock(m_stateMutex);
    return m_backend ? m_backend->bufferFrames() : 0;
}

int AudioOutput::underruns() const
{
    std::lock_guard lock(m_stateMutex);
    return m_underrunsBefore + (m_backend ? m_backend->meter().underruns() : 0);
}

BackendConfig AudioOutput::config() const
{
    std::lock_guard lock(m_mutex);
    return m_options.config;
}

std::vector<AudioDevice> AudioOutput::devices() const
{
    std::vector<std::string> names;
    if (const std::string playing = backendName(); !playing.empty())
        names = {playing};
    else
        names = order();
    for (const std::string &name : names) {
        const BackendEntry *entry = findBackend(name);
        const std::vector<AudioDevice> list = entry ? entry->listDevices() : std::vector<AudioDevice>{};
        if (!list.empty())
            return list;
    }
    return {};
}

void AudioOutput::reconfigure(const BackendConfig &config)
{
    {
        std::lock_guard lock(m_mutex);
        m_options.config = config;
        m_reconfigure = true;
    }
    m_wake.notify_all();
}

std::vector<OnsetRecord> AudioOutput::takeOnsets()
{
    MixEngine *engine = m_prepared.load(std::memory_order_acquire);
    return engine ? engine->takeOnsets() : std::vector<OnsetRecord>{};
}

std::int64_t AudioOutput::framesRendered() const
{
    MixEngine *engine = m_prepared.load(std::memory_order_acquire);
    return engine ? engine->framesRendered() : 0;
}

} // namespace sev
