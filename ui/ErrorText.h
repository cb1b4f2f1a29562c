#pragma once
// The one place where errors become texts a user reads. The layers below
// the window report what went wrong (base/Error.h); the words are made here.
#include "base/Error.h"

#include <QString>
#include <QStringList>

namespace sev {
struct RegistrationResult;
}

namespace sev {

// A system error number as a short text ("Diskte yer kalmadı").
QString systemErrorText(int error);
// Why replacing a file failed, and whether the old file stayed.
QString saveFailureText(const SaveFailure &failure);
// The whole text of an error, as the error box shows it.
QString errorText(const Error &error);
// "target: reason" for each item of the file-type registration that failed.
QStringList registrationFailures(const RegistrationResult &result);

} // namespace sev
