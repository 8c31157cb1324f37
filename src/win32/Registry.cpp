#include "win32/Registry.h"

#include "core/errors/Errors.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

REGSAM RightsFor(RegistryAccess access) {
    REGSAM rights = 0;
    if (static_cast<unsigned>(access) & static_cast<unsigned>(RegistryAccess::Read)) rights |= KEY_QUERY_VALUE;
    if (static_cast<unsigned>(access) & static_cast<unsigned>(RegistryAccess::Write)) rights |= KEY_SET_VALUE;
    return rights;
}

}  // namespace

bool Registry::OpenKey(std::u16string_view path, bool canCreate, RegistryAccess access) {
    key_.Reset();
    access_ = access;
    if (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    const std::u16string subKey(path);
    // Creating a missing key needs no right on the new key itself: the rights
    // asked for are those of the handle the call answers.
    const LSTATUS status =
        canCreate ? ::RegCreateKeyExW(root_, Wide(subKey), 0, nullptr, REG_OPTION_NON_VOLATILE, RightsFor(access),
                                      nullptr, key_.Receive(), nullptr)
                  : ::RegOpenKeyExW(root_, Wide(subKey), 0, RightsFor(access), key_.Receive());
    if (status != ERROR_SUCCESS) key_.Release();  // the call may leave garbage in the out value
    return static_cast<bool>(key_);
}

std::int32_t Registry::ReadInteger(std::u16string_view name) {
    const std::u16string valueName(name);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (!key_ ||
        ::RegQueryValueExW(key_.Get(), Wide(valueName), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        throw ERegistryException(RegistryReadErrorMessage(name));
    }
    return static_cast<std::int32_t>(value);
}

void Registry::WriteInteger(std::u16string_view name, std::int32_t value) {
    const std::u16string valueName(name);
    const DWORD data = static_cast<DWORD>(value);
    if (!key_ || ::RegSetValueExW(key_.Get(), Wide(valueName), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                  sizeof(data)) != ERROR_SUCCESS) {
        throw ERegistryException(RegistryWriteErrorMessage(name));
    }
}

}  // namespace tarnlink::win32
