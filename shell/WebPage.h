#pragma once
#include <QString>

namespace sev {

// Opens an address (with or without a scheme, e.g. "www.sevrinto.example") in
// the user's web browser through the desktop's URL handler. Returns what the
// handler reported: false when there was no handler or browser to start.
bool openWebPage(const QString &address);

} // namespace sev
