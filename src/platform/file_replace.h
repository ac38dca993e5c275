// Replaces a file's bytes so that a failure at any step leaves the old bytes:
// a temporary file beside it, checked at every write, synced and renamed over it;
// where no file can be made beside it (a read-only folder), the bytes are written
// in place and the old ones put back should that fail. The file keeps its
// permission bits; a symbolic link is written through to its target.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// The steps of a save, in order: the temporary file's, then the in-place write's.
enum class SaveStep { CreateTemporary, Write, Sync, Close, Rename, OpenInPlace, ReadInPlace, Truncate };

// False, with errno set, when the file could not be replaced; it is then unchanged.
// An existing file that may not be written is refused, as the old platform refused it.
bool replaceFileContents(const QString& fileName, QByteArrayView bytes);

// Test seam: the next time a save reaches the step, it fails there with this errno
// (a write after half of its bytes), as a full or failing disk would.
void failSaveStepOnce(SaveStep step, int error);

}  // namespace platform
