#include "core/settings/JumpListSize.h"

#include "core/controls/SpinEditRules.h"
#include "core/errors/Errors.h"
#include "core/text/Text.h"

namespace tarnlink {
namespace {

// The accessor's key is closed however the step ends.
class OpenedKey {
public:
    OpenedKey(IRegistry& registry, std::u16string_view sidText, RegistryAccess access) : registry_(registry) {
        // Whether it opened is not looked at: reading or writing a key that is
        // not open raises the registry's own error.
        registry_.OpenKey(JumpListSettingsKeyPath(sidText), true, access);
    }
    ~OpenedKey() { registry_.CloseKey(); }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

private:
    IRegistry& registry_;
};

}  // namespace

std::u16string RegistryReadErrorMessage(std::u16string_view valueName) {
    return u"Failed to get data for '" + std::u16string(valueName) + u"'";
}

std::u16string RegistryWriteErrorMessage(std::u16string_view valueName) {
    return u"Failed to set data for '" + std::u16string(valueName) + u"'";
}

std::u16string NotAnIntegerMessage(std::u16string_view text) {
    std::u16string message = u"'";
    message += text;
    message += u"' is not a valid integer value";
    return message;
}

std::u16string JumpListSettingsKeyPath(std::u16string_view sidText) {
    return std::u16string(sidText) + std::u16string(kExplorerAdvancedKeySuffix);
}

std::u16string ReadMaxJumplistItems(IRegistry& registry, std::u16string_view sidText) {
    // Writing too: the fallback writes the default into the same key.
    OpenedKey key(registry, sidText, RegistryAccess::ReadWrite);
    try {
        return ToDecimal(registry.ReadInteger(kJumpListItemsValueName));
    } catch (...) {
        // Any failure: the default, then what the registry now holds.
    }
    registry.WriteInteger(kJumpListItemsValueName, kDefaultJumpListItems);
    return ToDecimal(registry.ReadInteger(kJumpListItemsValueName));
}

void SaveMaxJumplistItems(IRegistry& registry, std::u16string_view sidText, std::u16string_view fieldText) {
    OpenedKey key(registry, sidText, RegistryAccess::Write);
    const std::optional<int> value = ParseWholeNumber(fieldText);
    if (!value) throw EConvertError(NotAnIntegerMessage(fieldText));
    registry.WriteInteger(kJumpListItemsValueName, *value);
    registry.WriteInteger(kJumpListItemsMaximumValueName, *value);
}

}  // namespace tarnlink
