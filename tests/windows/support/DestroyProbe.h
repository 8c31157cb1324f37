#pragma once
// Asks a window for its accessible object while it is being destroyed: a
// child of it, which the system destroys after its parent's WM_DESTROY, sends
// the parent WM_GETOBJECT from its own WM_DESTROY.
#include <windows.h>
#include <oleacc.h>

namespace tarnlink::testing {

class DestroyProbe {
public:
    explicit DestroyProbe(HWND parent, LONG objectId = OBJID_CLIENT) {
        objectId_ = objectId;
        answer_ = -1;
        static const ATOM registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TarnlinkDestroyProbe";
            return ::RegisterClassW(&wc);
        }();
        asked_ = false;
        if (registered) {
            ::CreateWindowExW(0, L"TarnlinkDestroyProbe", nullptr, WS_CHILD, 0, 0, 1, 1, parent, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
        }
    }
    // The parent was asked during its destruction.
    bool Asked() const { return asked_; }
    LRESULT Answer() const { return answer_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DESTROY) {
            answer_ = ::SendMessageW(::GetParent(window), WM_GETOBJECT, 0, static_cast<LPARAM>(objectId_));
            asked_ = true;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    static inline bool asked_ = false;
    static inline LONG objectId_ = OBJID_CLIENT;
    static inline LRESULT answer_ = -1;
};

}  // namespace tarnlink::testing
