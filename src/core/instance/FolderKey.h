#pragma once
// The names of the kernel objects that one storage folder's Tarnlink
// processes share: the folder's lock and the record of its open window. Two
// spellings of one folder (letter case, a trailing separator, the "\\?\" form
// a final path comes in) give the same names; two folders give different ones.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnlink {

// The folder as a key: "\\?\" and "\\?\UNC\" forms made plain, forward
// slashes made backslashes, trailing separators dropped and ASCII letters in
// upper case. The caller brings the folder's full, final path, already upper-
// cased by the system's rules for the letters beyond ASCII.
std::u16string FolderKey(std::u16string_view finalPath);

// FNV-1a (64 bits) over the key's UTF-16LE bytes.
std::uint64_t FolderKeyHash(std::u16string_view key);

// "Local\Tarnlink-<16 hex digits>": a mutex held by whoever reads and writes
// the folder's files (an open window, for its whole life).
std::u16string FolderLockName(std::u16string_view key);
// "Local\Tarnlink-<16 hex digits>-window": the open window's record.
std::u16string WindowRecordName(std::u16string_view key);

}  // namespace tarnlink
