#include "core/iconstore/IconFile.h"

#include <gtest/gtest.h>

#include <functional>

#include "picture/ImageOfSize.h"
#include "core/binary/ByteIo.h"

namespace tarnlink {
namespace {

using Bytes = std::vector<std::uint8_t>;

Pixel Gradient(int x, int y) { return MakePixel(static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 0x80); }

TEST(IconFile, AnOpaque16x16PictureAloneIsWrittenAsEveryFileBefore) {
    Bitmap picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.Set(x, y, Gradient(x, y));
    }
    const PictureSet set(AlphaBitmap::Opaque(picture));
    const Bytes bytes = EncodeIcon(set);
    ASSERT_EQ(bytes.size(), 1150u);
    const Bytes header = {
        0, 0, 1, 0, 1, 0,                                  // reserved, icon, one image
        16, 16, 0, 0, 1, 0, 32, 0, 0x68, 0x04, 0, 0, 22, 0, 0, 0,  // 16x16, 32 bits, 1128 bytes at 22
        40, 0, 0, 0, 16, 0, 0, 0, 32, 0, 0, 0, 1, 0, 32, 0,  // header size, width, twice the height, planes, bits
        0, 0, 0, 0, 0x40, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 62), header);
    // Rows bottom-up, blue green red alpha.
    EXPECT_EQ(Bytes(bytes.begin() + 62, bytes.begin() + 70), (Bytes{0x80, 0xF0, 0x00, 0xFF, 0x80, 0xF0, 0x10, 0xFF}));
    EXPECT_EQ(Bytes(bytes.begin() + 62 + 1020, bytes.begin() + 62 + 1024), (Bytes{0x80, 0x00, 0xF0, 0xFF}));
    EXPECT_EQ(Bytes(bytes.begin() + 62 + 1024, bytes.end()), Bytes(64, 0));
    // Read back: the 16x16 image alone, as it was.
    EXPECT_EQ(DecodeIcon(bytes), set);
    EXPECT_EQ(OverBackground(DecodeIcon(bytes)->Small(), kWhite), picture);
}

// A picture with a clear top-left pixel, a half-transparent one beside it and
// an opaque gradient elsewhere, at `size`.
AlphaBitmap Transparent(int size) {
    AlphaBitmap picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) picture.Set(x, y, MakeArgb(255, static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 7), 0x80));
    }
    picture.Set(0, 0, kClear);
    picture.Set(1, 0, Premultiply(128, 255, 0, 0));
    return picture;
}

PictureSet FourSizes() {
    PictureSet set(Transparent(16));
    for (int size : {20, 24, 32}) set.AddLarger(Transparent(size));
    return set;
}

TEST(IconFile, WritesThe16x16FirstThenTheLargerSizesWithAlphaAndAMaskFromIt) {
    const Bytes bytes = EncodeIcon(FourSizes());
    ASSERT_EQ(bytes.size(), 9622u);
    const Bytes directory = {
        0, 0, 1, 0, 4, 0,                                            // four images
        16, 16, 0, 0, 1, 0, 32, 0, 0x68, 0x04, 0, 0, 70, 0, 0, 0,       // 1128 bytes at 70
        20, 20, 0, 0, 1, 0, 32, 0, 0xB8, 0x06, 0, 0, 0xAE, 0x04, 0, 0,  // 1720 at 1198
        24, 24, 0, 0, 1, 0, 32, 0, 0x88, 0x09, 0, 0, 0x66, 0x0B, 0, 0,  // 2440 at 2918
        32, 32, 0, 0, 1, 0, 32, 0, 0xA8, 0x10, 0, 0, 0xEE, 0x14, 0, 0,  // 4264 at 5358
    };
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 70), directory);
    for (const auto& [at, size] : {std::pair{70, 16}, {1198, 20}, {2918, 24}, {5358, 32}}) {
        const std::size_t image = static_cast<std::size_t>(at);
        // Width, twice the height, 32 bits.
        EXPECT_EQ(bytes[image + 4], size) << size;
        EXPECT_EQ(bytes[image + 8], 2 * size) << size;
        EXPECT_EQ(bytes[image + 14], 32) << size;
        // The top row is the last colour row: clear black, then half-transparent
        // red in straight colour.
        const std::size_t topRow = image + 40 + static_cast<std::size_t>((size - 1) * size * 4);
        EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(topRow), bytes.begin() + static_cast<std::ptrdiff_t>(topRow) + 8),
                  (Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0x80}))
            << size;
        // The mask's top row (its last) has the clear pixel set, nothing else.
        const std::size_t maskStride = static_cast<std::size_t>((size + 31) / 32 * 4);
        const std::size_t maskTop = image + 40 + static_cast<std::size_t>(size * size * 4) + maskStride * static_cast<std::size_t>(size - 1);
        EXPECT_EQ(bytes[maskTop], 0x80) << size;
        EXPECT_EQ(bytes[maskTop - maskStride], 0x00) << size;
    }
    EXPECT_EQ(DecodeIcon(bytes), FourSizes());
}
// Icon files as other programs write them, for the reader.
struct Image {
    int width;
    int height;
    int bits;
    std::vector<std::uint32_t> palette;              // 0x00RRGGBB
    std::function<std::uint32_t(int, int)> value;    // palette index, or 0xAARRGGBB
    std::function<bool(int, int)> masked = nullptr;  // transparent by the AND mask
    bool withMask = true;
};

