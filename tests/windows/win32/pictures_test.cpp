// Entry pictures on the platform: icons drawn with their transparency, the
// image list with alpha, and icon files of every size read back by the
// system's own icon loaders.
#include "win32/Pictures.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../native/picture/ImageOfSize.h"
#include "../mainform/FormFixture.h"
#include "core/iconstore/IconFile.h"
#include "core/picture/ScaleBitmap.h"
#include "win32/Files.h"
#include "win32/PictureList.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {
namespace {

constexpr char16_t kNotepad[] = u"C:\\windows\\notepad.exe";

// Every channel of two pictures (alpha included) within `steps`.
void ExpectNear(const AlphaBitmap& actual, const AlphaBitmap& expected, int steps, const std::string& what) {
    ASSERT_EQ(actual.Width(), expected.Width()) << what;
    ASSERT_EQ(actual.Height(), expected.Height()) << what;
    int worst = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int a = static_cast<int>((actual.At(x, y) >> shift) & 0xFF);
                const int e = static_cast<int>((expected.At(x, y) >> shift) & 0xFF);
                worst = std::max(worst, std::abs(a - e));
            }
        }
    }
    EXPECT_LE(worst, steps) << what;
}

void ExpectNear(const Bitmap& actual, const Bitmap& expected, int steps, const std::string& what) {
    ExpectNear(AlphaBitmap::Opaque(actual), AlphaBitmap::Opaque(expected), steps, what);
}

// The icon drawn onto white, as every entry picture was made before.
Bitmap OnWhite(HICON icon, int width, int height) {
    const BitmapHandle canvas = ToHBitmap(Bitmap(width, height, kWhite));
    const MemoryDc dc(::CreateCompatibleDC(nullptr));
    {
        const SelectScope select(dc.Get(), canvas.Get());
        ::DrawIconEx(dc.Get(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    }
    return FromHBitmap(canvas.Get());
}

// An 8x8 icon made the way an icon with alpha is: a 32-bit colour bitmap in
// straight colour and a mask. The top-left pixel is clear, the one beside it
// half-transparent red, the rest opaque blue-green.
IconHandle IconWithAlpha() {
    AlphaBitmap picture(8, 8, MakeArgb(255, 0, 0x80, 0x90));
    picture.Set(0, 0, kClear);
    picture.Set(1, 0, Premultiply(128, 255, 0, 0));
    const BitmapHandle colour = ToStraightHBitmap(picture);
    const BitmapHandle mask(::CreateBitmap(8, 8, 1, 1, nullptr));
    ICONINFO parts{TRUE, 0, 0, mask.Get(), colour.Get()};
    return IconHandle(::CreateIconIndirect(&parts));
}

TEST(IconPicture, KeepsTheIconsAlphaAndOverWhiteIsTheIconOnWhite) {
    const IconHandle icon = IconWithAlpha();
    ASSERT_TRUE(icon);
    const AlphaBitmap picture = IconPicture(icon.Get(), 8, 8);
    EXPECT_EQ(picture.At(0, 0), kClear);
    AlphaBitmap expected(8, 8, MakeArgb(255, 0, 0x80, 0x90));
    expected.Set(0, 0, kClear);
    expected.Set(1, 0, Premultiply(128, 255, 0, 0));
    ExpectNear(picture, expected, 1, "alpha icon");
    EXPECT_EQ(OverBackground(picture, kWhite), OnWhite(icon.Get(), 8, 8));
}

TEST(IconPicture, AnIconWithoutAlphaTakesItsTransparencyFromItsMask) {
    // A 24-bit colour bitmap, black where the mask (left half set) makes it transparent.
    Bitmap colour(8, 8, MakePixel(0x20, 0x40, 0x60));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) colour.Set(x, y, 0);
    }
    const BitmapHandle colourBits = ToHBitmap(colour);
    const WORD maskRows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};  // word-aligned rows, high bits left
    const BitmapHandle mask(::CreateBitmap(8, 8, 1, 1, maskRows));
    ICONINFO parts{TRUE, 0, 0, mask.Get(), colourBits.Get()};
    const IconHandle icon(::CreateIconIndirect(&parts));
    ASSERT_TRUE(icon);
    AlphaBitmap expected(8, 8, MakeArgb(255, 0x20, 0x40, 0x60));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) expected.Set(x, y, kClear);
    }
    EXPECT_EQ(IconPicture(icon.Get(), 8, 8), expected);
}

