#include "support/FakeDebugViewer.h"

#include <future>

namespace tarnlink::testing {

namespace {
constexpr wchar_t kViewerClass[] = L"TfmDebug";
}

HWND FakeDebugViewer::CreateViewerWindow(void* owner) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &FakeDebugViewer::WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kViewerClass;
    ::RegisterClassW(&windowClass);  // fails harmlessly when already registered
    return ::CreateWindowExW(0, kViewerClass, L"Debug viewer", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), owner);
}

FakeDebugViewer::FakeDebugViewer(Answers answers) : holds_(answers == Answers::AfterRelease) {
    std::promise<HWND> created;
    auto ready = created.get_future();
    thread_ = std::thread([this, &created] {
        HWND window = CreateViewerWindow(this);
        created.set_value(window);
        MSG message{};
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    });
    window_ = ready.get();
}

FakeDebugViewer::~FakeDebugViewer() {
    if (thread_.joinable()) {
        Release();
        ::PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
}

std::vector<ReceivedRecord> FakeDebugViewer::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::u16string> FakeDebugViewer::Lines() const {
    std::vector<std::u16string> lines;
    for (const ReceivedRecord& record : Received()) {
        std::u16string line;
        // Behind the marker and kind bytes, UTF-16LE up to the closing zero byte.
        for (std::size_t i = 2; i + 2 < record.bytes.size(); i += 2) {
            line += static_cast<char16_t>(record.bytes[i] | (record.bytes[i + 1] << 8));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool FakeDebugViewer::WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (received_.size() >= count) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void FakeDebugViewer::Release() { ::SetEvent(released_.Get()); }

void FakeDebugViewer::Record(ReceivedRecord record) {
    if (onRecord_) onRecord_(record);
    const std::lock_guard lock(mutex_);
    received_.push_back(std::move(record));
}

void FakeDebugViewer::RunStandalone(void (*onRecord)(const ReceivedRecord&)) {
    // The stand-alone viewer owns the calling thread, so its window exists
    // before the process first waits for input, as a real viewer's does.
    FakeDebugViewer viewer(onRecord);
    viewer.window_ = CreateViewerWindow(&viewer);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
}

FakeDebugViewer::FakeDebugViewer(void (*onRecord)(const ReceivedRecord&)) : onRecord_(onRecord) {}

LRESULT CALLBACK FakeDebugViewer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* viewer = reinterpret_cast<FakeDebugViewer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_COPYDATA:
            if (viewer) {
                const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
                const auto* bytes = static_cast<const std::uint8_t*>(data->lpData);
                viewer->Record(ReceivedRecord{data->dwData, std::vector<std::uint8_t>(bytes, bytes + data->cbData)});
                // Hung: bounded, so a test that never releases it cannot hold the run for ever.
                if (viewer->holds_) ::WaitForSingleObject(viewer->released_.Get(), 60000);
            }
            return 1;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace tarnlink::testing
