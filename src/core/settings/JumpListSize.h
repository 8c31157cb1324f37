#pragma once
// The shell's per-user jump-list size, "Start_JumpListItems", read at window
// start-up and written by the save button. It lives in the user's own hive
// under HKEY_USERS, reached through the user's SID text.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnlink {

inline constexpr std::u16string_view kExplorerAdvancedKeySuffix =
    u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
inline constexpr std::u16string_view kJumpListItemsValueName = u"Start_JumpListItems";
// Where Windows 10 and 11 keep the same number (the setting of Windows 7 is no
// longer shown there); written beside it, harmless where a system ignores it.
inline constexpr std::u16string_view kJumpListItemsMaximumValueName = u"JumpListItems_Maximum";
inline constexpr std::int32_t kDefaultJumpListItems = 10;

// What a key is opened for: each caller asks only for the rights its reads
// and writes need, never for full access.
enum class RegistryAccess : std::uint8_t { Read = 1, Write = 2, ReadWrite = 3 };

// One registry accessor with its root at HKEY_USERS, holding at most one open
// key. The Win32 side implements it on the registry API; tests fake it.
class IRegistry {
public:
    virtual ~IRegistry() = default;
    // Opens the key at `path` below the root for `access`, creating it when
    // missing and `canCreate` is set; closes any key open before. False when it
    // cannot.
    virtual bool OpenKey(std::u16string_view path, bool canCreate, RegistryAccess access) = 0;
    // Raises ERegistryException when no key is open (or it was not opened for
    // reading), or the value is missing or not a 32-bit integer
    // (RegistryReadErrorMessage).
    virtual std::int32_t ReadInteger(std::u16string_view name) = 0;
    // Raises ERegistryException when no key is open (or it was not opened for
    // writing) or the write fails (RegistryWriteErrorMessage).
    virtual void WriteInteger(std::u16string_view name, std::int32_t value) = 0;
    virtual void CloseKey() = 0;
};

std::u16string RegistryReadErrorMessage(std::u16string_view valueName);   // "Failed to get data for '...'"
std::u16string RegistryWriteErrorMessage(std::u16string_view valueName);  // "Failed to set data for '...'"
std::u16string NotAnIntegerMessage(std::u16string_view text);             // "'...' is not a valid integer value"

// The SID text (empty when the user's SID could not be had) followed by the
// key of the shell's advanced settings.
std::u16string JumpListSettingsKeyPath(std::u16string_view sidText);

// The text for the size field. Opens (creating) the key for reading and
// writing and reads the value;
// when anything fails, writes 10 into the key then open and reads it back.
// Only a failure of that fallback raises (the registry's error). A stored
// number is given unchanged, even outside 1 to 60.
std::u16string ReadMaxJumplistItems(IRegistry& registry, std::u16string_view sidText);

// The save button: opens (creating) the key for writing, converts the field's
// text and writes it to "Start_JumpListItems", then the same number to
// "JumpListItems_Maximum". A text that is not a whole number raises
// EConvertError and writes nothing; a failed write raises the registry's error.
// When it returns, the value is saved and the window disables the button.
void SaveMaxJumplistItems(IRegistry& registry, std::u16string_view sidText, std::u16string_view fieldText);

}  // namespace tarnlink
