#pragma once
// The event pump of the wait loops on top of Qt: one pass of event
// processing, a wait until the cycle's deadline that still handles events
// the moment they arrive (so a key's arrival time is taken at once), and the
// modal clock that menus, dialogs and the window move keep.
#include "core/ModalClock.h"
#include "core/TimeBase.h"

#include <memory>

class QSocketNotifier;

namespace sev {

class QtEventPump final : public EventPump {
public:
    QtEventPump();
    ~QtEventPump() override;

    void processEventsOnce() override;
    void waitUntil(TimePoint deadline) override;
    Duration modalTime() const override;

    // Program-wide modal clock (one UI thread).
    static ModalClock &modalClock();

private:
    int m_timerFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Marks a modal interaction for the lifetime of the object.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
};

// Puts the modal interactions open around it aside for its lifetime: a
// command chosen in a menu runs inside the menu's exec() although the menu
// has closed, and the command's own time (a playback, say) is no modal time.
class ModalSuspension {
public:
    ModalSuspension();
    ~ModalSuspension();
    ModalSuspension(const ModalSuspension &) = delete;
    ModalSuspension &operator=(const ModalSuspension &) = delete;
};

} // namespace sev
