#pragma once
// The text of the Error a call ends with, or "<no error>".
#include "base/Error.h"
#include "ui/ErrorText.h"

#include <QString>
#include <functional>

namespace sevtest {

inline QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const sev::Error &e) {
        return sev::errorText(e);
    }
    return QStringLiteral("<no error>");
}

} // namespace sevtest
