#include "mainform/Storage.h"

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
    std::u16string iconMask = u"*";
    iconMask += kIconFileExtension;
    const bool hasIcons = win32::FolderExists(from + icons);
    if (hasIcons) win32::EnsureFolder(to + icons);
    for (const std::u16string& file : FilesToCopy(hasIcons ? win32::FileNamesIn(from + icons, iconMask)
                                                           : std::vector<std::u16string>{})) {
        // Only what is there: a list without pictures or record is copied as it is.
        if (!win32::FileExists(from + file)) continue;
        win32::CopyWholeFile(from + file, to + file);
    }
}

}  // namespace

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
