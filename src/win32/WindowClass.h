#pragma once
#include <windows.h>

namespace tarnlink::win32 {

// Registers a window class of this module once; later calls with the same
// name do nothing (the class stays registered for the process).
void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr, UINT style = 0,
                             HICON icon = nullptr);

// The per-window state of a control class, kept in the window's user data:
// made on WM_NCCREATE, freed on WM_NCDESTROY (then none is answered).
template <typename State>
State* ControlState(HWND window, UINT message) {
    if (message == WM_NCCREATE) ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State));
    auto* state = reinterpret_cast<State*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete state;
        return nullptr;
    }
    return state;
}

}  // namespace tarnlink::win32
