// What the launch benchmarks start: no window, no console, no work. It tells
// the timer it ran (its process id in a small shared block, then an event), so
// the timer can check every launch and wait for its end before the next run.
#include <windows.h>

#include "BenchTarget.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const HANDLE block = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, tarnlink::bench::kTargetBlockName);
    const HANDLE ran = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, tarnlink::bench::kTargetRanEventName);
    if (block) {
        if (void* view = ::MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
            *static_cast<volatile DWORD*>(view) = ::GetCurrentProcessId();
            ::UnmapViewOfFile(view);
        }
        ::CloseHandle(block);
    }
    if (ran) {
        ::SetEvent(ran);
        ::CloseHandle(ran);
    }
    return 0;
}
