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

    bool OpenKey(std::u16string_view path, bool canCreate) override {
        log.push_back("open " + ToUtf8(path));
        open_.reset();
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
        if (!open_) throw ERegistryException(RegistryReadErrorMessage(name));
        auto& values = keys[*open_];
        auto found = values.find(std::u16string(name));
        if (found == values.end() || !std::holds_alternative<std::int32_t>(found->second)) {
            throw ERegistryException(RegistryReadErrorMessage(name));
        }
        return std::get<std::int32_t>(found->second);
    }
    void WriteInteger(std::u16string_view name, std::int32_t value) override {
        log.push_back("write " + std::to_string(value));
        if (!open_) throw ERegistryException(RegistryWriteErrorMessage(name));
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
    std::optional<std::u16string> open_;
};

}  // namespace tarnlink::testing
