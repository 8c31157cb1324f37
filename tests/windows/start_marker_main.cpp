// A program that must never be started: the tests put it where a planted
// program would lie (a GExpertsDebugWindow.exe beside tarnlink.exe, a viewer
// that shows no window). Started, it leaves a mark, its own path plus
// ".started", and ends; it has no window.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t path[MAX_PATH + 16] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    const wchar_t suffix[] = L".started";
    for (unsigned i = 0; i < sizeof(suffix) / sizeof(suffix[0]); ++i) path[length + i] = suffix[i];
    const HANDLE mark = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark == INVALID_HANDLE_VALUE) return 1;
    ::CloseHandle(mark);
    return 0;
}
