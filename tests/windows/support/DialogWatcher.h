#pragma once
// Reads and dismisses message boxes while a test runs, so nothing waits for a
// person to press OK. It watches the dialogs (class "#32770") of one process:
// this one, or a child the test started. Each one seen is recorded with its
// caption and text, then closed with OK.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnlink::testing {

struct SeenDialog {
    std::u16string caption;
    std::u16string text;
};

class DialogWatcher {
public:
    // Watches the process `processId` (0: this process).
    explicit DialogWatcher(DWORD processId = 0);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    // Watches another process from now on (for a child started after construction).
    void WatchProcess(DWORD processId) { processId_ = processId; }

    // Answers each new dialog with `respond` instead of pressing OK. Set it
    // before the dialog can appear; it runs on the watcher's thread.
    using Responder = std::function<void(HWND dialog, const SeenDialog& seen)>;
    void RespondWith(Responder respond) {
        const std::lock_guard lock(mutex_);
        respond_ = std::move(respond);
    }

    std::vector<SeenDialog> Seen() const;
    // Waits until at least `count` dialogs were seen, or the timeout passes.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Run();

    std::atomic<DWORD> processId_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<SeenDialog> seen_;
    std::vector<HWND> handled_;
    Responder respond_;
    std::thread thread_;
};

// Top-level windows of a process that are visible now.
std::vector<HWND> VisibleTopLevelWindows(DWORD processId);
std::u16string WindowText(HWND window);
std::u16string WindowClassName(HWND window);
// The first child of `parent` (at any depth) of this class, or null.
HWND FindChildOfClass(HWND parent, const wchar_t* className);

}  // namespace tarnlink::testing
