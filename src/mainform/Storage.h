#pragma once
// Where the configuration window keeps its files, prepared before it starts.
#include <functional>
#include <string>

#include "core/errors/Errors.h"
#include "core/storage/StorageFolder.h"

namespace tarnlink {

// The folder "icons" in `folder` (trailing backslash), with its trailing
// backslash. Raises EFOpenError when it is a reparse point (a junction or a
// symbolic link): what it leads to is not Tarnlink's, and the icon clean-up
// would delete there.
std::u16string UsableIconsFolder(const std::u16string& folder);

// The folder "shortcuts" in `folder`, which keeps the copies of dropped
// shortcuts, with its trailing backslash; EFOpenError for a reparse point, as
// for "icons".
std::u16string UsableShortcutsFolder(const std::u16string& folder);

// Chooses the folder (ChooseStorageFolder) and, on the first use of the local
// folder, creates it and copies the executable's folder's files into it. Each
// problem (no local folder, a folder that cannot be created, a file that
// cannot be copied) is handed to `report`, and a folder is answered anyway:
// saving there then reports its own error, and nothing stored is lost.
std::u16string PrepareStorageFolder(const std::u16string& executableFolder, IStorageQueries& queries,
                                    const std::function<void(const Error&)>& report);
// The same for a choice already made (the folder's lock is taken on it first).
std::u16string PrepareStorageFolder(const StorageChoice& choice, const std::u16string& executableFolder,
                                    const std::function<void(const Error&)>& report);

}  // namespace tarnlink
