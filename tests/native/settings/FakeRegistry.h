#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/errors/Errors.h"
#include "core/settings/JumpListSize.h"
#include "core/text/Text.h"

namespace tarnlink::testing {

// A registry below HKEY_USERS: keys directly below the root (an empty SID
// text) can be neither opened nor created, as on Windows.
class FakeRegistry : public IRegistry {
public:
    using Value = std::variant<std::int32_t, std::u16string>;

    bool OpenKey(std::u16string_view path, bool canCreate, RegistryAccess access) override {
        log.push_back("open " + ToUtf8(path) + AccessText(access));
        open_.reset();
        access_ = access;
        if (refuseAll || path.starts_with(u"\\")) return false;
        if (!keys.count(std::u16string(path))) {
            if (!canCreate) return false;
            keys[std::u16string(path)];
        }
        open_ = std::u16string(path);
        return true;
    }
    std::int32_t ReadInteger(std::u16string_view name) override {
        log.push_back("read");
        if (!open_ || !Allows(RegistryAccess::Read)) throw ERegistryException(RegistryReadErrorMessage(name));
        auto& values = keys[*open_];
        auto found = values.find(std::u16string(name));
        if (found == values.end() || !std::holds_alternative<std::int32_t>(found->second)) {
            throw ERegistryException(RegistryReadErrorMessage(name));
        }
        return std::get<std::int32_t>(found->second);
    }
    void WriteInteger(std::u16string_view name, std::int32_t value) override {
        log.push_back("write " + std::string(ToUtf8(name)) + " " + std::to_string(value));
        if (!open_ || !Allows(RegistryAccess::Write)) throw ERegistryException(RegistryWriteErrorMessage(name));
        keys[*open_][std::u16string(name)] = value;
    }
    void CloseKey() override {
        log.push_back("close");
        open_.reset();
    }

    std::map<std::u16string, std::map<std::u16string, Value>> keys;
    std::vector<std::string> log;
    bool refuseAll = false;  // no key can be opened or created

private:
    static std::string AccessText(RegistryAccess access) {
        switch (access) {
            case RegistryAccess::Read: return " (read)";
            case RegistryAccess::Write: return " (write)";
            case RegistryAccess::ReadWrite: return " (read, write)";
        }
        return " (?)";
    }
    // A key opened without a right refuses what needs it, as Windows does.
    bool Allows(RegistryAccess needed) const {
        return (static_cast<unsigned>(access_) & static_cast<unsigned>(needed)) != 0;
    }

    std::optional<std::u16string> open_;
    RegistryAccess access_ = RegistryAccess::Read;
};

}  // namespace tarnlink::testing
