#include "win32/Shortcut.h"

#include <objidl.h>
#include <propsys.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "win32/ComPtr.h"
#include "win32/Environment.h"
#include "win32/Handles.h"
#include "win32/Pictures.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

using ShortcutBuffer = std::array<wchar_t, MAX_PATH>;

// {436F2667-14E2-4FEB-B30A-146C53B5B674}, 100: a shell link's arguments.
constexpr PROPERTYKEY kPkeyLinkArguments = {
    {0x436f2667, 0x14e2, 0x4feb, {0xb3, 0x0a, 0x14, 0x6c, 0x53, 0xb5, 0xb6, 0x74}}, 100};

// {9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, 5: the app identity a shortcut gives
// the program's windows (browsers' web apps, packaged apps).
constexpr PROPERTYKEY kPkeyAppUserModelId = {
    {0x9f4c2855, 0x9f79, 0x4b39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}}, 5};

struct PidlTraits {
    using Handle = PIDLIST_ABSOLUTE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle pidl) { ::CoTaskMemFree(pidl); }
};
using Pidl = UniqueHandle<PidlTraits>;

// A PROPVARIANT that is cleared when it goes.
class PropVariant {
public:
    PropVariant() { ::PropVariantInit(&value_); }
    ~PropVariant() { ::PropVariantClear(&value_); }
    PropVariant(const PropVariant&) = delete;
    PropVariant& operator=(const PropVariant&) = delete;
    PROPVARIANT* Receive() {
        ::PropVariantClear(&value_);
        return &value_;
    }
    const PROPVARIANT& Get() const { return value_; }

private:
    PROPVARIANT value_;
};

// A text the shell cut to fit may lack its terminator: never read past the buffer.
std::u16string CutAtNull(const wchar_t* buffer, std::size_t size) {
    const wchar_t* end = std::find(buffer, buffer + size, L'\0');
    return FromWide(buffer, static_cast<std::size_t>(end - buffer));
}
std::u16string CutAtNull(const ShortcutBuffer& buffer) { return CutAtNull(buffer.data(), buffer.size()); }

// A text property of the link's property store: empty when the store holds
// none (VT_EMPTY); nothing when the system cannot tell.
std::optional<std::u16string> TextProperty(IShellLinkW& link, const PROPERTYKEY& key) {
    ComPtr<IPropertyStore> store;
    if (FAILED(link.QueryInterface(IID_IPropertyStore, store.ReceiveVoid())) || !store) return std::nullopt;
    PropVariant value;
    if (FAILED(store->GetValue(key, value.Receive()))) return std::nullopt;
    if (value.Get().vt == VT_EMPTY) return std::u16string();
    if (value.Get().vt == VT_LPWSTR && value.Get().pwszVal) return FromWide(value.Get().pwszVal);
    return std::nullopt;
}

ComPtr<IShellLinkW> LoadShortcut(const std::u16string& path) {
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.ReceiveVoid()))) {
        return {};
    }
    const ComPtr<IPersistFile> file = link.Query<IPersistFile>();
    if (!file || FAILED(file->Load(Wide(path), STGM_READ))) return {};
    return link;
}

Pidl TargetIdList(IShellLinkW& link) {
    Pidl pidl;
    if (FAILED(link.GetIDList(pidl.Receive()))) pidl.Reset();
    return pidl;
}

// The large icon (SM_CXICON, as ExtractAssociatedIcon gives it) at a shortcut's
// icon location; a negative index names a resource identifier.
IconHandle IconAtLocation(const std::u16string& file, int index) {
    HICON large = nullptr;
    if (::ExtractIconExW(Wide(file), index, &large, nullptr, 1) == 0 || !large) return {};
    return IconHandle(large);
}

// The shell's large icon of an ID list, with no overlay (no SHGFI_LINKOVERLAY).
IconHandle IconOfIdList(PCIDLIST_ABSOLUTE pidl) {
    SHFILEINFOW info{};
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info),
                          SHGFI_PIDL | SHGFI_ICON | SHGFI_LARGEICON)) {
        return {};
    }
    return IconHandle(info.hIcon);
}

}  // namespace

std::u16string LinkArguments(IShellLinkW& link) {
    // Windows 7 and later keep them in the property store, which hands them
    // out whole; GetArguments cuts them silently to the buffer.
    if (auto text = TextProperty(link, kPkeyLinkArguments)) return std::move(*text);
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
    const ComPtr<IShellLinkW> link = LoadShortcut(path);
    if (!link) return false;

    ShortcutInfo read;
    const ComPtr<IShellLinkDataList> data = link.Query<IShellLinkDataList>();
    DWORD flags = 0;
    if (!data || FAILED(data->GetFlags(&flags))) flags = 0;
    read.advertised = (flags & SLDF_HAS_DARWINID) != 0;
    read.runAsAdministrator = (flags & SLDF_RUNAS_USER) != 0;
    int showCommand = kShowNormal;
    if (SUCCEEDED(link->GetShowCmd(&showCommand))) read.showCommand = showCommand;
    read.appUserModelId = TextProperty(*link, kPkeyAppUserModelId).value_or(std::u16string());

    ShortcutBuffer buffer{};
    // Path flags 0: the target as the shell resolves it (the network form is
    // not asked for; SLGP_UNCPRIORITY is documented as unsupported). A target
    // that is no file-system object answers S_FALSE and an empty text, which
    // the caller judges.
    const bool hasPath = SUCCEEDED(link->GetPath(buffer.data(), MAX_PATH, nullptr, 0));
    if (hasPath) read.target = CutAtNull(buffer);
    // No path, but an ID list: "This PC", a Control Panel item, a Store app.
    read.shellObjectTarget = read.target.empty() && static_cast<bool>(TargetIdList(*link));
    // An advertised shortcut needs no target of its own.
    if (!hasPath && !read.advertised && !read.shellObjectTarget) return false;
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

PictureSet ShortcutPictures(const std::u16string& path) {
    const ComPtr<IShellLinkW> link = LoadShortcut(path);
    if (!link) return PictureSet::FromIcon(AlphaBitmap());
    IconHandle icon;
    ShortcutBuffer buffer{};
    int index = 0;
    if (SUCCEEDED(link->GetIconLocation(buffer.data(), MAX_PATH, &index))) {
        const std::u16string file = ExpandEnvironment(CutAtNull(buffer));
        if (!file.empty()) icon = IconAtLocation(file, index);
    }
    if (!icon) {
        buffer.fill(L'\0');
        if (link->GetPath(buffer.data(), MAX_PATH, nullptr, 0) == S_OK) {
            const std::u16string target = CutAtNull(buffer);
            if (!target.empty()) icon = AssociatedIcon(target);
        }
    }
    if (!icon) {
        if (const Pidl pidl = TargetIdList(*link)) icon = IconOfIdList(pidl.Get());
    }
    const SIZE size = IconSize(icon.Get());
    return PictureSet::FromIcon(IconPicture(icon.Get(), size.cx, size.cy));
}

std::u16string SystemUpperCase(const std::u16string& text) {
    if (text.empty()) return text;
    std::wstring upper(text.size() + 1, L'\0');
    const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, Wide(text), static_cast<int>(text.size()),
                                       upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    if (length <= 0) return text;
    return FromWide(upper.data(), static_cast<std::size_t>(length));
}

}  // namespace tarnlink::win32
