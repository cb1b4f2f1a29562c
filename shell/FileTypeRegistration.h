#pragma once
// Registers the note-list file type for the current user, so that the desktop
// shows note lists with the program's icon and opens them with the program.
//
// Linux and other freedesktop systems: a shared-MIME-info package, the
// program's icon in the user's hicolor theme, a desktop entry that opens the
// file, and that entry as the type's default handler in mimeapps.list; the
// MIME and desktop databases are refreshed when their tools are installed.
// Windows: the four default values under HKEY_CURRENT_USER\Software\Classes.
//
// Nothing is skipped silently: every file or key is an item of the result,
// with the reason when it could not be written. Each file is replaced whole
// or not at all; mimeapps.list is changed only once the files its entry
// points to are in place, and the databases are refreshed only when every
// file was written.
#include "base/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace sev {

struct RegistrationItem {
    QString target;               // the file, folder, registry key or tool concerned
    std::optional<Error> error;   // none when it was written (or the tool ran) successfully
    bool ok() const { return !error; }
};

// An item that failed for a reason worded here (a tool's exit, a registry call).
inline RegistrationItem failedItem(const QString &target, const QString &why)
{
    return RegistrationItem{target, Error(ErrorKind::Message, why)};
}

struct RegistrationResult {
    QList<RegistrationItem> items;

    // True when at least one item was attempted and all of them succeeded.
    bool ok() const;
    QStringList written() const;   // targets written
};

// The class name is the identifier stored on the user's machine (registry
// class, MIME type, desktop file id) and never changes once released; the
// description is what the desktop shows for the type.
RegistrationResult registerFileType(const QString &extension, const QString &className,
                                    const QString &description, const QString &programPath);

// Pieces of the freedesktop registration, visible for the tests.
QString mimeTypeForClass(const QString &className);      // "application/x-zezoverur"
QString desktopFileIdForClass(const QString &className); // "sevrinto-zezoverur.desktop"
QString iconName();                                      // "sevrinto"
// One argument of an Exec key, written as it stands in the desktop file:
// quoted only when it holds a reserved character, "%" doubled, and the
// string-value escapes applied on top.
QString desktopExecArgument(const QString &argument);
// $XDG_DATA_HOME and $XDG_CONFIG_HOME with their defaults (relative values
// are ignored, as the base directory rules ask).
QString userDataDir();
QString userConfigDir();

} // namespace sev
