#pragma once
// The text of the CommandError a call ends with, or "<no error>".
#include "base/Errors.h"

#include <QString>
#include <functional>

namespace sevtest {

inline QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const sev::CommandError &e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

} // namespace sevtest
