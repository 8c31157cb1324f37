#pragma once
#include <windows.h>

namespace tarnlink::win32 {

// Registers a window class of this module once; later calls with the same
// name do nothing (the class stays registered for the process).
void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr, UINT style = 0,
                             HICON icon = nullptr);

}  // namespace tarnlink::win32
