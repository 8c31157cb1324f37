#include "mainform/Storage.h"

#include "core/entries/ShortcutCopies.h"
#include "core/iconstore/IconCleanup.h"
#include "core/iconstore/IconStore.h"
#include "win32/Files.h"

namespace tarnlink {

namespace {

// Copies the executable's folder's files into the new local folder. Stops at
// the first failure: settings.dat comes last, so an incomplete copy is made
// again at the next start.
void CopyFirstFiles(const std::u16string& from, const std::u16string& to) {
    win32::EnsureFolder(to);
    const std::u16string icons = std::u16string(kIconFolderName) + u"\\";
    const bool hasIcons = win32::FolderExists(UsableIconsFolder(from));
    if (hasIcons) win32::EnsureFolder(UsableIconsFolder(to));
    std::vector<std::u16string> iconFiles;
    if (hasIcons) {
        for (std::u16string& name : win32::FileNamesIn(from + icons, u"*")) {
            if (IsIconFileName(name)) iconFiles.push_back(std::move(name));
        }
    }
    for (const std::u16string& file : FilesToCopy(iconFiles)) {
        // Only what is there: a list without pictures or record is copied as it is.
        if (!win32::FileExists(from + file)) continue;
        win32::CopyWholeFile(from + file, to + file);
    }
}

// `folder` + `name` + "\", refused when it is a reparse point: following it
// would read, write and delete in another place.
std::u16string UsableSubfolder(const std::u16string& folder, std::u16string_view name, std::u16string_view keeps) {
    const std::u16string subfolder = folder + std::u16string(name);
    if (win32::IsReparsePoint(subfolder)) {
        throw EFOpenError(u"The folder \"" + subfolder +
                          u"\" is a link to another place (a junction or a symbolic link). Tarnlink keeps its " +
                          std::u16string(keeps) +
                          u" only in a folder of its own and does not use it: put a plain folder in its place.");
    }
    return subfolder + u"\\";
}

}  // namespace

std::u16string UsableIconsFolder(const std::u16string& folder) {
    return UsableSubfolder(folder, kIconFolderName, u"pictures");
}

std::u16string UsableShortcutsFolder(const std::u16string& folder) {
    return UsableSubfolder(folder, kShortcutFolderName, u"shortcuts");
}

std::u16string PrepareStorageFolder(const std::u16string& executableFolder, IStorageQueries& queries,
                                    const std::function<void(const Error&)>& report) {
    return PrepareStorageFolder(ChooseStorageFolder(executableFolder, queries), executableFolder, report);
}

std::u16string PrepareStorageFolder(const StorageChoice& choice, const std::u16string& executableFolder,
                                    const std::function<void(const Error&)>& report) {
    if (choice.localFolderUnknown) {
        report(EFCreateError(u"The folder \"" + executableFolder +
                             u"\" cannot be written, and Windows names no local application data folder to keep "
                             u"Tarnlink's files in."));
    }
    if (choice.copyFromExecutableFolder) {
        try {
            CopyFirstFiles(executableFolder, choice.folder);
        } catch (const Error& error) {
            report(error);
        }
    }
    return choice.folder;
}

}  // namespace tarnlink
