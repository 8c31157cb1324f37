#include "core/picture/DesignPictures.h"
#include "core/picture/ScaleBitmap.h"

#include <gtest/gtest.h>

namespace tarnlink {
namespace {

struct NamedArt {
    const char* name;
    const PixelArt* art;
};

TEST(DesignPicturesTest, EveryPictureIsSixteenBySixteenInPaletteSymbols) {
    const NamedArt pictures[] = {{"add file", &kAddFilePicture},       {"closed folder", &kClosedFolderPicture},
                                 {"open folder", &kOpenFolderPicture}, {"delete", &kDeletePicture},
                                 {"arrow up", &kArrowUpPicture},       {"arrow down", &kArrowDownPicture},
                                 {"application", &kApplicationPicture}, {"fallback", &kFallbackPicture}};
    for (const NamedArt& picture : pictures) {
        for (std::string_view row : *picture.art) {
            ASSERT_EQ(row.size(), 16u) << picture.name;
            for (char symbol : row) {
                bool known = false;
                for (const PaletteEntry& entry : kPixelArtPalette) known = known || entry.symbol == symbol;
                EXPECT_TRUE(known) << picture.name << ": '" << symbol << "'";
            }
        }
    }
}

TEST(DesignPicturesTest, DecodesSymbolsToTheirColours) {
    const Bitmap folder = FromPixelArt(kClosedFolderPicture);
    EXPECT_EQ(folder.Width(), 16);
    EXPECT_EQ(folder.At(0, 0), kTransparentPixel);
    EXPECT_EQ(folder.At(0, 3), MakePixel(64, 64, 64));     // outline
    EXPECT_EQ(folder.At(1, 3), MakePixel(248, 215, 117));  // yellow
}

}  // namespace
}  // namespace tarnlink

namespace tarnlink {
namespace {

TEST(ScaleNearestTest, RepeatsPixelsForWholeFactorsAndPicksForOthers) {
    Bitmap source(2, 1);
    source.Set(0, 0, 0x000001);
    source.Set(1, 0, 0x000002);
    const Bitmap doubled = ScaleNearest(source, 4, 2);
    EXPECT_EQ(doubled.Pixels(), (std::vector<Pixel>{1, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_EQ(ScaleNearest(source, 3, 1).Pixels(), (std::vector<Pixel>{1, 1, 2}));
    EXPECT_EQ(ScaleNearest(Bitmap(), 2, 2), Bitmap(2, 2));
}

}  // namespace
}  // namespace tarnlink
