#include "ui/QtEventLoop.h"

#include "ui/ErrorHandler.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

namespace sev {

namespace {

// A timer file descriptor on the monotonic clock (the steady clock's own)
// wakes the event loop at the due time to the microsecond, where Qt's own
// timers round to the millisecond and may fire early or late by one.
class PreciseTimer final : public Timer {
public:
    PreciseTimer(std::function<void()> action, QWidget *errorOwner)
        : m_action(std::move(action)), m_errorOwner(errorOwner)
    {
        m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
                std::uint64_t expirations = 0;
                // Nothing to read: the timer was moved or stopped after it
                // had already woken the loop.
                if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations)
                    return;
                fire();
            });
        } else {
            // No timer descriptor: Qt's precise timer, to the millisecond.
            m_fallback = std::make_unique<QTimer>();
            m_fallback->setSingleShot(true);
            m_fallback->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_fallback.get(), &QTimer::timeout, m_fallback.get(), [this] { fire(); });
        }
    }
    ~PreciseTimer() override
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void start(TimePoint at) override
    {
        m_active = true;
        if (m_fallback) {
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(at - SteadyClock::now()).count();
            m_fallback->start(static_cast<int>(std::max<std::int64_t>(0, ms)));
            return;
        }
        // An absolute expiry in the past fires at once; zero would disarm.
        const auto ns = std::max<std::int64_t>(
            1, std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr);
    }
    void stop() override
    {
        m_active = false;
        if (m_fallback) {
            m_fallback->stop();
            return;
        }
        itimerspec off{};
        timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &off, nullptr);
    }
    bool active() const override { return m_active; }

private:
    void fire()
    {
        if (!m_active)
            return;
        m_active = false;
        runCommand(m_errorOwner, m_action);
    }

    std::function<void()> m_action;
    QWidget *m_errorOwner;
    int m_fd = -1;
    bool m_active = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_fallback;
};

} // namespace

ModalClock &QtEventLoop::modalClock()
{
    static ModalClock clock;
    return clock;
}

std::unique_ptr<Timer> QtEventLoop::makeTimer(std::function<void()> action)
{
    return std::make_unique<PreciseTimer>(std::move(action), m_errorOwner);
}

std::unique_ptr<ModalWatch> QtEventLoop::watchModal(std::function<void(bool open)> changed)
{
    class Watch final : public ModalWatch {
    public:
        explicit Watch(int id) : m_id(id) {}
        ~Watch() override { modalClock().removeListener(m_id); }

    private:
        int m_id;
    };
    return std::make_unique<Watch>(modalClock().addListener(std::move(changed)));
}

Duration QtEventLoop::modalTime() const { return modalClock().total(SteadyClock::now()); }
bool QtEventLoop::modalOpen() const { return modalClock().open(); }

ModalScope::ModalScope() { QtEventLoop::modalClock().begin(SteadyClock::now()); }
ModalScope::~ModalScope() { QtEventLoop::modalClock().end(SteadyClock::now()); }

} // namespace sev