TEST(EntryPictures, HoldEverySizeAndThe16x16OverWhiteIsTheOldPictureWithinOneStep) {
    const IconHandle icon = AssociatedIcon(kNotepad);
    ASSERT_TRUE(icon);
    const SIZE size = IconSize(icon.Get());
    const PictureSet pictures = EntryPictures(kNotepad);
    ASSERT_EQ(pictures.Images().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(pictures.Images()[i].Width(), kPictureSizes[i]);
    ExpectNear(OverBackground(pictures.Small(), kWhite), ScaleBitmap(OnWhite(icon.Get(), size.cx, size.cy), 16, 16), 1,
               "16x16 over white");
    // Program icons have transparent corners: the new picture does not paint them white.
    EXPECT_EQ(Alpha(pictures.Small().At(0, 0)), 0);
    EXPECT_EQ(Alpha(testing::ImageOfSize(pictures, 32).At(0, 0)), 0);
}

// A picture of every size with a clear corner, a half-transparent pixel and
// colours that differ by size, so a loader that took the wrong image shows.
PictureSet FourSizes() {
    const auto image = [](int size) {
        AlphaBitmap picture(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                picture.Set(x, y, MakeArgb(255, static_cast<std::uint8_t>(size * 4), static_cast<std::uint8_t>(x * 7),
                                           static_cast<std::uint8_t>(y * 7)));
            }
        }
        picture.Set(0, 0, kClear);
        picture.Set(1, 0, Premultiply(128, 0, 0, 255));
        return picture;
    };
    PictureSet set(image(16));
    for (const int size : {20, 24, 32}) set.AddLarger(image(size));
    return set;
}

