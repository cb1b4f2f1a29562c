#pragma once
#include <QString>

namespace sev {

// Opens an address (with or without a scheme, e.g. "www.sevrinto.example") in
// the user's web browser through the desktop's URL handler. Returns what the
// handler reported; the callers ignore it, as a page that does not open is
// not an error of the program.
bool openWebPage(const QString &address);

} // namespace sev
