#include "core/settings/JumpListSize.h"

#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "core/errors/Errors.h"
#include "core/text/Text.h"

namespace tarnlink {
namespace {

constexpr char16_t kKey[] = u"S-1-5-21-7-8-9-1001\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

// A registry below HKEY_USERS: keys directly below the root (an empty SID
// text) can be neither opened nor created, as on Windows.
class FakeRegistry : public IRegistry {
public:
    using Value = std::variant<std::int32_t, std::u16string>;

    bool OpenKey(std::u16string_view path, bool canCreate) override {
        log.push_back("open " + ToUtf8(path));
        open_.reset();
        if (path.starts_with(u"\\")) return false;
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

private:
    std::optional<std::u16string> open_;
};

const std::string kOpen = "open " + ToUtf8(kKey);

TEST(JumpListSize, KeyPathFollowsTheSidText) {
    EXPECT_EQ(JumpListSettingsKeyPath(u"S-1-5-21-7-8-9-1001"), kKey);
    EXPECT_EQ(JumpListSettingsKeyPath(u""), u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");
}

TEST(JumpListSize, ReadsTheStoredNumberUnchanged) {
    FakeRegistry registry;
    registry.keys[kKey][u"Start_JumpListItems"] = 100;
    EXPECT_EQ(ReadMaxJumplistItems(registry, u"S-1-5-21-7-8-9-1001"), u"100");
    EXPECT_EQ(registry.log, (std::vector<std::string>{kOpen, "read", "close"}));
}

TEST(JumpListSize, FallsBackToTenWhenTheValueIsMissingOrNotAnInteger) {
    for (bool asText : {false, true}) {
        FakeRegistry registry;
        if (asText) registry.keys[kKey][u"Start_JumpListItems"] = std::u16string(u"12");
        EXPECT_EQ(ReadMaxJumplistItems(registry, u"S-1-5-21-7-8-9-1001"), u"10") << asText;
        EXPECT_EQ(registry.keys[kKey][u"Start_JumpListItems"], FakeRegistry::Value(10)) << asText;
        EXPECT_EQ(registry.log, (std::vector<std::string>{kOpen, "read", "write 10", "read", "close"})) << asText;
    }
}

TEST(JumpListSize, AFailingFallbackRaisesTheRegistryError) {
    FakeRegistry registry;  // an empty SID text: the key cannot be opened
    try {
        ReadMaxJumplistItems(registry, u"");
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), u"Failed to set data for 'Start_JumpListItems'");
    }
    EXPECT_EQ(registry.log.back(), "close");
}

TEST(JumpListSize, SavesWholeNumbersAndRefusesOtherText) {
    struct Case {
        const char* text;
        const char* error;  // nullptr: saved
        std::int32_t stored;
    } cases[] = {
        {"25", nullptr, 25}, {" +7 ", nullptr, 7}, {"100", nullptr, 100},
        {"", "'' is not a valid integer value", 3}, {"-", "'-' is not a valid integer value", 3},
        {"1.5", "'1.5' is not a valid integer value", 3},
    };
    for (const Case& c : cases) {
        FakeRegistry registry;
        registry.keys[kKey][u"Start_JumpListItems"] = 3;
        try {
            SaveMaxJumplistItems(registry, u"S-1-5-21-7-8-9-1001", FromUtf8(c.text));
            EXPECT_EQ(c.error, nullptr) << c.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(ToUtf8(e.Message()), c.error ? c.error : "saved") << c.text;
        }
        EXPECT_EQ(registry.keys[kKey][u"Start_JumpListItems"], FakeRegistry::Value(c.stored)) << c.text;
        EXPECT_EQ(registry.log.back(), "close") << c.text;
    }
    FakeRegistry noKey;
    EXPECT_THROW(SaveMaxJumplistItems(noKey, u"", u"5"), ERegistryException);
}

}  // namespace
}  // namespace tarnlink
