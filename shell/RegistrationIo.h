#pragma once
// Internal pieces of the file-type registration.
#include "shell/FileTypeRegistration.h"

#include <QByteArray>

namespace sev {

// Creates the folder if needed and replaces the file atomically. Returns the
// error of a failure, none on success.
std::optional<Error> writeRegistrationFile(const QString &path, const QByteArray &data);

// mimeapps.list with `mimeType=desktopId;` under [Default Applications];
// every other line stays as it was.
QByteArray withDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                  const QString &desktopId);

#ifndef Q_OS_WIN
RegistrationResult registerFreedesktop(const QString &ext, const QString &className,
                                       const QString &description, const QString &programPath);
#endif

} // namespace sev
