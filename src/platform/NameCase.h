#pragma once
// Data brought from Windows keeps the letter case Windows gave it (Zetto.ini, Zetto3.zte), where
// Zetto.ini and zetto.ini name one file. Linux tells them apart, so the program looks for its
// files without regard to case when the exact name is missing, and then reads and writes the file
// the user has rather than create a second, empty one beside it. The user's file is never renamed.
#include <QString>

namespace zt {

enum class EntryKind { File, Folder };

// The path of name in folder as it lies on disk: folder/name when anything of that name exists
// (even of the other kind: that is the user's to sort out, and no look-alike is taken in its
// place); otherwise the one entry of the wanted kind whose name differs from name only in letter
// case. None, or more than one (no way to tell which is meant): folder/name.
QString pathOnDisk(const QString &folder, const QString &name, EntryKind kind);

// The same for a full path: its last part is looked up in its folder.
QString pathOnDisk(const QString &path, EntryKind kind);

}  // namespace zt
