#include "core/picture/PictureSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "ImageOfSize.h"
#include "core/picture/ScaleBitmap.h"

namespace tarnlink {
namespace {

TEST(AlphaPixels, PremultiplyRoundsAndStraightGivesEveryPixelBack) {
    EXPECT_EQ(Premultiply(128, 255, 0, 10), MakeArgb(128, 128, 0, 5));
    EXPECT_EQ(Premultiply(0, 255, 255, 255), kClear);
    EXPECT_EQ(Premultiply(255, 1, 2, 3), MakeArgb(255, 1, 2, 3));
    EXPECT_EQ(Straight(MakeArgb(128, 64, 0, 128)), MakeArgb(128, 128, 0, 255));
    EXPECT_EQ(Straight(kClear), kClear);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int colour = 0; colour <= alpha; ++colour) {
            const auto a = static_cast<std::uint8_t>(alpha);
            const auto c = static_cast<std::uint8_t>(colour);
            const Pixel pixel = MakeArgb(a, c, c, c);
            const Pixel straight = Straight(pixel);
            ASSERT_EQ(Premultiply(Alpha(straight), Red(straight), Green(straight), Blue(straight)), pixel)
                << alpha << " " << colour;
        }
    }
}

TEST(AlphaPixels, OverBackgroundAddsTheBackgroundBehindTheAlpha) {
    AlphaBitmap picture(3, 1);
    picture.Set(0, 0, kClear);
    picture.Set(1, 0, Premultiply(128, 255, 0, 0));
    picture.Set(2, 0, MakeArgb(255, 1, 2, 3));
    Bitmap overWhite(3, 1);
    overWhite.Set(0, 0, kWhite);
    overWhite.Set(1, 0, MakePixel(255, 127, 127));
    overWhite.Set(2, 0, MakePixel(1, 2, 3));
    EXPECT_EQ(OverBackground(picture, kWhite), overWhite);
    Bitmap overDark(3, 1);
    overDark.Set(0, 0, MakePixel(32, 32, 32));
    overDark.Set(1, 0, MakePixel(144, 16, 16));
    overDark.Set(2, 0, MakePixel(1, 2, 3));
    EXPECT_EQ(OverBackground(picture, MakePixel(32, 32, 32)), overDark);
    EXPECT_EQ(AlphaBitmap::Opaque(Bitmap(2, 2, 0x123456)), AlphaBitmap(2, 2, 0xFF123456));
    Bitmap keyed(2, 1, 0x123456);
    keyed.Set(1, 0, 0xFF00FF);
    AlphaBitmap expected(2, 1, 0xFF123456);
    expected.Set(1, 0, kClear);
    EXPECT_EQ(AlphaBitmap::Keyed(keyed, 0xFF00FF), expected);
}

// Every pixel different, with a clear corner: red = 7 x, green = 7 y.
AlphaBitmap Icon(int size) {
    AlphaBitmap icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x + y < 4) continue;
            icon.Set(x, y, MakeArgb(255, static_cast<std::uint8_t>(7 * x), static_cast<std::uint8_t>(7 * y), 9));
        }
    }
    return icon;
}

std::vector<int> SizesOf(const PictureSet& set) {
    std::vector<int> sizes;
    for (const AlphaBitmap& image : set.Images()) {
        EXPECT_EQ(image.Height(), image.Width());
        sizes.push_back(image.Width());
    }
    return sizes;
}

TEST(PictureSet, FromAn32IconThe16IsBoxAveragedThe32KeptAnd20And24AveragedFromIt) {
    const AlphaBitmap icon = Icon(32);
    const PictureSet set = PictureSet::FromIcon(icon);
    EXPECT_EQ(SizesOf(set), (std::vector<int>{16, 20, 24, 32}));
    EXPECT_EQ(set.Small(), ScaleBitmap(icon, 16, 16));
    EXPECT_EQ(testing::ImageOfSize(set, 20), ScaleBitmap(icon, 20, 20));
    EXPECT_EQ(testing::ImageOfSize(set, 24), ScaleBitmap(icon, 24, 24));
    EXPECT_EQ(testing::ImageOfSize(set, 32), icon);
}

TEST(PictureSet, FromALargerIconThe16AndThe32AreAveragedFromTheIcon) {
    const AlphaBitmap icon = Icon(48);
    const PictureSet set = PictureSet::FromIcon(icon);
    const AlphaBitmap thirtyTwo = ScaleBitmap(icon, 32, 32);
    EXPECT_EQ(SizesOf(set), (std::vector<int>{16, 20, 24, 32}));
    EXPECT_EQ(set.Small(), ScaleBitmap(icon, 16, 16));
    EXPECT_EQ(testing::ImageOfSize(set, 24), ScaleBitmap(thirtyTwo, 24, 24));
    EXPECT_EQ(testing::ImageOfSize(set, 32), thirtyTwo);
}

TEST(PictureSet, KeepsOnlyLargerSquareImagesOfItsSizesInOrder) {
    PictureSet set(Icon(16));
    EXPECT_EQ(SizesOf(set), (std::vector<int>{16}));
    set.AddLarger(Icon(32));
    set.AddLarger(AlphaBitmap(18, 18));
    set.AddLarger(AlphaBitmap(20, 24));
    set.AddLarger(Icon(20));
    set.AddLarger(AlphaBitmap(32, 32));  // held already
    set.AddLarger(AlphaBitmap(16, 16));
    EXPECT_EQ(SizesOf(set), (std::vector<int>{16, 20, 32}));
    EXPECT_EQ(testing::ImageOfSize(set, 32), Icon(32));
    EXPECT_EQ(set.Find(24), nullptr);
    // A small picture of another size is scaled to 16x16.
    EXPECT_EQ(PictureSet(Icon(32)).Small(), ScaleBitmap(Icon(32), 16, 16));
}

TEST(PictureSet, DrawsEachSizeFromTheNearestLargerImage) {
    const PictureSet all = PictureSet::FromIcon(Icon(32));
    PictureSet onlySmall(Icon(16));
    struct Case {
        const PictureSet& set;
        int size;
        AlphaBitmap expected;
    } cases[] = {
        {all, 16, all.Small()},
        {all, 20, testing::ImageOfSize(all, 20)},
        {all, 24, testing::ImageOfSize(all, 24)},
        {all, 28, ScaleBitmap(testing::ImageOfSize(all, 32), 28, 28)},
        {all, 18, ScaleBitmap(testing::ImageOfSize(all, 20), 18, 18)},
        {all, 40, ScaleNearest(testing::ImageOfSize(all, 32), 40, 40)},
        {onlySmall, 16, onlySmall.Small()},
        {onlySmall, 24, ScaleNearest(onlySmall.Small(), 24, 24)},
        {onlySmall, 32, ScaleNearest(onlySmall.Small(), 32, 32)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.set.At(c.size), c.expected) << c.size;
}

}  // namespace
}  // namespace tarnlink
