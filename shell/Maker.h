#pragma once
// The maker's addresses. They appear in the window caption, the help text, the
// about box and the new-version command; change them here and nowhere else.
#include <QString>

namespace sev::maker {

inline QString webAddress() { return QStringLiteral("www.sevrinto.example"); }
inline QString forumAddress() { return QStringLiteral("forum.sevrinto.example"); }
inline QString emailAddress() { return QStringLiteral("iletisim@sevrinto.example"); }

} // namespace sev::maker
