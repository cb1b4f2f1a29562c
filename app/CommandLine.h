#pragma once
// The command-line forms that run without a window: --help, --version and
// --export LIST OUT. Anything else (no argument, or a file to open) is left
// to the window.
#include "base/Version.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace sev {

// The program's exit code when the arguments asked for a form without a
// window, after its output went to `out` and its errors to `err`; nothing
// when the window is to start.
std::optional<int> runWithoutWindow(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace sev
