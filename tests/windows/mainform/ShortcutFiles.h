#pragma once
// Shortcut files for the tests, made through the shell's own shell-link object
// as Explorer makes them, and the few header fields a system's shell link may
// not write (set in the file as the shell link file format lays them out).
#include <gtest/gtest.h>
#include <windows.h>
#include <propsys.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win32/ComPtr.h"
#include "win32/Files.h"
#include "win32/WideText.h"

namespace tarnlink::testing {

struct LinkFields {
    std::u16string target = {};  // a file system path; empty: `idList` is the target
    std::u16string arguments = {};
    std::u16string workingFolder = {};
    std::u16string iconFile = {};  // none: the shortcut names no icon
    int iconIndex = 0;
    PCIDLIST_ABSOLUTE idList = nullptr;
    std::u16string appUserModelId = {};  // set through the link's property store
};

// {9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, 5
inline constexpr PROPERTYKEY kAppUserModelIdKey = {
    {0x9f4c2855, 0x9f79, 0x4b39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}}, 5};

inline void MakeLink(const std::u16string& path, const LinkFields& fields) {
    win32::ComPtr<IShellLinkW> link;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                link.ReceiveVoid()));
    if (fields.idList) {
        ASSERT_HRESULT_SUCCEEDED(link->SetIDList(fields.idList));
    } else {
        ASSERT_HRESULT_SUCCEEDED(link->SetPath(win32::Wide(fields.target)));
    }
    ASSERT_HRESULT_SUCCEEDED(link->SetArguments(win32::Wide(fields.arguments)));
    ASSERT_HRESULT_SUCCEEDED(link->SetWorkingDirectory(win32::Wide(fields.workingFolder)));
    if (!fields.iconFile.empty()) {
        ASSERT_HRESULT_SUCCEEDED(link->SetIconLocation(win32::Wide(fields.iconFile), fields.iconIndex));
    }
    if (!fields.appUserModelId.empty()) {
        const auto store = link.Query<IPropertyStore>();
        ASSERT_TRUE(store);
        PROPVARIANT value{};
        value.vt = VT_LPWSTR;
        value.pwszVal = const_cast<wchar_t*>(win32::Wide(fields.appUserModelId));
        ASSERT_HRESULT_SUCCEEDED(store->SetValue(kAppUserModelIdKey, value));
        ASSERT_HRESULT_SUCCEEDED(store->Commit());
    }
    const auto file = link.Query<IPersistFile>();
    ASSERT_TRUE(file);
    ASSERT_HRESULT_SUCCEEDED(file->Save(win32::Wide(path), TRUE));
}

// The shell link header: LinkFlags at 0x14, ShowCommand at 0x3C.
inline constexpr std::size_t kLinkFlagsOffset = 0x14;
inline constexpr std::size_t kShowCommandOffset = 0x3C;

inline std::uint32_t HeaderField(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    if (bytes.size() < offset + 4) return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Adds `flags` to the file's LinkFlags and sets its ShowCommand.
inline void SetLinkHeader(const std::u16string& path, std::uint32_t flags, std::uint32_t showCommand) {
    auto bytes = win32::TryReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
    ASSERT_GE(bytes.size(), 0x4Cu);
    const std::uint32_t linkFlags = HeaderField(bytes, kLinkFlagsOffset) | flags;
    std::memcpy(bytes.data() + kLinkFlagsOffset, &linkFlags, 4);
    std::memcpy(bytes.data() + kShowCommandOffset, &showCommand, 4);
    win32::WriteWholeFile(path, bytes);
}

// What the system's shell link reads back from a shortcut file.
struct LinkReadBack {
    DWORD flags = 0;
    int showCommand = 0;
    std::u16string appUserModelId;
};
inline LinkReadBack ReadBack(const std::u16string& path) {
    LinkReadBack read;
    win32::ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.ReceiveVoid())) ||
        FAILED(link.Query<IPersistFile>()->Load(win32::Wide(path), STGM_READ))) {
        return read;
    }
    if (const auto data = link.Query<IShellLinkDataList>()) data->GetFlags(&read.flags);
    link->GetShowCmd(&read.showCommand);
    if (const auto store = link.Query<IPropertyStore>()) {
        PROPVARIANT value{};
        if (SUCCEEDED(store->GetValue(kAppUserModelIdKey, &value)) && value.vt == VT_LPWSTR && value.pwszVal) {
            read.appUserModelId = win32::FromWide(value.pwszVal);
        }
        ::PropVariantClear(&value);
    }
    return read;
}

}  // namespace tarnlink::testing
