// The delay-load hook: how the window's DLLs are bound at first use.
#include <gtest/gtest.h>
#include <windows.h>
#include <delayimp.h>

#include <string>

#include "win32/DllSearch.h"

namespace tarnlink {
namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(::towlower(c));
    return text;
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length);
}

std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, length);
}

HMODULE Bind(DelayLoadInfo& info) {
    return reinterpret_cast<HMODULE>(__pfnDliNotifyHook2(dliNotePreLoadLibrary, &info));
}

TEST(DllSearchTest, TheHookBindsByFullPathInTheSystemFolder) {
    ASSERT_NE(__pfnDliNotifyHook2, nullptr);
    DelayLoadInfo info{};
    info.cb = sizeof(info);
    info.szDll = "msimg32.dll";
    const HMODULE module = Bind(info);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Lower(ModulePath(module)), Lower(SystemFolder() + L"\\msimg32.dll"));
    // Other notifications are the helper's own business.
    EXPECT_EQ(__pfnDliNotifyHook2(dliNotePreGetProcAddress, &info), nullptr);
}

// This program's manifest, as tarnlink's, asks for the common controls 6:
// the side-by-side copy, not the old one in the system folder.
TEST(DllSearchTest, AManifestsSideBySideDllIsBoundThroughTheManifest) {
    DelayLoadInfo info{};
    info.cb = sizeof(info);
    info.szDll = "comctl32.dll";
    const HMODULE module = Bind(info);
    ASSERT_NE(module, nullptr);
    const std::wstring path = Lower(ModulePath(module));
    EXPECT_NE(path, Lower(SystemFolder() + L"\\comctl32.dll"));
    EXPECT_NE(path.find(L"\\winsxs\\"), std::wstring::npos) << path.size();
}

// A DLL the system folder lacks: no module, and the helper's own load that
// follows gets the full path too, so it cannot search elsewhere.
TEST(DllSearchTest, AMissingSystemDllIsNotLookedForElsewhere) {
    DelayLoadInfo info{};
    info.cb = sizeof(info);
    info.szDll = "tarnlink-no-such.dll";
    EXPECT_EQ(Bind(info), nullptr);
    char folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    EXPECT_EQ(std::string(info.szDll), std::string(folder, length) + "\\tarnlink-no-such.dll");
}

}  // namespace
}  // namespace tarnlink
