#include "support/ImmutableFolder.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace tarnlink::testing {

namespace {

using namespace std::chrono_literals;

// Wine's own export: the Unix path of a Windows path, from the process heap.
std::string UnixPath(const std::u16string& folder) {
    using Function = char*(CDECL*)(const wchar_t*);
    const auto function = reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!function) return {};
    std::wstring wide(folder.begin(), folder.end());
    char* path = function(wide.c_str());
    if (!path) return {};
    std::string unixPath = path;
    ::HeapFree(::GetProcessHeap(), 0, path);
    return unixPath;
}

// Wine starts a Unix program named by its Unix path; it answers no exit code
// worth reading, so callers look at the effect instead.
bool RunChattr(const char* flag, const std::string& unixPath) {
    std::string command = std::string("/usr/bin/chattr ") + flag + " \"" + unixPath + "\"";
    std::wstring wide(command.begin(), command.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &process)) {
        return false;
    }
    ::WaitForSingleObject(process.hProcess, 10000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

std::wstring ProbePath(const std::u16string& folder) {
    return std::wstring(folder.begin(), folder.end()) + L"\\~immutable-probe.tmp";
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Whether a file can be made in the folder, tried until `wanted` or a timeout.
// (The chattr process is not waited for: its handle says nothing of its end.)
bool WaitUntilWritable(const std::u16string& folder, bool wanted) {
    const std::wstring probe = ProbePath(folder);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        bool writable = file != INVALID_HANDLE_VALUE;
        if (writable) {
            ::CloseHandle(file);
            // Made just before the folder turned unwritable, it could not go on close.
            writable = !Exists(probe);
        }
        if (writable == wanted || std::chrono::steady_clock::now() >= deadline) return writable;
        std::this_thread::sleep_for(20ms);
    }
}

// A probe caught in the folder as it turned unwritable would be seen by the
// test: the attribute comes off until the probe is deleted, then on again.
bool RemoveCaughtProbe(const std::string& unixPath, const std::u16string& folder) {
    const std::wstring probe = ProbePath(folder);
    for (int attempt = 0; attempt < 3 && Exists(probe); ++attempt) {
        RunChattr("-i", unixPath);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!::DeleteFileW(probe.c_str()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        RunChattr("+i", unixPath);
        if (WaitUntilWritable(folder, false)) return false;
    }
    return !Exists(probe);
}

}  // namespace

ImmutableFolder::ImmutableFolder(std::u16string folder) : folder_(std::move(folder)) {
    while (!folder_.empty() && folder_.back() == u'\\') folder_.pop_back();
    unixPath_ = UnixPath(folder_);
    if (unixPath_.empty()) {
        problem_ = "not running under Wine (no wine_get_unix_file_name)";
        return;
    }
    if (::GetFileAttributesA("Z:\\usr\\bin\\chattr") == INVALID_FILE_ATTRIBUTES) {
        problem_ = "/usr/bin/chattr is not installed";
        return;
    }
    // Tried twice: starting a Unix program from Wine has failed once in a while.
    bool started = false;
    bool writable = true;
    for (int attempt = 0; attempt < 2 && writable; ++attempt) {
        if (!RunChattr("+i", unixPath_)) continue;
        started = true;
        writable = WaitUntilWritable(folder_, false);
    }
    if (!started) {
        problem_ = "/usr/bin/chattr could not be started";
        return;
    }
    if (writable) {
        // Not root, or a file system without the attribute: nothing changed.
        RunChattr("-i", unixPath_);
        problem_ = "chattr +i had no effect on " + unixPath_ + " (it needs root and a file system such as ext4)";
        return;
    }
    if (!RemoveCaughtProbe(unixPath_, folder_)) {
        RunChattr("-i", unixPath_);
        WaitUntilWritable(folder_, true);
        ::DeleteFileW(ProbePath(folder_).c_str());
        problem_ = "a probe file stayed in " + unixPath_;
        return;
    }
    active_ = true;
}

ImmutableFolder::~ImmutableFolder() {
    if (!active_) return;
    RunChattr("-i", unixPath_);
    WaitUntilWritable(folder_, true);
}

}  // namespace tarnlink::testing
