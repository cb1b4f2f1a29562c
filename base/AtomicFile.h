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
#include "base/Error.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace sev {

// Replaces the file. Returns nothing on success, otherwise where it stopped
// and why (the old file is then unchanged).
std::optional<SaveFailure> replaceFile(const QString &path, QByteArrayView bytes);

// The same, for a command: a failure throws the error for a file that
// cannot be created (ErrorKind::FileCreate), naming the file.
void writeFileAtomically(const QString &path, QByteArrayView bytes);

// True for a file name of this writer's temporary files.
bool isSaveTemporaryName(const QString &fileName);

} // namespace sev
