#include "core/picture/ScaleBitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tarnlink {
namespace {

TEST(RoundHalfUp, RoundsHalvesUpAndTruncatesNegatives) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 3}, {2.49, 2}, {0.5, 1}, {0.0, 0}, {0.4999, 0}, {127.5, 128},
        {1e9 + 0.5, 1000000001}, {-2.5, -2}, {-0.5, 0}, {-2.7, -2},
    };
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfUp(value), rounded) << value;
}

// A checkerboard of two colours, `even` where x + y is even.
Bitmap Checkerboard(int size, Pixel even, Pixel odd) {
    Bitmap b(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) b.Set(x, y, (x + y) % 2 == 0 ? even : odd);
    }
    return b;
}

std::string Describe(const Bitmap& b) {
    std::ostringstream out;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(b.At(x, y)));
            out << hex << (x + 1 < b.Width() ? " " : "\n");
        }
    }
    return out.str();
}

// Expected pixel by target position: `inner`, or `lastColumn`/`lastRow`/`corner`
// on the last column and row, which see fewer source pixels.
Bitmap Expected(Pixel inner, Pixel lastColumn, Pixel lastRow, Pixel corner) {
    Bitmap b(16, 16, inner);
    for (int k = 0; k < 15; ++k) {
        b.Set(15, k, lastColumn);
        b.Set(k, 15, lastRow);
    }
    b.Set(15, 15, corner);
    return b;
}

constexpr Pixel kA = MakePixel(255, 0, 10);
constexpr Pixel kB = MakePixel(0, 255, 11);

TEST(ScaleBitmap, From32Averages3By3BoxesAndTheLastColumnAndRowTwoPixels) {
    // 3x3 boxes start on an A: 5 A and 4 B -> (141.7, 113.3, 10.4).
    // 2x3 and 3x2 boxes hold 3 of each, the 2x2 corner 2 of each -> (127.5, 127.5, 10.5).
    const Bitmap result = ScaleBitmap(Checkerboard(32, kA, kB), 16, 16);
    const Pixel half = MakePixel(128, 128, 11);
    EXPECT_EQ(Describe(result), Describe(Expected(MakePixel(142, 113, 10), half, half, half)));
}

TEST(ScaleBitmap, From16Averages2By2BoxesAndTheLastColumnAndRowOnePixelWide) {
    // Every box holds as many A as B except the corner, the single pixel (15, 15): A.
    const Bitmap result = ScaleBitmap(Checkerboard(16, kA, kB), 16, 16);
    const Pixel half = MakePixel(128, 128, 11);
    EXPECT_EQ(Describe(result), Describe(Expected(half, half, half, kA)));
}

TEST(ScaleBitmap, From48Averages4By4Boxes) {
    // 150 % icons: 4x4 boxes (8 of each), the last column and row 3x4 (6 of each), the corner 3x3 (5 A).
    const Bitmap result = ScaleBitmap(Checkerboard(48, kA, kB), 16, 16);
    const Pixel half = MakePixel(128, 128, 11);
    EXPECT_EQ(Describe(result), Describe(Expected(half, half, half, MakePixel(142, 113, 10))));
}

TEST(ScaleBitmap, GradientsShowWhichColumnsAndRowsEachBoxCovers) {
    // red = 8 x, green = 8 y: a box over columns a..b averages to 4 (a + b).
    Bitmap source(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) source.Set(x, y, MakePixel(static_cast<std::uint8_t>(8 * x), static_cast<std::uint8_t>(8 * y), 7));
    }
    const Bitmap result = ScaleBitmap(source, 16, 16);
    for (int k = 0; k < 16; ++k) {
        const int expected = k < 15 ? 16 * k + 8 : 244;  // columns 2k..2k+2, the last 30..31
        EXPECT_EQ(result.At(k, 3), MakePixel(static_cast<std::uint8_t>(expected), 56, 7)) << k;
        EXPECT_EQ(result.At(3, k), MakePixel(56, static_cast<std::uint8_t>(expected), 7)) << k;
    }
}

// Source columns (or rows) each of the 16 target columns averages, for sources
// of 1 to 8 pixels: "a" or "a-b", both ends included. Boxes that would reach
// past the source or be empty (the last one of every size) are clamped to it.
const char* const kSmallSourceBoxes[] = {
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
    "0 0 0 0-1 1 1 1 1 1 1 1 1 1 1 1 1",
    "0 0 0-1 1 1 1 1 1-2 2 2 2 2 2 2 2 2",
    "0 0-1 1 1 1 1-2 2 2 2 2-3 3 3 3 3 3 3",
    "0 0-1 1 1 1-2 2 2 2-3 3 3 3 3-4 4 4 4 4",
    "0 0-1 1 1-2 2 2 2-3 3 3 3-4 4 4-5 5 5 5 5",
    "0 0-1 1 1-2 2 2-3 3 3-4 4 4 4-5 5 5-6 6 6 6",
    "0-1 1 1-2 2 2-3 3 3-4 4 4-5 5 5-6 6 6-7 7 7 7",
};

