#pragma once
// A stand-in for the external debug viewer: a top-level window of class
// "TfmDebug" on a thread of its own that keeps every WM_COPYDATA record it gets.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnlink::testing {

struct ReceivedRecord {
    ULONG_PTR dataWord = 0;
    std::vector<std::uint8_t> bytes;
};

class FakeDebugViewer {
public:
    // `handlingDelay`: how long the viewer takes over each record (a hung viewer).
    explicit FakeDebugViewer(std::chrono::milliseconds handlingDelay = std::chrono::milliseconds(0));
    ~FakeDebugViewer();
    FakeDebugViewer(const FakeDebugViewer&) = delete;
    FakeDebugViewer& operator=(const FakeDebugViewer&) = delete;

    HWND Window() const { return window_; }
    std::vector<ReceivedRecord> Received() const;
    // The texts of the records received, in order.
    std::vector<std::u16string> Lines() const;
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const;

    // Runs the viewer's window on the calling thread until WM_CLOSE; every record
    // is also handed to `onRecord`. For the stand-alone viewer program.
    static void RunStandalone(void (*onRecord)(const ReceivedRecord&));

private:
    FakeDebugViewer(std::chrono::milliseconds handlingDelay, void (*onRecord)(const ReceivedRecord&));
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static HWND CreateViewerWindow(void* owner);
    void Record(ReceivedRecord record);

    std::chrono::milliseconds handlingDelay_;
    HWND window_ = nullptr;
    void (*onRecord_)(const ReceivedRecord&) = nullptr;
    mutable std::mutex mutex_;
    std::vector<ReceivedRecord> received_;
    std::thread thread_;
};

}  // namespace tarnlink::testing
