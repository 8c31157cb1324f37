#pragma once
// A window timer that is killed when its owner goes.
#include <windows.h>

namespace tarnlink::win32 {

class WindowTimer {
public:
    WindowTimer(HWND window, UINT_PTR id, UINT milliseconds) : window_(window), id_(id) {
        ::SetTimer(window, id, milliseconds, nullptr);
    }
    ~WindowTimer() { ::KillTimer(window_, id_); }
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

private:
    HWND window_;
    UINT_PTR id_;
};

}  // namespace tarnlink::win32
