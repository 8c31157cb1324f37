#include "win32/Files.h"

#include <windows.h>

#include <algorithm>

#include "core/errors/Errors.h"
#include "core/text/Text.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

std::u16string ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return FromWide(buffer.data(), length);
        buffer.resize(buffer.size() * 2);  // truncated: the path is longer than the buffer
    }
}

std::u16string ExecutableFolder() { return std::u16string(FolderPart(ExecutablePath())); }

bool FileExists(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::vector<std::uint8_t>> TryReadWholeFile(const std::u16string& path) {
    // Sharing delete too, so that a replace (ours in another process, or a sync
    // client's) is not refused while we read.
    FileHandle file(::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    // The program's files are small; anything near 2 GiB is not one of them.
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
            return std::nullopt;
        }
        if (read == 0) break;  // the file shrank while we read it
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

std::u16string FullPathName(const std::u16string& path) {
    if (path.empty()) return path;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(Wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return path;
        if (length < buffer.size()) return FromWide(buffer.data(), length);
        buffer.resize(length);  // too small: length is the size needed
    }
}

std::u16string SystemErrorMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text = length ? FromWide(buffer, length) : std::u16string();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    return text;
}

namespace {

// Creates `path` and writes all bytes; on failure removes it and raises.
void WriteAll(const std::u16string& path, const std::u16string& shownPath, std::span<const std::uint8_t> bytes,
              DWORD disposition, bool flush) {
    FileHandle file(
        ::CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw EFCreateError(u"Cannot create file \"" + shownPath + u"\". " + SystemErrorMessage(::GetLastError()));
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        ok = ::WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) && written != 0;
        done += written;
    }
    if (ok && flush) ok = ::FlushFileBuffers(file.Get()) != FALSE;
    if (!ok) {
        file.Reset();
        ::DeleteFileW(Wide(path));
        throw EWriteError(u"Stream write error");
    }
}

// Replaces `path` by `temporary`. Virus scanners, the indexer, sync clients and
// a second Tarnlink open files for a moment without sharing delete; the
// replace is then refused with a sharing violation or access denied, so it is
// tried again for about half a second. Answers the last error, or 0.
DWORD ReplaceFile(const std::u16string& temporary, const std::u16string& path) {
    constexpr DWORD kRetryMs = 500;
    constexpr DWORD kPauseMs = 25;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        // A read-only or hidden old file must not block the replacement.
        ::SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);
        if (::MoveFileExW(Wide(temporary), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
        const DWORD error = ::GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || ::GetTickCount64() - start >= kRetryMs) return error;
        ::Sleep(kPauseMs);
    }
}

}  // namespace

void WriteWholeFile(const std::u16string& path, std::span<const std::uint8_t> bytes) {
    const std::u16string temporary = path + u".tmp";
    // A hidden or read-only temporary file left by an earlier run would refuse
    // to be overwritten.
    ::SetFileAttributesW(Wide(temporary), FILE_ATTRIBUTE_NORMAL);
    WriteAll(temporary, path, bytes, CREATE_ALWAYS, true);
    if (const DWORD error = ReplaceFile(temporary, path)) {
        ::DeleteFileW(Wide(temporary));
        throw EFCreateError(u"Cannot create file \"" + path + u"\". " + SystemErrorMessage(error));
    }
}

void WriteNewFile(const std::u16string& path, std::span<const std::uint8_t> bytes) {
    WriteAll(path, path, bytes, CREATE_NEW, false);
}

bool CanWriteIn(const std::u16string& folder) {
    // A name of this process's own; deleted by the system when the handle
    // closes, even if the process ends first. Opening for DELETE proves both
    // halves: a folder that allows creating but not deleting refuses it.
    const std::u16string probe = folder + u"~tarnlink-probe-" + ToDecimal(::GetCurrentProcessId()) + u".tmp";
    const FileHandle file(::CreateFileW(Wide(probe), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                        nullptr));
    return static_cast<bool>(file);
}

void EnsureFolder(const std::u16string& path) {
    if (FolderExists(path) || ::CreateDirectoryW(Wide(path), nullptr)) return;
    const DWORD error = ::GetLastError();
    if (FolderExists(path)) return;  // made by someone else meanwhile
    std::u16string shown = path;
    if (!shown.empty() && shown.back() == u'\\') shown.pop_back();
    throw EFCreateError(u"Cannot create folder \"" + shown + u"\". " + SystemErrorMessage(error));
}

void CopyWholeFile(const std::u16string& from, const std::u16string& to) {
    if (::CopyFileW(Wide(from), Wide(to), FALSE)) return;
    const DWORD error = ::GetLastError();
    throw EFCreateError(u"Cannot copy file \"" + from + u"\" to \"" + to + u"\". " + SystemErrorMessage(error));
}

bool CopyToNewFile(const std::u16string& from, const std::u16string& to) {
    if (::CopyFileW(Wide(from), Wide(to), TRUE)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw EFCreateError(u"Cannot copy file \"" + from + u"\" to \"" + to + u"\". " + SystemErrorMessage(error));
}

std::u16string CopyAside(const std::u16string& path) {
    DWORD error = ERROR_FILE_EXISTS;
    std::u16string copy;
    for (int number = 1; number < 10000; ++number) {
        copy = path + u".damaged-" + ToDecimal(number);
        if (::CopyFileW(Wide(path), Wide(copy), TRUE)) return copy;
        // Taken already: try the next number; any other failure ends it.
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    throw EFCreateError(u"Cannot copy file \"" + path + u"\" to \"" + copy + u"\". " + SystemErrorMessage(error));
}

void DeleteFileForced(const std::u16string& path) {
    if (::DeleteFileW(Wide(path))) return;
    ::SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(Wide(path));
}

bool IsReparsePoint(const std::u16string& path) {
    // The attributes of the name itself: GetFileAttributes does not follow it.
    const DWORD attributes = ::GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::vector<std::u16string> FileNamesIn(const std::u16string& folder, const std::u16string& mask) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    FindHandle search(::FindFirstFileW(Wide(folder + mask), &found));
    if (!search) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(FromWide(found.cFileName));
    } while (::FindNextFileW(search.Get(), &found));
    return names;
}

void DeleteFiles(const std::u16string& folder, const std::u16string& mask) {
    WIN32_FIND_DATAW found{};
    FindHandle search(::FindFirstFileW(Wide(folder + mask), &found));
    if (!search) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::u16string path = folder + FromWide(found.cFileName);
        if (!::DeleteFileW(Wide(path))) {
            ::SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(Wide(path));
        }
    } while (::FindNextFileW(search.Get(), &found));
}

}  // namespace tarnlink::win32
