#include "win32/DllSearch.h"

#include <windows.h>
#include <delayimp.h>

#include <string>

namespace tarnlink::win32 {

namespace {

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length);
}

// Whether the manifest's activation context names a side-by-side copy of
// `name` (comctl32 version 6): the loader takes that copy for the bare name,
// whereas a full path to the system folder would give the old version.
bool RedirectedByManifest(const std::wstring& name) {
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof(data);
    return ::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, name.c_str(), &data) !=
           FALSE;
}

// The delay-load helper loads a DLL with LoadLibraryA and its bare name, which
// searches the executable's folder first wherever SetDefaultDllDirectories is
// missing. This hook loads it first: by full path from the system folder.
FARPROC WINAPI LoadFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    // The import names are ASCII.
    std::wstring name;
    for (const char* c = info->szDll; *c; ++c) name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    HMODULE module = nullptr;
    if (RedirectedByManifest(name)) {
        module = ::LoadLibraryW(name.c_str());
    } else if (const std::wstring folder = SystemFolder(); !folder.empty()) {
        module = ::LoadLibraryExW((folder + L"\\" + name).c_str(), nullptr, 0);
    }
    if (!module) {
        // The helper then tries LoadLibraryA itself: with the full path, so
        // that a failure here cannot turn into a search.
        static char fullPath[MAX_PATH * 2];
        const UINT length = ::GetSystemDirectoryA(fullPath, MAX_PATH);
        if (length > 0 && length < MAX_PATH && std::char_traits<char>::length(info->szDll) < MAX_PATH - 1) {
            fullPath[length] = '\\';
            std::char_traits<char>::copy(fullPath + length + 1, info->szDll,
                                         std::char_traits<char>::length(info->szDll) + 1);
            info->szDll = fullPath;
        }
    }
    return reinterpret_cast<FARPROC>(module);
}

}  // namespace

void RestrictDllSearchToSystemFolder() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto setDefault = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(
                                         ::GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                   : nullptr;
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    ::SetDllDirectoryW(L"");
}

void BindSystemDllsLoadedByName() {
    static const bool bound = [] {
        const std::wstring folder = SystemFolder();
        if (folder.empty()) return false;
        for (const wchar_t* name : {L"msimg32.dll"}) ::LoadLibraryExW((folder + L"\\" + name).c_str(), nullptr, 0);
        return true;
    }();
    (void)bound;
}

}  // namespace tarnlink::win32

// The delay-load helper's notification hook (mingw-w64's delayimp, as
// Microsoft's): defined here, so the library's empty one is not linked.
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = tarnlink::win32::LoadFromSystemFolder;
}
