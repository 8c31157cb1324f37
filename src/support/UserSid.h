#pragma once
// The SID text of the user the process runs as ("S-1-5-21-..."), which names
// that user's hive under HKEY_USERS.
#include <windows.h>

#include <cstdint>
#include <string>

namespace tarnlink {

// Converts a SID into `buffer` (a NUL-terminated text); `bufferBytes` is the
// buffer's size in bytes. A buffer that is too small gets the size needed in
// `bufferBytes`, the thread's last error ERROR_INSUFFICIENT_BUFFER, and false.
bool SidToText(PSID sid, wchar_t* buffer, DWORD& bufferBytes);
// The user SID of an access token, converted as above.
bool TokenUserSidText(HANDLE token, wchar_t* buffer, DWORD& bufferBytes);
// The thread's token (or the process's when the thread has none); empty when
// anything fails.
std::u16string CurrentUserSidText();

}  // namespace tarnlink
