#include "win32/Shortcut.h"

#include <objidl.h>
#include <propsys.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "win32/ComPtr.h"
#include "win32/Environment.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

using ShortcutBuffer = std::array<wchar_t, MAX_PATH>;

// {436F2667-14E2-4FEB-B30A-146C53B5B674}, 100: a shell link's arguments.
constexpr PROPERTYKEY kPkeyLinkArguments = {
    {0x436f2667, 0x14e2, 0x4feb, {0xb3, 0x0a, 0x14, 0x6c, 0x53, 0xb5, 0xb6, 0x74}}, 100};

// A text the shell cut to fit may lack its terminator: never read past the buffer.
std::u16string CutAtNull(const wchar_t* buffer, std::size_t size) {
    const wchar_t* end = std::find(buffer, buffer + size, L'\0');
    return FromWide(buffer, static_cast<std::size_t>(end - buffer));
}
std::u16string CutAtNull(const ShortcutBuffer& buffer) { return CutAtNull(buffer.data(), buffer.size()); }

std::optional<std::u16string> ArgumentsFromPropertyStore(IShellLinkW& link) {
    ComPtr<IPropertyStore> store;
    if (FAILED(link.QueryInterface(IID_IPropertyStore, store.ReceiveVoid())) || !store) return std::nullopt;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    if (FAILED(store->GetValue(kPkeyLinkArguments, &value))) return std::nullopt;
    std::optional<std::u16string> text;
    if (value.vt == VT_EMPTY) text.emplace();  // the link has no arguments
    if (value.vt == VT_LPWSTR && value.pwszVal) text = FromWide(value.pwszVal);
    ::PropVariantClear(&value);
    return text;
}

}  // namespace

std::u16string LinkArguments(IShellLinkW& link) {
    // Windows 7 and later keep them in the property store, which hands them
    // out whole; GetArguments cuts them silently to the buffer.
    if (auto text = ArgumentsFromPropertyStore(link)) return std::move(*text);
    // A shortcut file stores at most 65535 units per text.
    constexpr std::size_t kLargest = 1 << 17;
    for (std::size_t size = 1024;; size *= 2) {
        std::vector<wchar_t> buffer(size, L'\0');
        if (FAILED(link.GetArguments(buffer.data(), static_cast<int>(size)))) return {};
        std::u16string text = CutAtNull(buffer.data(), size);
        // Shorter than the buffer could hold: nothing was cut.
        if (text.size() + 1 < size || size >= kLargest) return text;
    }
}

bool ReadShortcut(const std::u16string& path, ShortcutInfo& info) {
    info = ShortcutInfo{};
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.ReceiveVoid()))) {
        return false;
    }
    const ComPtr<IPersistFile> file = link.Query<IPersistFile>();
    if (!file || FAILED(file->Load(Wide(path), STGM_READ))) return false;

    ShortcutInfo read;
    const ComPtr<IShellLinkDataList> data = link.Query<IShellLinkDataList>();
    DWORD flags = 0;
    read.advertised = data && SUCCEEDED(data->GetFlags(&flags)) && (flags & SLDF_HAS_DARWINID) != 0;

    ShortcutBuffer buffer{};
    // Path flags 0: the target as the shell resolves it (the network form is
    // not asked for; SLGP_UNCPRIORITY is documented as unsupported). A target
    // that is no file-system object answers S_FALSE and an empty text, which
    // the caller judges.
    // An advertised shortcut needs no target of its own.
    if (SUCCEEDED(link->GetPath(buffer.data(), MAX_PATH, nullptr, 0))) {
        read.target = CutAtNull(buffer);
    } else if (!read.advertised) {
        return false;
    }
    read.arguments = LinkArguments(*link);
    buffer.fill(L'\0');
    if (SUCCEEDED(link->GetWorkingDirectory(buffer.data(), MAX_PATH))) read.workingFolder = CutAtNull(buffer);
    buffer.fill(L'\0');
    int iconIndex = 0;
    // Shortcuts often name their icon as "%SystemRoot%\...".
    if (SUCCEEDED(link->GetIconLocation(buffer.data(), MAX_PATH, &iconIndex))) {
        read.iconPath = ExpandEnvironment(CutAtNull(buffer));
    }
    // An advertised shortcut's target is the installer's file, not a picture
    // of the program: the shortcut itself shows the right one.
    if (read.iconPath.empty()) read.iconPath = read.advertised ? path : read.target;
    info = std::move(read);
    return true;
}

}  // namespace tarnlink::win32
