#pragma once
#include <QString>

namespace sev {

// Opens an address (with or without a scheme, e.g. "www.sevrinto.example") in
// the user's web browser through the desktop's URL handler. Returns what the
// handler reported: false when there is nothing to open it with (no browser,
// no desktop that starts one). True only means the page was handed on.
bool openWebPage(const QString &address);

} // namespace sev
