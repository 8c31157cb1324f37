#include "core/debugwire/DebugWireRecord.h"

#include <gtest/gtest.h>

namespace tarnlink {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DebugWireRecordTest, EmptyLineIsThreeBytes) { EXPECT_EQ(EncodeDebugRecord(u"", kDebugKindInfo), (Bytes{4, 3, 0})); }

TEST(DebugWireRecordTest, LoneEndOfTextCharacterGetsMarkerThree) {
    EXPECT_EQ(EncodeDebugRecord(u"\u0003", kDebugKindInfo), (Bytes{3, 3, 3, 0, 0}));
    EXPECT_EQ(EncodeDebugRecord(u"\u0003\u0003", kDebugKindInfo), (Bytes{4, 3, 3, 0, 3, 0, 0}));
}

TEST(DebugWireRecordTest, TextIsUtf16LittleEndianWithZeroEnd) {
    const Bytes record = EncodeDebugRecord(u"Ordner erschaffen", kDebugKindInfo);
    ASSERT_EQ(record.size(), 37u);
    EXPECT_EQ(record[0], 4);
    EXPECT_EQ(record[1], 3);
    EXPECT_EQ(record[2], 'O');
    EXPECT_EQ(record[3], 0);
    EXPECT_EQ(record[34], 'n');
    EXPECT_EQ(record[36], 0);
    EXPECT_EQ(EncodeDebugRecord(u"\u00e4\u4e2d", 0), (Bytes{4, 1, 0xe4, 0x00, 0x2d, 0x4e, 0}));
}

}  // namespace
}  // namespace tarnlink
