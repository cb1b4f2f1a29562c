#pragma once
// Runs a function when the scope ends, however it ends (return or throw).
#include <utility>

namespace sev {

template <class F>
class ScopeGuard {
public:
    explicit ScopeGuard(F onExit) : m_onExit(std::move(onExit)) {}
    ~ScopeGuard() { m_onExit(); }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;

private:
    F m_onExit;
};

} // namespace sev
