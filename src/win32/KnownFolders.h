#pragma once
// The shell's known folders the program uses.
#include <optional>
#include <string>

namespace tarnlink::win32 {

// The user's local application data folder (FOLDERID_LocalAppData), without a
// trailing backslash, or none when the shell cannot name it. Creates nothing.
std::optional<std::u16string> LocalAppDataFolder();

}  // namespace tarnlink::win32
