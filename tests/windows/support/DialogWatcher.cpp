#include "support/DialogWatcher.h"

#include <algorithm>

namespace tarnlink::testing {

namespace {

// Message boxes keep their text in a static control with id 0xFFFF.
constexpr int kMessageTextId = 0xFFFF;

struct EnumState {
    DWORD processId;
    bool visibleOnly;
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<EnumState*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != state->processId) return TRUE;
    if (state->visibleOnly && !::IsWindowVisible(window)) return TRUE;
    if (state->className && WindowClassName(window) != reinterpret_cast<const char16_t*>(state->className)) return TRUE;
    state->found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD processId, bool visibleOnly, const wchar_t* className) {
    EnumState state{processId, visibleOnly, className, {}};
    ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

}  // namespace

std::u16string WindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = ::GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

std::u16string WindowClassName(HWND window) {
    wchar_t name[256] = {};
    const int length = ::GetClassNameW(window, name, 256);
    return std::u16string(reinterpret_cast<const char16_t*>(name), static_cast<std::size_t>(std::max(length, 0)));
}

HWND FindChildOfClass(HWND parent, const wchar_t* className) {
    struct Search {
        const wchar_t* className;
        HWND found;
    } search{className, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (WindowClassName(child) != reinterpret_cast<const char16_t*>(s->className)) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> VisibleTopLevelWindows(DWORD processId) { return TopLevelWindows(processId, true, nullptr); }

DialogWatcher::DialogWatcher(DWORD processId)
    : processId_(processId ? processId : ::GetCurrentProcessId()), thread_([this] { Run(); }) {}

DialogWatcher::~DialogWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<SeenDialog> DialogWatcher::Seen() const {
    const std::lock_guard lock(mutex_);
    return seen_;
}

bool DialogWatcher::WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            const std::lock_guard lock(mutex_);
            if (seen_.size() >= count) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::lock_guard lock(mutex_);
    return seen_.size() >= count;
}

void DialogWatcher::Run() {
    while (!stop_) {
        for (HWND dialog : TopLevelWindows(processId_, true, L"#32770")) {
            {
                const std::lock_guard lock(mutex_);
                if (std::find(handled_.begin(), handled_.end(), dialog) != handled_.end()) continue;
                handled_.push_back(dialog);
            }
            SeenDialog seen;
            seen.caption = WindowText(dialog);
            if (HWND text = ::GetDlgItem(dialog, kMessageTextId)) seen.text = WindowText(text);
            Responder respond;
            {
                const std::lock_guard lock(mutex_);
                seen_.push_back(seen);
                respond = respond_;
            }
            if (respond) {
                respond(dialog, seen);
            } else {
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace tarnlink::testing