struct IconFileTest : ::testing::Test {
    testing::ScratchFolder folder;
    std::u16string Write(const std::vector<std::uint8_t>& bytes) {
        const std::u16string path = folder.Path() + u"0123abcd.ico";
        WriteWholeFile(path, bytes);
        return path;
    }
    static IconHandle Load(const std::u16string& path, int size) {
        return IconHandle(static_cast<HICON>(::LoadImageW(nullptr, Wide(path), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
    }
};

TEST_F(IconFileTest, TheSystemLoaderTakesEachSizeFromAFileWithFourSizes) {
    const PictureSet pictures = FourSizes();
    const std::u16string path = Write(EncodeIcon(pictures));
    for (const int size : kPictureSizes) {
        const IconHandle icon = Load(path, size);
        ASSERT_TRUE(icon) << size;
        const SIZE loaded = IconSize(icon.Get());
        EXPECT_EQ(loaded.cx, size);
        EXPECT_EQ(loaded.cy, size);
        ExpectNear(IconPicture(icon.Get(), size, size), testing::ImageOfSize(pictures, size), 1,
                   "size " + std::to_string(size));
    }
    // The shell's own reader of icon locations, as jump lists use it, at the
    // size asked for. (Wine makes the small icon it hands back alongside from
    // the large image, so only the large one is compared here.)
    for (const int size : {20, 24, 32}) {
        HICON large = nullptr;
        HICON small = nullptr;
        ASSERT_EQ(::SHDefExtractIconW(Wide(path), 0, 0, &large, &small, MAKELONG(size, 16)), S_OK) << size;
        const IconHandle ownedLarge(large);
        const IconHandle ownedSmall(small);
        ExpectNear(IconPicture(large, size, size), testing::ImageOfSize(pictures, size), 1,
                   "shell " + std::to_string(size));
    }
}

TEST_F(IconFileTest, AnOldSingleImageFileStillLoadsAndIsStretchedForLargerSizes) {
    // The 1150-byte file every build wrote before: one opaque 16x16 image, a clear mask.
    Bitmap old(16, 16, MakePixel(0x30, 0x60, 0x90));
    old.Set(3, 4, MakePixel(0xFF, 0, 0));
    const std::vector<std::uint8_t> bytes = EncodeIcon(PictureSet(AlphaBitmap::Opaque(old)));
    ASSERT_EQ(bytes.size(), 1150u);
    const std::u16string path = Write(bytes);
    const IconHandle small = Load(path, 16);
    ASSERT_TRUE(small);
    EXPECT_EQ(OnWhite(small.Get(), 16, 16), old);
    const IconHandle large = Load(path, 32);
    ASSERT_TRUE(large);
    EXPECT_EQ(IconSize(large.Get()).cx, 32);
    // And the program's own reader gives the 16x16 image alone, as it was.
    const auto decoded = DecodeIcon(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Images().size(), 1u);
    EXPECT_EQ(OverBackground(decoded->Small(), kWhite), old);
}

// What `draw` paints onto a plain `background` of `size` x `size`.
template <class Draw>
Bitmap Painted(int size, Pixel background, Draw draw) {
    const BitmapHandle canvas = ToHBitmap(Bitmap(size, size, background));
    const MemoryDc dc(::CreateCompatibleDC(nullptr));
    {
        const SelectScope select(dc.Get(), canvas.Get());
        draw(dc.Get());
    }
    return FromHBitmap(canvas.Get());
}

TEST(PictureList, TheImageListAndEachSizeDrawWithTheirTransparency) {
    PictureList list;
    const PictureSet pictures = FourSizes();
    EXPECT_EQ(list.Append(PictureSet(AlphaBitmap(16, 16, MakeArgb(255, 1, 2, 3)))), 0);
    EXPECT_EQ(list.Append(pictures), 1);
    EXPECT_EQ(ImageList_GetImageCount(list.Images()), 2);
    const Pixel dark = MakePixel(0x20, 0x20, 0x20);
    // The 16x16 image through the image list, as the tree draws it at 96 dpi.
    const Bitmap fromList = Painted(16, dark, [&](HDC dc) {
        const IconHandle icon(ImageList_GetIcon(list.Images(), 1, ILD_TRANSPARENT));
        ::DrawIconEx(dc, 0, 0, icon.Get(), 16, 16, 0, nullptr, DI_NORMAL);
    });
    ExpectNear(fromList, OverBackground(pictures.Small(), dark), 1, "image list");
    EXPECT_EQ(fromList.At(0, 0), dark);
    for (const int size : {20, 24, 28}) {
        const Bitmap drawn = Painted(size, dark, [&](HDC dc) { list.Draw(dc, 1, 0, 0, size); });
        ExpectNear(drawn, OverBackground(pictures.At(size), dark), 1, "size " + std::to_string(size));
    }
    // Replaced as a whole: image list and sizes.
    ASSERT_TRUE(list.Replace(0, pictures));
    EXPECT_EQ(list.Picture(0), pictures);
    const Bitmap replaced = Painted(16, dark, [&](HDC dc) {
        ImageList_Draw(list.Images(), 0, dc, 0, 0, ILD_TRANSPARENT);
    });
    ExpectNear(replaced, OverBackground(pictures.Small(), dark), 1, "replaced");
    EXPECT_FALSE(list.Replace(2, pictures));
    // A picture that is clear all over (an icon the shell gives empty) shows
    // nothing, not a black square.
    EXPECT_EQ(list.Append(PictureSet(AlphaBitmap(16, 16))), 2);
    EXPECT_EQ(Painted(16, dark, [&](HDC dc) { ImageList_Draw(list.Images(), 2, dc, 0, 0, ILD_TRANSPARENT); }),
              Bitmap(16, 16, dark));
    EXPECT_EQ(Painted(16, dark, [&](HDC dc) {
                  const IconHandle icon(ImageList_GetIcon(list.Images(), 2, ILD_TRANSPARENT));
                  ::DrawIconEx(dc, 0, 0, icon.Get(), 16, 16, 0, nullptr, DI_NORMAL);
              }),
              Bitmap(16, 16, dark));
}

TEST(PictureList, AppendingAllAtOnceGivesTheSameImagesAsOneByOne) {
    // Opaque, with alpha, clear all over, half-transparent all over.
    std::vector<PictureSet> pictures{PictureSet(AlphaBitmap(16, 16, MakeArgb(255, 1, 2, 3))), FourSizes(),
                                     PictureSet(AlphaBitmap(16, 16)),
                                     PictureSet(AlphaBitmap(16, 16, Premultiply(128, 0x40, 0x80, 0xC0)))};
    const PictureSet group(AlphaBitmap(16, 16, MakeArgb(255, 9, 8, 7)));
    PictureList oneByOne;
    oneByOne.Append(group);
    for (const PictureSet& picture : pictures) oneByOne.Append(picture);
    PictureList allAtOnce;
    allAtOnce.Append(group);
    allAtOnce.AppendAll(pictures);
    allAtOnce.AppendAll({});  // nothing to add: nothing changes

    ASSERT_EQ(allAtOnce.Count(), 5);
    ASSERT_EQ(ImageList_GetImageCount(allAtOnce.Images()), 5);
    for (int index = 0; index < 5; ++index) {
        const std::string what = "image " + std::to_string(index);
        EXPECT_EQ(allAtOnce.Picture(index), oneByOne.Picture(index)) << what;
        for (const Pixel background : {kWhite, MakePixel(0x20, 0x20, 0x20)}) {
            const auto drawn = [&](const PictureList& list) {
                return Painted(16, background, [&](HDC dc) {
                    ImageList_Draw(list.Images(), index, dc, 0, 0, ILD_TRANSPARENT);
                });
            };
            const auto asIcon = [&](const PictureList& list) {
                return Painted(16, background, [&](HDC dc) {
                    const IconHandle icon(ImageList_GetIcon(list.Images(), index, ILD_TRANSPARENT));
                    ::DrawIconEx(dc, 0, 0, icon.Get(), 16, 16, 0, nullptr, DI_NORMAL);
                });
            };
            EXPECT_EQ(drawn(allAtOnce), drawn(oneByOne)) << what;
            EXPECT_EQ(asIcon(allAtOnce), asIcon(oneByOne)) << what;
        }
    }
}

}  // namespace
}  // namespace tarnlink::win32
