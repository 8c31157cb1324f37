#include "core/layout/Anchors.h"

#include <gtest/gtest.h>

namespace tarnlink {
namespace {

TEST(ScaleToDpiTest, RoundsHalfAwayFromZero) {
    EXPECT_EQ(ScaleToDpi(577, 96), 577);
    EXPECT_EQ(ScaleToDpi(577, 144), 866);  // 865.5
    EXPECT_EQ(ScaleToDpi(25, 120), 31);    // 31.25
    EXPECT_EQ(ScaleToDpi(-3, 144), -5);    // -4.5
    EXPECT_EQ(ScaleToDpi(0, 192), 0);
}

TEST(ScaleToDpiTest, ScalesEdgesSoNeighboursStayFlush) {
    // Two buttons 8..81 and 87..169: the gap between them stays proportional.
    const LayoutRect first = ScaleToDpi(LayoutRect{8, 239, 73, 25}, 144);
    const LayoutRect second = ScaleToDpi(LayoutRect{81, 239, 88, 25}, 144);
    EXPECT_EQ(first, (LayoutRect{12, 359, 110, 37}));  // 8*1.5=12, 81*1.5=121.5 -> 122
    EXPECT_EQ(first.left + first.width, second.left);
}

struct AnchorCase {
    const char* what;
    std::uint8_t anchors;
    LayoutRect expected;
};
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.what; }

class AnchoredTest : public testing::TestWithParam<AnchorCase> {};

// A control at 8,239 (73x25) in a 577x382 client; the window grows by 100 in height.
TEST_P(AnchoredTest, FollowsTheAnchoredSides) {
    EXPECT_EQ(Anchored(LayoutRect{8, 239, 73, 25}, {577, 382}, {577, 482}, GetParam().anchors), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchoredTest,
                         testing::Values(AnchorCase{"left top stays", akLeftTop, {8, 239, 73, 25}},
                                         AnchorCase{"left bottom moves down", akLeft | akBottom, {8, 339, 73, 25}},
                                         AnchorCase{"right bottom moves down", akRight | akBottom, {8, 339, 73, 25}},
                                         AnchorCase{"all sides stretch", akAll, {8, 239, 73, 125}},
                                         AnchorCase{"top right stays", akTop | akRight, {8, 239, 73, 25}}));

TEST(AnchoredTest, StretchNeverGoesNegative) {
    EXPECT_EQ(Anchored(LayoutRect{4, 8, 565, 225}, {577, 382}, {577, 100}, akAll), (LayoutRect{4, 8, 565, 0}));
}

TEST(AnchoredTest, WidthFollowsWhenBothHorizontalSidesAreAnchored) {
    EXPECT_EQ(Anchored(LayoutRect{4, 8, 565, 225}, {577, 382}, {600, 382}, akAll), (LayoutRect{4, 8, 588, 225}));
    EXPECT_EQ(Anchored(LayoutRect{335, 239, 66, 25}, {577, 382}, {600, 382}, akRight | akBottom),
              (LayoutRect{358, 239, 66, 25}));
}

}  // namespace
}  // namespace tarnlink
