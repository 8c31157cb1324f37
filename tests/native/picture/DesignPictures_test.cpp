#include "core/picture/DesignPictures.h"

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
                                 {"application", &kApplicationPicture}};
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
