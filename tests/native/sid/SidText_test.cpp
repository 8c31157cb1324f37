#include "core/sid/SidText.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"

namespace tarnlink {
namespace {

SidParts Sid(std::array<std::uint8_t, 6> authority, std::vector<std::uint32_t> subs) {
    return SidParts{1, authority, std::move(subs)};
}

TEST(SidToText, WritesWellKnownAndUserSids) {
    struct Case {
        SidParts sid;
        const char* text;
    } cases[] = {
        {Sid({0, 0, 0, 0, 0, 5}, {18}), "S-1-5-18"},
        {Sid({0, 0, 0, 0, 0, 1}, {0}), "S-1-1-0"},
        {Sid({0, 0, 0, 0, 0, 5}, {32, 544}), "S-1-5-32-544"},
        {Sid({0, 0, 0, 0, 0, 5}, {21, 7, 8, 9, 1001}), "S-1-5-21-7-8-9-1001"},
        {Sid({0, 0, 0, 0, 0, 5}, {21, 4294967295u, 0}), "S-1-5-21-4294967295-0"},
        {Sid({0, 0, 0, 0, 0, 16}, {}), "S-1-16"},
        {Sid({0, 0, 0x12, 0x34, 0x56, 0x78}, {1}), "S-1-305419896-1"},  // big-endian, decimal
        {Sid({0, 1, 0, 0, 0, 0}, {2}), "S-1-0x000100000000-2"},
        {Sid({0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}, {}), "S-1-0xabcdef012345"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        std::uint32_t size = kSidTextBufferBytes;
        EXPECT_EQ(SidToText(c.sid, text, size), SidTextResult::ok) << c.text;
        EXPECT_EQ(ToUtf8(text), c.text);
        EXPECT_EQ(size, kSidTextBufferBytes) << c.text;
    }
}

TEST(SidToText, AsksForTwelveBytesAndTwentyEightPerSubAuthorityTwice) {
    const SidParts sid = Sid({0, 0, 0, 0, 0, 5}, {21, 1, 2, 3, 1001});
    std::u16string text = u"unchanged";
    std::uint32_t size = 175;
    EXPECT_EQ(SidToText(sid, text, size), SidTextResult::insufficientBuffer);
    EXPECT_EQ(size, 176u);  // (12 * 5 + 28) * 2
    EXPECT_EQ(text, u"unchanged");
    EXPECT_EQ(SidToText(sid, text, size), SidTextResult::ok);
    EXPECT_EQ(text, u"S-1-5-21-1-2-3-1001");
    EXPECT_EQ(SidTextBufferBytesFor(0), 56u);
    EXPECT_LE(SidTextBufferBytesFor(kSidMaxSubAuthorities), kSidTextBufferBytes);
}

TEST(SidToText, RefusesInvalidSids) {
    std::u16string text;
    std::uint32_t size = kSidTextBufferBytes;
    EXPECT_EQ(SidToText(SidParts{2, {0, 0, 0, 0, 0, 5}, {18}}, text, size), SidTextResult::invalidSid);
    EXPECT_EQ(SidToText(Sid({0, 0, 0, 0, 0, 5}, std::vector<std::uint32_t>(16, 1)), text, size),
              SidTextResult::invalidSid);
    EXPECT_EQ(size, kSidTextBufferBytes);
}

}  // namespace
}  // namespace tarnlink