Bytes Dib(const Image& im) {
    ByteWriter out;
    out.WriteU32(40);
    out.WriteI32(im.width);
    out.WriteI32(im.height * 2);
    out.WriteU16(1);
    out.WriteU16(static_cast<std::uint16_t>(im.bits));
    for (int i = 0; i < 4; ++i) out.WriteU32(0);         // compression, size, resolution
    out.WriteU32(static_cast<std::uint32_t>(im.palette.size()));  // colours used
    out.WriteU32(0);
    for (std::uint32_t c : im.palette) out.WriteU32(c);
    const int stride = (im.width * im.bits + 31) / 32 * 4;
    for (int y = im.height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < im.width; ++x) {
            const std::uint32_t v = im.value(x, y);
            if (im.bits <= 8) {
                const int bit = x * im.bits;
                row[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(v << (8 - im.bits - bit % 8));
            } else {
                for (int b = 0; b < im.bits / 8; ++b) {
                    row[static_cast<std::size_t>(x * (im.bits / 8) + b)] = static_cast<std::uint8_t>(v >> (8 * b));
                }
            }
        }
        out.WriteBytes(row);
    }
    if (!im.withMask) return out.Take();
    const int maskStride = (im.width + 31) / 32 * 4;
    for (int y = im.height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < im.width; ++x) {
            if (im.masked && im.masked(x, y)) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.WriteBytes(row);
    }
    return out.Take();
}

Bytes Ico(const std::vector<Image>& images) {
    ByteWriter out;
    out.WriteU16(0);
    out.WriteU16(1);
    out.WriteU16(static_cast<std::uint16_t>(images.size()));
    std::vector<Bytes> dibs;
    for (const Image& im : images) dibs.push_back(Dib(im));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.WriteU8(static_cast<std::uint8_t>(images[i].width));
        out.WriteU8(static_cast<std::uint8_t>(images[i].height));
        out.WriteU16(0);
        out.WriteU16(1);
        out.WriteU16(static_cast<std::uint16_t>(images[i].bits));
        out.WriteU32(static_cast<std::uint32_t>(dibs[i].size()));
        out.WriteU32(offset);
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    for (const Bytes& d : dibs) out.WriteBytes(d);
    return out.Take();
}

bool LeftHalf(int x, int) { return x < 8; }

// What a 16x16 decode must give: `inner` where opaque, white where masked.
Bitmap Expected(const std::function<Pixel(int, int)>& pixel) {
    Bitmap b(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) b.Set(x, y, pixel(x, y));
    }
    return b;
}

