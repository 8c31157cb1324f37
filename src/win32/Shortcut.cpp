#include "win32/Shortcut.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <array>

#include "win32/ComPtr.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

using ShortcutBuffer = std::array<wchar_t, MAX_PATH>;

// A text the shell cut to fit may lack its terminator: never read past the buffer.
std::u16string CutAtNull(const ShortcutBuffer& buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), L'\0');
    return FromWide(buffer.data(), static_cast<std::size_t>(end - buffer.begin()));
}

}  // namespace

bool ReadShortcut(const std::u16string& path, ShortcutInfo& info) {
    info = ShortcutInfo{};
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.ReceiveVoid()))) {
        return false;
    }
    const ComPtr<IPersistFile> file = link.Query<IPersistFile>();
    if (!file || FAILED(file->Load(Wide(path), STGM_READ))) return false;

    ShortcutBuffer buffer{};
    // The network form keeps an entry working where the drive letter is not
    // mapped. A target that is no file-system object answers S_FALSE and an
    // empty text, which the caller judges.
    if (FAILED(link->GetPath(buffer.data(), MAX_PATH, nullptr, SLGP_UNCPRIORITY))) return false;
    ShortcutInfo read;
    read.target = CutAtNull(buffer);
    buffer.fill(L'\0');
    if (SUCCEEDED(link->GetArguments(buffer.data(), MAX_PATH))) read.arguments = CutAtNull(buffer);
    buffer.fill(L'\0');
    if (SUCCEEDED(link->GetWorkingDirectory(buffer.data(), MAX_PATH))) read.workingFolder = CutAtNull(buffer);
    buffer.fill(L'\0');
    int iconIndex = 0;
    if (SUCCEEDED(link->GetIconLocation(buffer.data(), MAX_PATH, &iconIndex))) read.iconPath = CutAtNull(buffer);
    if (read.iconPath.empty()) read.iconPath = read.target;
    info = std::move(read);
    return true;
}

}  // namespace tarnlink::win32
