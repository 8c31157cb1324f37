// A DLL the end-to-end tests plant beside tarnlink.exe under the name of a
// system DLL that is no KnownDLL. Whenever a process loads it, its DllMain
// leaves a mark: an empty file named as the DLL's own path plus ".loaded".
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH + 16] = {};
    const DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    const wchar_t suffix[] = L".loaded";
    for (unsigned i = 0; i < sizeof(suffix) / sizeof(suffix[0]); ++i) path[length + i] = suffix[i];
    const HANDLE mark = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) ::CloseHandle(mark);
    return TRUE;
}
