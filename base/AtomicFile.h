#pragma once
// The one way this program replaces a file: every save goes through here
// (note lists, the text export, the key file, the settings file, the
// file-type registration's files).
//
// The new bytes go to a temporary file in the target's own folder; every
// write is checked, the data is flushed to the disk, the temporary file is
// renamed over the target, the rename is checked and the folder is flushed
// too. Whatever fails on the way, the old file stays byte for byte as it was
// and the temporary file is removed. A file is never rewritten in place: a
// folder that cannot take the temporary file refuses the save, because that
// is exactly when a half-written file could not be undone.
//
// Temporary files are named ".<name>.<process id>-<random>.sevrinto-tmp".
// One left behind by a process that was killed mid-save is recognised by
// that name and removed by the next save into the same folder; it never
// stands in the way of a save, since every save picks a fresh name.
//
// A symbolic link is followed: the file it points to is replaced and the
// link stays a link.
#include "base/Errors.h"

#include <QByteArrayView>
#include <QString>

namespace sev {

// Replaces the file. Returns an empty text on success, otherwise the reason
// in Turkish (the old file is then unchanged).
QString replaceFile(const QString &path, QByteArrayView bytes);

// The same, for a command: a failure throws the error for a file that
// cannot be created, naming the file and the reason.
void writeFileAtomically(const QString &path, QByteArrayView bytes);

// "Cannot create file "<path>". <reason>"
CommandError fileCreateError(const QString &path, const QString &reason);

// A system error number as a short Turkish text ("Diskte yer kalmadı").
QString systemErrorText(int error);

// True for a file name of this writer's temporary files.
bool isSaveTemporaryName(const QString &fileName);

} // namespace sev