std::vector<std::pair<int, int>> ParseBoxes(const char* text) {
    std::vector<std::pair<int, int>> boxes;
    std::istringstream in(text);
    std::string box;
    while (in >> box) {
        const auto dash = box.find('-');
        const int from = std::stoi(box.substr(0, dash));
        boxes.emplace_back(from, dash == std::string::npos ? from : std::stoi(box.substr(dash + 1)));
    }
    return boxes;
}

TEST(ScaleBitmap, SourcesSmallerThanTheTargetStayInsideTheSource) {
    for (int width = 1; width <= 8; ++width) {
        for (int height = 1; height <= 8; ++height) {
            // red = 30 x, green = 30 y: a box over a..b averages to 15 (a + b).
            Bitmap source(width, height);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    source.Set(x, y, MakePixel(static_cast<std::uint8_t>(30 * x), static_cast<std::uint8_t>(30 * y), 99));
                }
            }
            const auto columns = ParseBoxes(kSmallSourceBoxes[width - 1]);
            const auto rows = ParseBoxes(kSmallSourceBoxes[height - 1]);
            ASSERT_EQ(columns.size(), 16u);
            Bitmap expected(16, 16);
            for (int i = 0; i < 16; ++i) {
                for (int j = 0; j < 16; ++j) {
                    expected.Set(j, i, MakePixel(static_cast<std::uint8_t>(15 * (columns[j].first + columns[j].second)),
                                                 static_cast<std::uint8_t>(15 * (rows[i].first + rows[i].second)), 99));
                }
            }
            EXPECT_EQ(Describe(ScaleBitmap(source, 16, 16)), Describe(expected)) << width << "x" << height;
        }
    }
}

TEST(ScaleBitmap, ASourceWithoutPixelsGivesWhite) {
    EXPECT_EQ(ScaleBitmap(Bitmap(0, 32), 16, 16), Bitmap(16, 16, kWhite));
    EXPECT_EQ(ScaleBitmap(Bitmap(32, 0), 16, 16), Bitmap(16, 16, kWhite));
    EXPECT_EQ(ScaleBitmap(Bitmap(), 16, 16), Bitmap(16, 16, kWhite));
    EXPECT_EQ(ScaleBitmap(Bitmap(4, 4, 0), 0, 16), Bitmap(0, 16));
}

// An icon as the picture pipeline draws it: a fully transparent 8x8 corner, a
// half-transparent red edge down columns 15 and 16, and an opaque gradient
// (red = 8 x, green = 8 y) everywhere else.
AlphaBitmap IconWithEdges() {
    AlphaBitmap icon(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x < 8 && y < 8) continue;
            icon.Set(x, y, x == 15 || x == 16 ? Premultiply(128, 255, 0, 0)
                                              : MakeArgb(255, static_cast<std::uint8_t>(8 * x),
                                                         static_cast<std::uint8_t>(8 * y), 200));
        }
    }
    return icon;
}

TEST(ScaleBitmapWithAlpha, AveragesPremultipliedColourAndAlphaOverTheSameBoxes) {
    const AlphaBitmap result = ScaleBitmap(IconWithEdges(), 16, 16);
    // Columns and rows 0..2: all clear.
    EXPECT_EQ(result.At(0, 0), kClear);
    // Columns 6..8, rows 0..2: 2 clear columns, then column 8 opaque.
    EXPECT_EQ(result.At(3, 0), MakeArgb(85, 21, 3, 67));
    // Columns 16..18, rows 16..18: the half red column (128, 0, 0, alpha 128)
    // and two opaque gradient columns: alpha 1914 / 9, red 1224 / 9, green
    // 816 / 9, blue 1200 / 9.
    EXPECT_EQ(result.At(8, 8), MakeArgb(213, 136, 91, 133));
    // Columns and rows 24..26: opaque.
    EXPECT_EQ(result.At(12, 12), MakeArgb(255, 200, 200, 200));
}

TEST(ScaleBitmapWithAlpha, OverWhiteEqualsTheScaledPictureOverWhiteWithinOneStep) {
    const AlphaBitmap icon = IconWithEdges();
    const Bitmap before = ScaleBitmap(OverBackground(icon, kWhite), 16, 16);
    const Bitmap after = OverBackground(ScaleBitmap(icon, 16, 16), kWhite);
    int differing = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Pixel a = before.At(x, y);
            const Pixel b = after.At(x, y);
            EXPECT_LE(std::abs(Red(a) - Red(b)), 1) << x << "," << y;
            EXPECT_LE(std::abs(Green(a) - Green(b)), 1) << x << "," << y;
            EXPECT_LE(std::abs(Blue(a) - Blue(b)), 1) << x << "," << y;
            if (a != b) ++differing;
        }
    }
    // The corner and the opaque area are equal to the step; only the boxes
    // that mix alpha may round differently.
    EXPECT_EQ(before.At(0, 0), kWhite);
    EXPECT_EQ(after.At(0, 0), kWhite);
    EXPECT_EQ(before.At(12, 12), after.At(12, 12));
    EXPECT_LT(differing, 16 * 16);
}

TEST(ScaleBitmapWithAlpha, ASourceWithoutPixelsGivesAClearPicture) {
    EXPECT_EQ(ScaleBitmap(AlphaBitmap(0, 32), 16, 16), AlphaBitmap(16, 16, kClear));
}

}  // namespace
}  // namespace tarnlink
