#include "core/settings/JumpListSize.h"

#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "core/errors/Errors.h"
#include "core/text/Text.h"
#include "settings/FakeRegistry.h"

namespace tarnlink {
namespace {

constexpr char16_t kKey[] = u"S-1-5-21-7-8-9-1001\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

using testing::FakeRegistry;

const std::string kOpenReadWrite = "open " + ToUtf8(kKey) + " (read, write)";
const std::string kOpenWrite = "open " + ToUtf8(kKey) + " (write)";

TEST(JumpListSize, KeyPathFollowsTheSidText) {
    EXPECT_EQ(JumpListSettingsKeyPath(u"S-1-5-21-7-8-9-1001"), kKey);
    EXPECT_EQ(JumpListSettingsKeyPath(u""), u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");
}

TEST(JumpListSize, ReadsTheStoredNumberUnchanged) {
    FakeRegistry registry;
    registry.keys[kKey][u"Start_JumpListItems"] = 100;
    EXPECT_EQ(ReadMaxJumplistItems(registry, u"S-1-5-21-7-8-9-1001"), u"100");
    EXPECT_EQ(registry.log, (std::vector<std::string>{kOpenReadWrite, "read", "close"}));
}

TEST(JumpListSize, FallsBackToTenWhenTheValueIsMissingOrNotAnInteger) {
    for (bool asText : {false, true}) {
        FakeRegistry registry;
        if (asText) registry.keys[kKey][u"Start_JumpListItems"] = std::u16string(u"12");
        EXPECT_EQ(ReadMaxJumplistItems(registry, u"S-1-5-21-7-8-9-1001"), u"10") << asText;
        EXPECT_EQ(registry.keys[kKey][u"Start_JumpListItems"], FakeRegistry::Value(10)) << asText;
        EXPECT_EQ(registry.log,
                  (std::vector<std::string>{kOpenReadWrite, "read", "write Start_JumpListItems 10", "read", "close"}))
            << asText;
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

TEST(JumpListSize, SavesWholeNumbersToBothValuesAndRefusesOtherText) {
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
        if (c.error) {
            EXPECT_EQ(registry.keys[kKey].count(u"JumpListItems_Maximum"), 0u) << c.text;
            EXPECT_EQ(registry.log, (std::vector<std::string>{kOpenWrite, "close"})) << c.text;
        } else {
            EXPECT_EQ(registry.keys[kKey][u"JumpListItems_Maximum"], FakeRegistry::Value(c.stored)) << c.text;
            const std::string number = std::to_string(c.stored);
            EXPECT_EQ(registry.log, (std::vector<std::string>{kOpenWrite, "write Start_JumpListItems " + number,
                                                              "write JumpListItems_Maximum " + number, "close"}))
                << c.text;
        }
    }
    FakeRegistry noKey;
    EXPECT_THROW(SaveMaxJumplistItems(noKey, u"", u"5"), ERegistryException);
}

}  // namespace
}  // namespace tarnlink
