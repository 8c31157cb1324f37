#include "core/defaultstart/DefaultStartRecord.h"

#include <gtest/gtest.h>


namespace tarnlink {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DefaultStartRecordTest, EncodesTwoCountedTexts) {
    EXPECT_EQ(EncodeDefaultStartRecord(u"C:\\a", u"'x'"),
              (Bytes{8, 0, 0, 0, 'C', 0, ':', 0, '\\', 0, 'a', 0, 6, 0, 0, 0, '\'', 0, 'x', 0, '\'', 0}));
    // Empty parameters still get their zero count: 8 + N1 bytes.
    EXPECT_EQ(EncodeDefaultStartRecord(u"C:", u""), (Bytes{4, 0, 0, 0, 'C', 0, ':', 0, 0, 0, 0, 0}));
    EXPECT_EQ(EncodeDefaultStartRecord(u"\u4e2d", u""), (Bytes{2, 0, 0, 0, 0x2d, 0x4e, 0, 0, 0, 0}));
}

TEST(DefaultStartRecordTest, RoundTrips) {
    const std::u16string path = u"C:\\Program Files\\\u4e2d\u6587\\app.exe";
    const std::u16string params = u"-f 'C:\\My Files\\a.txt'";
    const auto record = DecodeDefaultStartRecord(EncodeDefaultStartRecord(path, params));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->path, path);
    EXPECT_EQ(record->escapedParams, params);
}

TEST(DefaultStartRecordTest, IgnoresBytesBehindTheParameters) {
    Bytes bytes = EncodeDefaultStartRecord(u"C:\\a", u"");
    bytes.push_back(0x7F);
    const auto record = DecodeDefaultStartRecord(bytes);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->path, u"C:\\a");
}

struct DamagedCase {
    const char* what;
    Bytes bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

class DamagedRecordTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRecordTest, CountsAsNoRecord) { EXPECT_FALSE(DecodeDefaultStartRecord(GetParam().bytes).has_value()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecordTest,
    testing::Values(DamagedCase{"empty file", {}},
                    DamagedCase{"short first count", {2, 0, 0}},
                    DamagedCase{"empty path", {0, 0, 0, 0, 0, 0, 0, 0}},
                    DamagedCase{"odd path count", {3, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, 0}},
                    DamagedCase{"negative path count", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0, 0, 0}},
                    DamagedCase{"path count past the end", {8, 0, 0, 0, 'a', 0, 0, 0, 0, 0}},
                    DamagedCase{"huge path count", {0xFE, 0xFF, 0xFF, 0x7F, 'a', 0}},
                    DamagedCase{"file ends before the second count", {2, 0, 0, 0, 'a', 0}},
                    DamagedCase{"second count cut short", {2, 0, 0, 0, 'a', 0, 2, 0}},
                    DamagedCase{"parameter count past the end", {2, 0, 0, 0, 'a', 0, 4, 0, 0, 0, 'x', 0}},
                    DamagedCase{"odd parameter count", {2, 0, 0, 0, 'a', 0, 1, 0, 0, 0, 'x'}},
                    DamagedCase{"negative parameter count", {2, 0, 0, 0, 'a', 0, 0, 0, 0, 0x80}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace tarnlink
