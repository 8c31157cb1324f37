#include "core/controls/SpinEditRules.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"

namespace tarnlink {
namespace {

constexpr SpinRange kItems{1, 60};

TEST(SpinEditRulesTest, TakesDigitsSignsAndTheDecimalSeparator) {
    for (char16_t c : std::u16string(u"0123456789+-,\b\x16")) EXPECT_TRUE(IsSpinEditCharacter(c, u',')) << int(c);
    for (char16_t c : std::u16string(u"a .e\u4e00")) EXPECT_FALSE(IsSpinEditCharacter(c, u',')) << int(c);
    EXPECT_TRUE(IsSpinEditCharacter(u'.', u'.'));
}

TEST(SpinEditRulesTest, ParsesWholeNumbersOnly) {
    EXPECT_EQ(ParseWholeNumber(u"42"), 42);
    EXPECT_EQ(ParseWholeNumber(u" -7 "), -7);
    EXPECT_EQ(ParseWholeNumber(u"+0"), 0);
    EXPECT_EQ(ParseWholeNumber(u"2147483647"), 2147483647);
    EXPECT_EQ(ParseWholeNumber(u"-2147483648"), INT32_MIN);
    for (const char16_t* bad : {u"", u"-", u"1.5", u"1,5", u"2147483648", u"99999999999999999999", u"1-"}) {
        EXPECT_EQ(ParseWholeNumber(bad), std::nullopt) << ToUtf8(bad);
    }
}

TEST(SpinEditRulesTest, ArrowsStepWithinTheRange) {
    EXPECT_EQ(SpinStepText(u"10", +1, kItems), u"11");
    EXPECT_EQ(SpinStepText(u"60", +1, kItems), u"60");
    EXPECT_EQ(SpinStepText(u"1", -1, kItems), u"1");
    EXPECT_EQ(SpinStepText(u"75", -1, kItems), u"60");
    EXPECT_EQ(SpinStepText(u"abc", +1, kItems), u"2");  // not a number: counts as the minimum
    EXPECT_EQ(SpinStepText(u"2147483647", +1, kItems), u"60");
}

TEST(SpinEditRulesTest, LeavingMovesOutOfRangeNumbersToTheNearerBound) {
    EXPECT_EQ(SpinExitText(u"0", kItems), u"1");
    EXPECT_EQ(SpinExitText(u"-5", kItems), u"1");
    EXPECT_EQ(SpinExitText(u"61", kItems), u"60");
    EXPECT_EQ(SpinExitText(u"30", kItems), std::nullopt);
    EXPECT_EQ(SpinExitText(u"1,5", kItems), std::nullopt);  // other text stays
    EXPECT_EQ(SpinExitText(u"", kItems), std::nullopt);
}

}  // namespace
}  // namespace tarnlink
