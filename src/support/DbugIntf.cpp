#include "support/DbugIntf.h"

#include <string>
#include <vector>

#include "core/debugwire/DebugWireRecord.h"
#include "core/text/Text.h"
#include "win32/Application.h"
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink {

namespace {

constexpr wchar_t kViewerWindowClass[] = L"TfmDebug";
constexpr wchar_t kViewerKey[] = L"Software\\GExperts";
constexpr DWORD kViewerIdleWaitMs = 3000;

HWND FindViewerWindow() { return ::FindWindowW(kViewerWindowClass, nullptr); }

// "FilePath" of the subkey "Debug" under HKCU\Software\GExperts. The main key is
// created when missing (the viewer's tool set expects it); the subkey is not.
// Anything unreadable, or not a string, reads as empty.
std::u16string ReadViewerPath() {
    win32::RegistryKey key;
    // Only read through the key: querying its subkey's value is all it needs.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kViewerKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE,
                          nullptr, key.Receive(), nullptr) != ERROR_SUCCESS) {
        return {};
    }
    DWORD size = 0;
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (::RegGetValueW(key.Get(), L"Debug", L"FilePath", flags, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size < sizeof(wchar_t)) {
        return {};
    }
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (::RegGetValueW(key.Get(), L"Debug", L"FilePath", flags, nullptr, buffer.data(), &size) != ERROR_SUCCESS) {
        return {};
    }
    return win32::FromWide(buffer.data());
}

DebugChannel& SharedChannel() {
    static DebugChannel channel;
    return channel;
}

}  // namespace

HWND DebugChannel::LaunchViewer() {
    // Started at most once a run; a viewer that showed no window counts as failed.
    if (startFailed_ || started_) return nullptr;

    // Only the viewer the registry names, by its absolute path: a program of
    // the viewer's name beside the executable (a download folder) is never
    // started, nor a relative name the system would look for.
    const std::u16string path = ReadViewerPath();
    if (!IsFullPath(path) || !win32::FileExists(path)) {
        startFailed_ = true;
        return nullptr;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process{};
    started_ = true;
    if (!::CreateProcessW(win32::Wide(path), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        startFailed_ = true;
        return nullptr;
    }
    const win32::KernelHandle processHandle(process.hProcess);
    const win32::KernelHandle threadHandle(process.hThread);
    ::WaitForInputIdle(processHandle.Get(), kViewerIdleWaitMs);
    const HWND viewer = FindViewerWindow();
    // Not started again for every later line, each after another wait.
    if (!viewer) startFailed_ = true;
    return viewer;
}

void DebugChannel::WriteMessage(std::u16string_view line, std::uint8_t kind) {
    if (viewerUnresponsive_) return;
    HWND viewer = FindViewerWindow();
    if (!viewer) viewer = LaunchViewer();
    if (!viewer) return;

    std::vector<std::uint8_t> record = EncodeDebugRecord(line, kind);
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(record.size());
    data.lpData = record.data();
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(viewer, WM_COPYDATA, reinterpret_cast<WPARAM>(win32::ApplicationWindow()),
                               reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kSendTimeoutMs, &answer) &&
        ::GetLastError() == ERROR_TIMEOUT) {
        viewerUnresponsive_ = true;
    }
}

void WriteDebugLine(std::u16string_view line) { WriteDebugMessage(line, kDebugKindInfo); }

void WriteDebugMessage(std::u16string_view line, std::uint8_t kind) { SharedChannel().WriteMessage(line, kind); }

HWND LaunchDebugViewer() { return SharedChannel().LaunchViewer(); }

}  // namespace tarnlink
