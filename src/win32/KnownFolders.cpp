#include "win32/KnownFolders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "win32/WideText.h"

namespace tarnlink::win32 {

std::optional<std::u16string> LocalAppDataFolder() {
    PWSTR path = nullptr;
    // KF_FLAG_DEFAULT: the folder as the user's profile names it, not created.
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::u16string> folder;
    if (SUCCEEDED(result) && path && *path) folder = FromWide(path);
    ::CoTaskMemFree(path);  // also after a failure, as the function asks
    return folder;
}

}  // namespace tarnlink::win32
