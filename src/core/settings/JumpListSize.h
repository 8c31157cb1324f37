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
inline constexpr std::int32_t kDefaultJumpListItems = 10;

// One registry accessor with its root at HKEY_USERS, holding at most one open
// key. The Win32 side implements it on the registry API; tests fake it.
class IRegistry {
public:
    virtual ~IRegistry() = default;
    // Opens the key at `path` below the root, creating it when missing and
    // `canCreate` is set; closes any key open before. False when it cannot.
    virtual bool OpenKey(std::u16string_view path, bool canCreate) = 0;
    // Raises ERegistryException when no key is open, or the value is missing or
    // not a 32-bit integer (RegistryReadErrorMessage).
    virtual std::int32_t ReadInteger(std::u16string_view name) = 0;
    // Raises ERegistryException when no key is open or the write fails
    // (RegistryWriteErrorMessage).
    virtual void WriteInteger(std::u16string_view name, std::int32_t value) = 0;
    virtual void CloseKey() = 0;
};

std::u16string RegistryReadErrorMessage(std::u16string_view valueName);   // "Failed to get data for '...'"
std::u16string RegistryWriteErrorMessage(std::u16string_view valueName);  // "Failed to set data for '...'"
std::u16string NotAnIntegerMessage(std::u16string_view text);             // "'...' is not a valid integer value"

// The SID text (empty when the user's SID could not be had) followed by the
// key of the shell's advanced settings.
std::u16string JumpListSettingsKeyPath(std::u16string_view sidText);

// The text for the size field. Opens (creating) the key and reads the value;
// when anything fails, writes 10 into the key then open and reads it back.
// Only a failure of that fallback raises (the registry's error). A stored
// number is given unchanged, even outside 1 to 60.
std::u16string ReadMaxJumplistItems(IRegistry& registry, std::u16string_view sidText);

// The save button: opens (creating) the key, converts the field's text and
// writes it. A text that is not a whole number raises EConvertError and writes
// nothing; a failed write raises the registry's error. When it returns, the
// value is saved and the window disables the button.
void SaveMaxJumplistItems(IRegistry& registry, std::u16string_view sidText, std::u16string_view fieldText);

}  // namespace tarnlink
