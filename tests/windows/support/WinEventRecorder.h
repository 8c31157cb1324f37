#pragma once
// Records the WinEvents a window of this thread sends for its client object
// (OBJID_CLIENT), as "event child" lines: reorder, focus, selection, add,
// remove, within, state, name.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace tarnlink::testing {

// WinEvents of this process, recorded out of context (delivered while the thread pumps).
class WinEventRecorder {
public:
    explicit WinEventRecorder(HWND window) {
        window_ = window;
        events_.clear();
        hook_ = ::SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_NAMECHANGE, nullptr, &Record,
                                  ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    }
    ~WinEventRecorder() { ::UnhookWinEvent(hook_); }
    WinEventRecorder(const WinEventRecorder&) = delete;
    WinEventRecorder& operator=(const WinEventRecorder&) = delete;
    bool Hooked() const { return hook_ != nullptr; }

    // The events delivered since the last call, as "event child".
    std::vector<std::string> Take() { return std::exchange(events_, {}); }

private:
    static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (window != window_ || object != OBJID_CLIENT) return;
        const char* name = nullptr;
        switch (event) {
            case EVENT_OBJECT_REORDER: name = "reorder"; break;
            case EVENT_OBJECT_FOCUS: name = "focus"; break;
            case EVENT_OBJECT_SELECTION: name = "selection"; break;
            case EVENT_OBJECT_SELECTIONADD: name = "add"; break;
            case EVENT_OBJECT_SELECTIONREMOVE: name = "remove"; break;
            case EVENT_OBJECT_SELECTIONWITHIN: name = "within"; break;
            case EVENT_OBJECT_STATECHANGE: name = "state"; break;
            case EVENT_OBJECT_NAMECHANGE: name = "name"; break;
            default: return;
        }
        events_.push_back(std::string(name) + " " + std::to_string(child));
    }

    static inline HWND window_ = nullptr;
    static inline std::vector<std::string> events_;
    HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace tarnlink::testing
