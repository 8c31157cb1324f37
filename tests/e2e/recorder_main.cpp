// The program the end-to-end tests let Tarnlink launch. It writes what it was
// started with, its whole command line and its current folder, to the file
// named by TARNLINK_RECORDER_OUT and ends. It has no window, so it never shows up
// among the windows the tests watch for.
//
// File layout: UTF-16LE, the command line, one U+0000, the current folder.
// The bytes go to "<name>.part" first and are then renamed, so a reader that
// sees the file sees all of it.
#include <windows.h>

#include <string>
#include <vector>

#include "win32/Handles.h"

namespace {

std::wstring EnvironmentValue(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length);
    return value;
}

std::wstring CurrentFolder() {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
    folder.resize(length);
    return folder;
}

bool WriteAll(const std::wstring& path, const std::wstring& content) {
    tarnlink::win32::FileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    const auto bytes = static_cast<DWORD>(content.size() * sizeof(wchar_t));
    DWORD written = 0;
    return ::WriteFile(file.Get(), content.data(), bytes, &written, nullptr) && written == bytes;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring out = EnvironmentValue(L"TARNLINK_RECORDER_OUT");
    if (out.empty()) return 2;
    std::wstring content = ::GetCommandLineW();
    content += L'\0';
    content += CurrentFolder();
    const std::wstring part = out + L".part";
    if (!WriteAll(part, content)) return 3;
    return ::MoveFileExW(part.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
