#include "win32/StorageQueries.h"

#include "win32/Files.h"
#include "win32/KnownFolders.h"

namespace tarnlink::win32 {

SystemStorageQueries::SystemStorageQueries(LocalAppDataLookup localAppData)
    : localAppData_(localAppData ? std::move(localAppData) : LocalAppDataLookup(&LocalAppDataFolder)) {}

bool SystemStorageQueries::CanWriteIn(const std::u16string& folder) { return win32::CanWriteIn(folder); }

std::optional<std::u16string> SystemStorageQueries::LocalAppData() { return localAppData_(); }

bool SystemStorageQueries::FileExists(const std::u16string& path) { return win32::FileExists(path); }

}  // namespace tarnlink::win32
