#include "core/treeview/WheelScroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnlink {
namespace {

TEST(WheelRowsTest, KeepsTheRemainderOfSmallDeltasAndScrollsPages) {
    struct Case {
        const char* name;
        std::uint32_t lines;
        std::vector<int> deltas;
        std::vector<int> rows;  // per delta
    };
    const Case cases[] = {
        {"notches", 3, {-120, -120, 120}, {3, 3, -3}},
        {"touchpad: twelve deltas of 10 make one notch", 3,
         {-10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"small deltas up: three rows per notch", 3, {30, 30, 30, 30}, {0, -1, -1, -1}},
        {"a turn drops the remainder", 3, {-30, 30, 30}, {0, 0, -1}},
        {"one line per notch", 1, {-60, -60, -119, -1}, {0, 1, 0, 1}},
        {"a large setting", 100, {-120, -1}, {100, 0}},
        {"one screen at a time: a page per notch, down and up", kWheelScrollsPage, {-120, 120, -60, -60}, {7, -7, 3, 4}},
        {"wheel scrolling off", 0, {-120, -120}, {0, 0}},
    };
    for (const Case& c : cases) {
        WheelRows wheel;
        std::vector<int> rows;
        for (const int delta : c.deltas) rows.push_back(wheel.Take(delta, c.lines, 7));
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST(WheelRowsTest, AResetForgetsTheRemainder) {
    WheelRows wheel;
    EXPECT_EQ(wheel.Take(-100, 3, 7), 2);  // 300 of 360: two rows, 60 left
    wheel.Reset();
    EXPECT_EQ(wheel.Take(-20, 3, 7), 0);
    EXPECT_EQ(wheel.Take(-20, 3, 7), 1);
}

}  // namespace
}  // namespace tarnlink
