#include "Sandbox.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <thread>

#include "support/DialogWatcher.h"
#include "win32/WideText.h"

namespace tarnlink::e2e {

namespace {

using namespace std::chrono_literals;
using win32::FromWide;
using win32::Wide;

std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

[[noreturn]] void Fail(const std::string& what, const std::u16string& subject) {
    throw std::runtime_error(what + " '" + Narrow(subject) + "' (error " + std::to_string(::GetLastError()) + ")");
}

// Removes a folder and everything in it; false when something stays behind.
bool RemoveTree(const std::u16string& folder) {
    WIN32_FIND_DATAW data{};
    const std::u16string mask = folder + u"*";
    win32::FindHandle find(::FindFirstFileW(Wide(mask), &data));
    bool complete = true;
    if (find) {
        do {
            const std::u16string name = FromWide(data.cFileName);
            if (name == u"." || name == u"..") continue;
            const std::u16string path = folder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                complete = RemoveTree(path + u"\\") && complete;
            } else {
                ::SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);
                complete = ::DeleteFileW(Wide(path)) && complete;
            }
        } while (::FindNextFileW(find.Get(), &data));
    }
    find.Reset();
    return ::RemoveDirectoryW(Wide(folder)) && complete;
}

// The environment of this process with some variables set or replaced, as the
// block CreateProcessW takes: "NAME=value\0" entries, one more "\0" at the end.
std::u16string EnvironmentBlock(const EnvironmentOverrides& overrides) {
    struct Deleter {
        void operator()(wchar_t* block) const { ::FreeEnvironmentStringsW(block); }
    };
    const std::unique_ptr<wchar_t, Deleter> current(::GetEnvironmentStringsW());
    std::u16string block;
    for (const wchar_t* entry = current.get(); entry && *entry; entry += std::wcslen(entry) + 1) {
        const std::u16string text = FromWide(entry);
        bool replaced = false;
        for (const auto& [name, value] : overrides) {
            replaced = replaced || (text.size() > name.size() && text[name.size()] == u'=' &&
                                    ::CompareStringOrdinal(Wide(text), static_cast<int>(name.size()), Wide(name),
                                                           static_cast<int>(name.size()), TRUE) == CSTR_EQUAL);
        }
        if (!replaced) block += text + u'\0';
    }
    for (const auto& [name, value] : overrides) block += name + u"=" + value + u'\0';
    block += u'\0';
    return block;
}

std::atomic<unsigned> folderCounter{0};

}  // namespace

std::u16string BuildOutputFolder() {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    const std::u16string path = FromWide(buffer.data(), length);
    return path.substr(0, path.find_last_of(u'\\') + 1);
}

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temp);
    // The long form, so it compares equal to what a child reports as its folder.
    wchar_t longForm[MAX_PATH + 1] = {};
    if (::GetLongPathNameW(temp, longForm, MAX_PATH + 1) == 0) std::wcscpy(longForm, temp);
    const std::u16string base = FromWide(longForm);
    for (;;) {
        const std::u16string candidate = base + u"tarnlink-e2e-" +
                                         FromWide(std::to_wstring(::GetCurrentProcessId())) + u"-" +
                                         FromWide(std::to_wstring(folderCounter++));
        if (::CreateDirectoryW(Wide(candidate), nullptr)) {
            path_ = candidate + u"\\";
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) Fail("cannot create the folder", candidate);
    }
}

TempFolder::~TempFolder() {
    // A child that has just ended may hold its image file open for a moment.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!RemoveTree(path_) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
}

std::u16string TempFolder::MakeSubfolder(const std::u16string& name) const {
    const std::u16string folder = path_ + name;
    if (!::CreateDirectoryW(Wide(folder), nullptr)) Fail("cannot create the folder", folder);
    return folder + u"\\";
}

void CopyBuiltFile(const std::u16string& fileName, const std::u16string& toFolder) {
    const std::u16string from = BuildOutputFolder() + fileName;
    if (!::CopyFileW(Wide(from), Wide(toFolder + fileName), TRUE)) Fail("cannot copy", from);
}

