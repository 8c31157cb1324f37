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

#include "win32/Handles.h"

namespace tarnlink::testing {

struct ReceivedRecord {
    ULONG_PTR dataWord = 0;
    std::vector<std::uint8_t> bytes;
};

class FakeDebugViewer {
public:
    enum class Answers {
        AtOnce,
        // A hung viewer: it takes a record and answers nothing until Release.
        AfterRelease,
    };
    explicit FakeDebugViewer(Answers answers = Answers::AtOnce);
    ~FakeDebugViewer();
    FakeDebugViewer(const FakeDebugViewer&) = delete;
    FakeDebugViewer& operator=(const FakeDebugViewer&) = delete;

    HWND Window() const { return window_; }
    std::vector<ReceivedRecord> Received() const;
    // The texts of the records received, in order.
    std::vector<std::u16string> Lines() const;
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const;
    // A hung viewer answers from now on.
    void Release();

    // Runs the viewer's window on the calling thread until WM_CLOSE; every record
    // is also handed to `onRecord`. For the stand-alone viewer program.
    static void RunStandalone(void (*onRecord)(const ReceivedRecord&));

private:
    explicit FakeDebugViewer(void (*onRecord)(const ReceivedRecord&));
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static HWND CreateViewerWindow(void* owner);
    void Record(ReceivedRecord record);

    bool holds_ = false;
    win32::KernelHandle released_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HWND window_ = nullptr;
    void (*onRecord_)(const ReceivedRecord&) = nullptr;
    mutable std::mutex mutex_;
    std::vector<ReceivedRecord> received_;
    std::thread thread_;
};

}  // namespace tarnlink::testing
