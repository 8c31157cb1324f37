#include "win32/FolderIdentity.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "core/instance/FolderKey.h"
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

// The final path of an existing folder, or nothing.
std::optional<std::u16string> FinalPathOfExisting(const std::u16string& folder) {
    // Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS; no access right is asked.
    const FileHandle handle(::CreateFileW(Wide(folder), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return std::nullopt;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle.Get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return FromWide(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

}  // namespace

std::u16string FinalFolderPath(const std::u16string& folder) {
    std::u16string path = FullPathName(folder);
    while (!path.empty() && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
    std::u16string rest;
    for (;;) {
        if (auto final = FinalPathOfExisting(path + u"\\")) return *final + rest;
        const std::size_t cut = path.find_last_of(u"\\/");
        if (cut == std::u16string::npos || cut == 0) return FullPathName(folder);
        rest = path.substr(cut) + rest;
        path.resize(cut);
    }
}

std::u16string FolderKeyOf(const std::u16string& folder) {
    std::u16string path = FinalFolderPath(folder);
    if (!path.empty()) {
        std::u16string upper(path.size() + 1, u'\0');
        const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, Wide(path),
                                           static_cast<int>(path.size()), reinterpret_cast<wchar_t*>(upper.data()),
                                           static_cast<int>(upper.size()), nullptr, nullptr, 0);
        if (length > 0) path = upper.substr(0, static_cast<std::size_t>(length));
    }
    return FolderKey(path);
}

}  // namespace tarnlink::win32
