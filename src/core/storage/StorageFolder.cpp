#include "core/storage/StorageFolder.h"

#include "core/defaultstart/DefaultStartRecord.h"
#include "core/entrylist/EntryListFile.h"
#include "core/iconstore/IconStore.h"

namespace tarnlink {

std::u16string LocalStorageFolder(std::u16string_view localAppData) {
    std::u16string folder(localAppData);
    if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
    folder += kLocalStorageFolderName;
    folder += u'\\';
    return folder;
}

StorageChoice ChooseStorageFolder(const std::u16string& executableFolder, IStorageQueries& queries) {
    if (queries.CanWriteIn(executableFolder)) return StorageChoice{executableFolder};
    const std::optional<std::u16string> localAppData = queries.LocalAppData();
    if (!localAppData) return StorageChoice{executableFolder, false, true};
    const std::u16string local = LocalStorageFolder(*localAppData);
    const std::u16string list(kEntryListFileName);
    const bool copy = !queries.FileExists(local + list) && queries.FileExists(executableFolder + list);
    return StorageChoice{local, copy, false};
}

std::vector<std::u16string> FilesToCopy(std::span<const std::u16string> iconFileNames) {
    const std::u16string icons = std::u16string(kIconFolderName) + u"\\";
    std::vector<std::u16string> files;
    for (const std::u16string& name : iconFileNames) files.push_back(icons + name);
    files.push_back(icons + std::u16string(kIconIndexFileName));
    files.emplace_back(kDefaultStartFileName);
    files.emplace_back(kEntryListFileName);
    return files;
}

std::optional<std::u16string> FindDefaultStartRecord(const std::u16string& executableFolder,
                                                     IStorageQueries& queries) {
    std::u16string folder = executableFolder;
    if (!queries.CanWriteIn(executableFolder)) {
        if (const std::optional<std::u16string> localAppData = queries.LocalAppData()) {
            const std::u16string local = LocalStorageFolder(*localAppData);
            if (queries.FileExists(local + std::u16string(kEntryListFileName))) folder = local;
        }
    }
    const std::u16string record = folder + std::u16string(kDefaultStartFileName);
    if (queries.FileExists(record)) return record;
    return std::nullopt;
}

}  // namespace tarnlink