TEST(IconFile, ReadsTheCommonBitmapForms) {
    const Pixel green = MakePixel(0, 0x80, 0);
    const auto greenRightHalf = Expected([&](int x, int) { return x < 8 ? kWhite : green; });
    struct Case {
        const char* what;
        Bytes bytes;
        Bitmap picture;  // the 16x16 image over white, as every file has always been read
        std::vector<int> sizes = {16};
    } cases[] = {
        {"1 bit with a mask", Ico({{16, 16, 1, {0x000000, 0x008000}, [](int, int) { return 1u; }, LeftHalf}}),
         greenRightHalf},
        {"4 bits", Ico({{16, 16, 4, std::vector<std::uint32_t>(16, 0x008000), [](int x, int) { return x % 16u; }, LeftHalf}}),
         greenRightHalf},
        {"8 bits with a short palette", Ico({{16, 16, 8, {0x008000}, [](int, int) { return 0u; }, LeftHalf}}),
         greenRightHalf},
        {"24 bits", Ico({{16, 16, 24, {}, [](int x, int y) { return Gradient(x, y); }}}), Expected(Gradient)},
        {"32 bits, alpha over white",
         Ico({{16, 16, 32, {}, [](int x, int) { return x < 8 ? 0x00000000u : 0x80000000u; }, nullptr, false}}),
         Expected([](int x, int) { return x < 8 ? kWhite : MakePixel(0x7F, 0x7F, 0x7F); })},
        {"32 bits without alpha uses the mask",
         Ico({{16, 16, 32, {}, [](int, int) { return 0x00008000u; }, LeftHalf}}), greenRightHalf},
        {"the 16x16 image among others, the 32x32 kept",
         Ico({{32, 32, 32, {}, [](int, int) { return 0xFF0000FFu; }},
              {16, 16, 24, {}, [](int x, int y) { return Gradient(x, y); }}}),
         Expected(Gradient), {16, 32}},
        {"a larger image alone is scaled, and kept", Ico({{32, 32, 24, {}, [](int, int) { return 0x00112233u; }}}),
         Bitmap(16, 16, 0x112233), {16, 32}},
        {"only the sizes of entry pictures are kept",
         Ico({{16, 16, 24, {}, [](int x, int y) { return Gradient(x, y); }},
              {48, 48, 24, {}, [](int, int) { return 0u; }},
              {20, 24, 24, {}, [](int, int) { return 0u; }},
              {24, 24, 8, {0x008000}, [](int, int) { return 0u; }}}),
         Expected(Gradient), {16, 24}},
    };
    for (const Case& c : cases) {
        const auto decoded = DecodeIcon(c.bytes);
        ASSERT_TRUE(decoded.has_value()) << c.what;
        EXPECT_EQ(OverBackground(decoded->Small(), kWhite), c.picture) << c.what;
        std::vector<int> sizes;
        for (const AlphaBitmap& image : decoded->Images()) sizes.push_back(image.Width());
        EXPECT_EQ(sizes, c.sizes) << c.what;
    }
    // Masked parts are clear, not white.
    const auto masked = DecodeIcon(Ico({{16, 16, 4, std::vector<std::uint32_t>(16, 0x008000), [](int, int) { return 1u; }, LeftHalf}}));
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->Small().At(0, 0), kClear);
    EXPECT_EQ(masked->Small().At(8, 0), MakeArgb(255, 0, 0x80, 0));
}

TEST(IconFile, ALargerImageThatCannotBeReadIsLeftOut) {
    Bytes bytes = EncodeIcon(FourSizes());
    bytes[1198 + 16] = 1;  // the 20x20 image compressed
    const auto decoded = DecodeIcon(bytes);
    ASSERT_TRUE(decoded.has_value());
    std::vector<int> sizes;
    for (const AlphaBitmap& image : decoded->Images()) sizes.push_back(image.Width());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32}));
    EXPECT_EQ(testing::ImageOfSize(*decoded, 32), Transparent(32));
}

TEST(IconFile, RefusesWhatItCannotRead) {
    const Bytes good = EncodeIcon(PictureSet(AlphaBitmap(16, 16, 0xFF123456)));
    auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> values) {
        Bytes b = good;
        std::copy(values.begin(), values.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    Bytes png = good;
    const Bytes pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(pngSignature.begin(), pngSignature.end(), png.begin() + 22);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"a cursor", patched(2, {2})},
        {"no images", patched(4, {0})},
        {"image past the end", patched(18, {0x70, 0x04})},
        {"cut inside the colour rows", Bytes(good.begin(), good.begin() + 500)},
        {"compressed", patched(38, {1})},
        {"16 bits per pixel", patched(36, {16})},
        {"odd stored height", patched(30, {33})},
        {"huge width", patched(26, {0, 0x10})},
        {"negative height", patched(30, {0xE0, 0xFF, 0xFF, 0xFF})},
        {"a PNG image", png},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeIcon(c.bytes), std::nullopt) << c.what;
}

}  // namespace
}  // namespace tarnlink
