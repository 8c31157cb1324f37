#pragma once
// The registry accessor of the size setting on the Win32 registry: one root,
// at most one open key, integer values of the registry's 32-bit type only.
#include <windows.h>

#include "core/settings/JumpListSize.h"
#include "win32/Handles.h"

namespace tarnlink::win32 {

class Registry final : public IRegistry {
public:
    explicit Registry(HKEY root) : root_(root) {}

    // A leading backslash names the key from the root, as every path here does.
    // Read asks for KEY_QUERY_VALUE, Write for KEY_SET_VALUE.
    bool OpenKey(std::u16string_view path, bool canCreate, RegistryAccess access) override;
    std::int32_t ReadInteger(std::u16string_view name) override;
    void WriteInteger(std::u16string_view name, std::int32_t value) override;
    void CloseKey() override { key_.Reset(); }

private:
    HKEY root_;
    RegistryKey key_;
    RegistryAccess access_ = RegistryAccess::Read;
};

}  // namespace tarnlink::win32
