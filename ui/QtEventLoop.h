#pragma once
// The sessions' event loop on top of Qt: precise one-shot timers on the
// steady clock, and the modal clock that menus, dialogs and the window move
// keep.
#include "base/ModalClock.h"
#include "base/TimeBase.h"

class QWidget;

namespace sev {

class QtEventLoop final : public EventLoop {
public:
    // An error a timer's action throws is shown over `errorOwner` as any
    // command's error is, and the loop goes on.
    explicit QtEventLoop(QWidget *errorOwner = nullptr) : m_errorOwner(errorOwner) {}

    std::unique_ptr<Timer> makeTimer(std::function<void()> action) override;
    std::unique_ptr<ModalWatch> watchModal(std::function<void(bool open)> changed) override;
    Duration modalTime() const override;
    bool modalOpen() const override;

    // Program-wide modal clock (one UI thread).
    static ModalClock &modalClock();

private:
    QWidget *m_errorOwner;
};

// Marks a modal interaction for the lifetime of the object.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
};

} // namespace sev
