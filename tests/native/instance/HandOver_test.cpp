#include "core/instance/HandOver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tarnlink {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes written out by hand, independently of the encoder.
Bytes U32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
Bytes Units(std::u16string_view text) {
    Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}
const Bytes kHeaderAdd = Cat({{'T', 'L', 'H', '1'}, U32(2), U32(0x55667788), U32(0x11223344)});

TEST(HandOverTest, AddIsWrittenAsDocumented) {
    const HandOver handOver{HandOverRequest::Add, 0x1122334455667788ull, {u"C:\\a.txt", u"\u00e4\U0001F600"}};
    const Bytes expected = Cat({kHeaderAdd, U32(2), U32(8), Units(u"C:\\a.txt"), U32(3), Units(u"\u00e4\U0001F600")});
    EXPECT_EQ(EncodeHandOver(handOver), expected);
    EXPECT_EQ(DecodeHandOver(expected), handOver);
}

TEST(HandOverTest, ShowCarriesNoPaths) {
    const Bytes expected = Cat({{'T', 'L', 'H', '1'}, U32(1), U32(7), U32(0), U32(0)});
    EXPECT_EQ(EncodeHandOver(HandOver{HandOverRequest::Show, 7, {}}), expected);
    EXPECT_EQ(DecodeHandOver(expected), (HandOver{HandOverRequest::Show, 7, {}}));
}

TEST(HandOverTest, TheLongestPathsAndTheMostPathsAreTaken) {
    HandOver handOver{HandOverRequest::Add, 1, std::vector<std::u16string>(kMaxHandOverPaths, u"x")};
    handOver.paths.back() = std::u16string(kMaxHandOverPathLength, u'p');
    EXPECT_EQ(DecodeHandOver(EncodeHandOver(handOver)), handOver);
}

struct BadCase {
    const char* name;
    std::function<Bytes()> bytes;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const Bytes kGood = Cat({kHeaderAdd, U32(1), U32(3), Units(u"C:\\")});

class BadHandOverTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadHandOverTest, IsIgnored) { EXPECT_EQ(DecodeHandOver(GetParam().bytes()), std::nullopt); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BadHandOverTest,
    testing::Values(
        BadCase{"empty", [] { return Bytes{}; }},
        BadCase{"truncated_header", [] { return Bytes(kGood.begin(), kGood.begin() + 10); }},
        BadCase{"truncated_path", [] { return Bytes(kGood.begin(), kGood.end() - 2); }},
        BadCase{"odd_length", [] { return Bytes(kGood.begin(), kGood.end() - 1); }},
        BadCase{"byte_left_over", [] { return Cat({kGood, {0}}); }},
        BadCase{"path_left_over", [] { return Cat({kGood, U32(1), Units(u"x")}); }},
        BadCase{"wrong_magic", [] { return Cat({{'T', 'L', 'H', '2'}, Bytes(kGood.begin() + 4, kGood.end())}); }},
        BadCase{"unknown_request", [] { return Cat({{'T', 'L', 'H', '1'}, U32(3), Bytes(kGood.begin() + 8, kGood.end())}); }},
        BadCase{"show_with_a_path", [] { return Cat({{'T', 'L', 'H', '1'}, U32(1), Bytes(kGood.begin() + 8, kGood.end())}); }},
        BadCase{"add_without_paths", [] { return Cat({kHeaderAdd, U32(0)}); }},
        BadCase{"more_paths_than_allowed",
                [] {
                    Bytes bytes = Cat({kHeaderAdd, U32(kMaxHandOverPaths + 1)});
                    for (std::size_t i = 0; i <= kMaxHandOverPaths; ++i) bytes = Cat({bytes, U32(1), Units(u"x")});
                    return bytes;
                }},
        BadCase{"count_beyond_the_bytes", [] { return Cat({kHeaderAdd, U32(2), U32(3), Units(u"C:\\")}); }},
        BadCase{"empty_path", [] { return Cat({kHeaderAdd, U32(1), U32(0)}); }},
        BadCase{"path_longer_than_the_system_allows",
                [] {
                    const std::u16string path(kMaxHandOverPathLength + 1, u'p');
                    return Cat({kHeaderAdd, U32(1), U32(static_cast<std::uint32_t>(path.size())), Units(path)});
                }},
        BadCase{"length_near_overflow", [] { return Cat({kHeaderAdd, U32(1), U32(0xFFFFFFFF), Units(u"C:\\")}); }},
        BadCase{"embedded_nul", [] { return Cat({kHeaderAdd, U32(1), U32(3), Units(std::u16string(u"C:\0x", 4).substr(0, 3))}); }},
        BadCase{"lone_high_surrogate", [] { return Cat({kHeaderAdd, U32(1), U32(2), Units(u"a\xD800")}); }},
        BadCase{"lone_low_surrogate", [] { return Cat({kHeaderAdd, U32(1), U32(2), Units(u"\xDC00" u"a")}); }},
        BadCase{"reversed_pair", [] { return Cat({kHeaderAdd, U32(1), U32(2), Units(u"\xDC00\xD800")}); }},
        BadCase{"oversized",
                [] {
                    Bytes bytes = kGood;
                    bytes.resize(kMaxHandOverBytes + 1);
                    return bytes;
                }}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(WindowRecordTest, IsWrittenAsDocumentedAndReadOnlyWhole) {
    const WindowRecord record{0x0A0B0C0D, 0x0000000000120034ull, 0xFFEEDDCCBBAA9988ull};
    const Bytes expected = Cat({{'T', 'L', 'W', '1'}, U32(0x0A0B0C0D), U32(0x00120034), U32(0), U32(0xBBAA9988),
                                U32(0xFFEEDDCC)});
    EXPECT_EQ(EncodeWindowRecord(record), expected);
    EXPECT_EQ(DecodeWindowRecord(expected), record);
    EXPECT_EQ(DecodeWindowRecord(Bytes(expected.begin(), expected.end() - 1)), std::nullopt);
    EXPECT_EQ(DecodeWindowRecord(Cat({expected, {0}})), std::nullopt);
    EXPECT_EQ(DecodeWindowRecord(Bytes(kWindowRecordSize, 0)), std::nullopt);
}

}  // namespace
}  // namespace tarnlink
