#pragma once
// Whole-file access and the few file-system questions the program asks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnlink::win32 {

// The folder of the running executable, with its trailing backslash.
std::u16string ExecutableFolder();
std::u16string ExecutablePath();

bool FileExists(const std::u16string& path);    // a file, not a folder
bool FolderExists(const std::u16string& path);  // a folder, not a file

// The whole content, or nothing when the file cannot be opened or read. The
// file is shared for reading, writing and deleting while it is read.
std::optional<std::vector<std::uint8_t>> TryReadWholeFile(const std::u16string& path);

// Writes the file whole: the bytes go to a temporary file in the same folder
// ("<path>.tmp", cleared first when a hidden or read-only one was left over),
// flushed to the disk, which then replaces `path`; a replace refused because
// someone holds `path` open is tried again for about half a second. On any
// failure the old file stays and EFCreateError or EWriteError is raised.
void WriteWholeFile(const std::u16string& path, std::span<const std::uint8_t> bytes);

// Writes a file under a name no other file has yet (an icon file under a new
// random name): created directly, not flushed one by one, since nothing refers
// to it until a later WriteWholeFile (the index) does. A failed or short write
// removes it and raises as WriteWholeFile does.
void WriteNewFile(const std::u16string& path, std::span<const std::uint8_t> bytes);

// Deletes every file (not folder) in `folder` (trailing backslash) matching
// `mask`, whatever its attributes; a file that resists is made normal and tried
// once more, and then left alone.
void DeleteFiles(const std::u16string& folder, const std::u16string& mask);

// Copies a damaged file to a new file beside it whose name says so
// ("settings.dat.damaged-1", "-2", ...), never replacing an earlier copy.
// Answers the copy's path; raises EFCreateError "Cannot copy file ..." with
// the system's reason when no copy could be made.
std::u16string CopyAside(const std::u16string& path);

// Deletes the file of exactly this path (its attributes made normal when the
// first try is refused); a file that still resists is left alone.
void DeleteFileForced(const std::u16string& path);

// Whether `path` is a reparse point (a junction, a symbolic link): it leads
// somewhere else, which the program must not take for its own folder.
bool IsReparsePoint(const std::u16string& path);

// The names (without folder) of the files in `folder` matching `mask`.
std::vector<std::u16string> FileNamesIn(const std::u16string& folder, const std::u16string& mask);

// Whether a file can be created and deleted in `folder` (trailing backslash):
// a probe file that the system deletes when it is closed.
bool CanWriteIn(const std::u16string& folder);

// Creates the folder when it does not exist yet (its parent must); raises
// EFCreateError "Cannot create folder ..." with the system's reason when that
// fails.
void EnsureFolder(const std::u16string& path);

// Copies a file over any file of that name; raises EFCreateError "Cannot copy
// file ..." with the system's reason when that fails.
void CopyWholeFile(const std::u16string& from, const std::u16string& to);

// Copies a file to a name no file has yet: false, and nothing written, when a
// file of that name exists; EFCreateError "Cannot copy file ..." with the
// system's reason for any other failure.
bool CopyToNewFile(const std::u16string& from, const std::u16string& to);

// The full path of `path` (GetFullPathNameW: relative to the current folder,
// "." and ".." resolved); the path as given when the system cannot make one.
std::u16string FullPathName(const std::u16string& path);

// The system's text for a Win32 error code, without the trailing line break.
std::u16string SystemErrorMessage(unsigned long code);

}  // namespace tarnlink::win32