void WriteFileBytes(const std::u16string& path, std::span<const std::uint8_t> bytes) {
    win32::FileHandle file(
        ::CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) Fail("cannot create", path);
    DWORD written = 0;
    if (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        Fail("cannot write", path);
    }
}

bool PathExists(const std::u16string& path) { return ::GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES; }

std::optional<Recording> WaitForRecording(const std::u16string& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!PathExists(path)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
    // The recorder moves its finished file into place; for a moment after the
    // name appears, Wine's move may still hold it open.
    win32::FileHandle file;
    for (;;) {
        file.Reset(::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || ::GetLastError() != ERROR_SHARING_VIOLATION) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(10ms);
    }
    if (!file) Fail("cannot open", path);
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file.Get(), &size);
    std::u16string content(static_cast<std::size_t>(size.QuadPart) / 2, u'\0');
    DWORD read = 0;
    if (!::ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size() * 2), &read, nullptr) ||
        read != content.size() * 2) {
        Fail("cannot read", path);
    }
    const std::size_t separator = content.find(u'\0');
    if (separator == std::u16string::npos) Fail("no separator in", path);
    return Recording{content.substr(0, separator), content.substr(separator + 1)};
}

ProgramAndArguments SplitCommandLine(const std::u16string& commandLine) {
    std::size_t pos = 0;
    std::u16string program;
    if (!commandLine.empty() && commandLine[0] == u'"') {
        const std::size_t close = commandLine.find(u'"', 1);
        program = commandLine.substr(1, close - 1);
        pos = close == std::u16string::npos ? commandLine.size() : close + 1;
    } else {
        pos = std::min(commandLine.find(u' '), commandLine.size());
        program = commandLine.substr(0, pos);
    }
    if (pos < commandLine.size() && commandLine[pos] == u' ') ++pos;
    return ProgramAndArguments{program, commandLine.substr(pos)};
}

ChildProcess::ChildProcess(const std::u16string& program, const std::u16string& arguments,
                           const EnvironmentOverrides& environment, const std::u16string& currentFolder) {
    std::u16string commandLine = u"\"" + program + u"\" " + arguments;
    std::u16string block = EnvironmentBlock(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(Wide(program), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr, FALSE,
                          CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, block.data(),
                          currentFolder.empty() ? nullptr : Wide(currentFolder), &startup, &info)) {
        Fail("cannot start", program);
    }
    process_.Reset(info.hProcess);
    thread_.Reset(info.hThread);
    id_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
    if (::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.Get(), 99);
        ::WaitForSingleObject(process_.Get(), 5000);
    }
}

void ChildProcess::Resume() { ::ResumeThread(thread_.Get()); }

void ChildProcess::LookAtWindows() {
    for (HWND window : testing::VisibleTopLevelWindows(id_)) {
        SeenWindow seen{testing::WindowClassName(window), testing::WindowText(window)};
        // Gone while being looked at (a message box just answered): no class to tell.
        if (seen.className.empty() && !::IsWindow(window)) continue;
        if (std::find(seen_.begin(), seen_.end(), seen) == seen_.end()) seen_.push_back(seen);
    }
}

std::optional<DWORD> ChildProcess::WaitForExitWatchingWindows(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        LookAtWindows();
        if (::WaitForSingleObject(process_.Get(), 10) == WAIT_OBJECT_0) break;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

HWND ChildProcess::WaitForVisibleWindow(const std::u16string& className, const std::u16string& title,
                                        std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (HWND window : testing::VisibleTopLevelWindows(id_)) {
            if (testing::WindowClassName(window) == className && testing::WindowText(window) == title) return window;
        }
        if (::WaitForSingleObject(process_.Get(), 10) == WAIT_OBJECT_0) return nullptr;
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    }
}

}  // namespace tarnlink::e2e
