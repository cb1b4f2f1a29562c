#include "ui/QtEventPump.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace sev {

ModalClock &QtEventPump::modalClock()
{
    static ModalClock clock;
    return clock;
}

QtEventPump::QtEventPump()
{
#ifdef Q_OS_LINUX
    // A timer file descriptor on the monotonic clock (the steady clock's own)
    // wakes the event loop at the deadline to the microsecond, while input
    // that arrives earlier wakes it at once.
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_timerFd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [fd = m_timerFd] {
            std::uint64_t expirations = 0;
            [[maybe_unused]] auto n = ::read(fd, &expirations, sizeof expirations);
        });
    }
#endif
}

QtEventPump::~QtEventPump()
{
    m_notifier.reset();
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0)
        ::close(m_timerFd);
#endif
}

void QtEventPump::processEventsOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::waitUntil(TimePoint deadline)
{
#ifdef Q_OS_LINUX
    if (m_timerFd >= 0) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
            spec.it_value.tv_nsec = 1;
        if (timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr) == 0) {
            while (SteadyClock::now() < deadline)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            return;
        }
    }
#endif
    if (SteadyClock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}

Duration QtEventPump::modalTime() const
{
    return modalClock().total(SteadyClock::now());
}

ModalScope::ModalScope() { QtEventPump::modalClock().begin(SteadyClock::now()); }
ModalScope::~ModalScope() { QtEventPump::modalClock().end(SteadyClock::now()); }

ModalSuspension::ModalSuspension() { QtEventPump::modalClock().suspend(SteadyClock::now()); }
ModalSuspension::~ModalSuspension() { QtEventPump::modalClock().resume(SteadyClock::now()); }

} // namespace sev
