#include "core/iconstore/IconFile.h"

#include <algorithm>

#include "core/binary/ByteIo.h"

namespace tarnlink {
namespace {

constexpr std::uint32_t kIconDirSize = 6;
constexpr std::uint32_t kIconDirEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr int kMaxIconSide = 256;

std::size_t RowStride(std::size_t width, std::size_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

struct DirEntry {
    int width;
    int height;
    std::uint16_t bitCount;
    std::uint32_t size;
    std::uint32_t offset;
};

// One image of the file: a BITMAPINFOHEADER (or a larger version of it),
// palette, colour rows, then the AND mask, all bottom-up. Images without an
// alpha channel take their transparency from the mask.
std::optional<AlphaBitmap> DecodeImage(std::span<const std::uint8_t> image) {
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (image.size() >= 4 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), image.begin())) {
        return std::nullopt;
    }
    ByteReader in(image);
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t doubleHeight = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    if (!in.ReadU32(headerSize) || headerSize < kInfoHeaderSize || headerSize > image.size()) return std::nullopt;
    in.ReadI32(width);
    in.ReadI32(doubleHeight);
    in.ReadU16(planes);
    in.ReadU16(bitCount);
    in.ReadU32(compression);
    in.Skip(12);  // image size, resolution
    in.ReadU32(colorsUsed);
    // The stored height covers the colour rows and the mask rows.
    const int height = doubleHeight / 2;
    if (width < 1 || width > kMaxIconSide || doubleHeight % 2 != 0 || height < 1 || height > kMaxIconSide) {
        return std::nullopt;
    }
    if (compression != 0) return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return std::nullopt;
    if (colorsUsed > 256) return std::nullopt;
    const std::size_t paletteSize = bitCount <= 8 ? (colorsUsed != 0 ? colorsUsed : (1u << bitCount)) : colorsUsed;
    if (bitCount <= 8 && paletteSize > (1u << bitCount)) return std::nullopt;

    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t paletteAt = headerSize;
    const std::size_t colourAt = paletteAt + paletteSize * 4;
    const std::size_t colourStride = RowStride(w, bitCount);
    const std::size_t maskAt = colourAt + colourStride * h;
    const std::size_t maskStride = RowStride(w, 1);
    if (maskAt > image.size()) return std::nullopt;
    // Some writers leave the mask out of 32-bit images; their alpha says it all.
    const bool hasMask = maskAt + maskStride * h <= image.size();
    if (!hasMask && bitCount != 32) return std::nullopt;

    bool usesAlpha = false;
    if (bitCount == 32) {
        for (std::size_t y = 0; y < h && !usesAlpha; ++y) {
            for (std::size_t x = 0; x < w && !usesAlpha; ++x) usesAlpha = image[colourAt + y * colourStride + x * 4 + 3] != 0;
        }
    }

    AlphaBitmap picture(width, height);
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t colourRow = colourAt + row * colourStride;
        const std::size_t maskRow = maskAt + row * maskStride;
        const int y = height - 1 - static_cast<int>(row);
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t blue = 0, green = 0, red = 0, alpha = 255;
            if (bitCount <= 8) {
                const std::size_t bit = x * bitCount;
                const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
                const std::size_t index = (image[colourRow + bit / 8] >> shift) & ((1u << bitCount) - 1);
                if (index < paletteSize) {
                    blue = image[paletteAt + index * 4];
                    green = image[paletteAt + index * 4 + 1];
                    red = image[paletteAt + index * 4 + 2];
                }
            } else {
                const std::size_t at = colourRow + x * (bitCount / 8);
                blue = image[at];
                green = image[at + 1];
                red = image[at + 2];
                if (usesAlpha) alpha = image[at + 3];
            }
            if (!usesAlpha && hasMask && (image[maskRow + x / 8] & (0x80u >> (x % 8))) != 0) alpha = 0;
            picture.Set(static_cast<int>(x), y, Premultiply(alpha, red, green, blue));
        }
    }
    return picture;
}


void WriteImage(ByteWriter& out, const AlphaBitmap& image) {
    const int size = image.Width();
    const std::uint32_t maskStride = static_cast<std::uint32_t>(RowStride(static_cast<std::size_t>(size), 1));
    out.WriteU32(kInfoHeaderSize);
    out.WriteI32(size);
    out.WriteI32(size * 2);  // colour rows and mask rows
    out.WriteU16(1);
    out.WriteU16(32);
    out.WriteU32(0);  // uncompressed
    out.WriteU32(ImageBytes(size) - kInfoHeaderSize);
    out.WriteU32(0);
    out.WriteU32(0);
    out.WriteU32(0);
    out.WriteU32(0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Pixel p = Straight(image.At(x, y));
            out.WriteU8(Blue(p));
            out.WriteU8(Green(p));
            out.WriteU8(Red(p));
            out.WriteU8(Alpha(p));
        }
    }
    // The AND mask for readers without alpha: set where the picture is clear
    // (whose colour is black, so such readers draw those pixels unchanged).
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < size; ++x) {
            if (Alpha(image.At(x, y)) == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
        out.WriteBytes(row);
    }
}

std::vector<DirEntry> Ranked(std::vector<DirEntry> entries) {
    // The 16x16 image first, else the largest; deeper colours first. The next
    // candidate is tried when one cannot be read.
    std::stable_sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        const bool aExact = a.width == kIconSize && a.height == kIconSize;
        const bool bExact = b.width == kIconSize && b.height == kIconSize;
        if (aExact != bExact) return aExact;
        if (a.width * a.height != b.width * b.height) return a.width * a.height > b.width * b.height;
        return a.bitCount > b.bitCount;
    });
    return entries;
}

std::optional<AlphaBitmap> DecodeEntry(std::span<const std::uint8_t> bytes, const DirEntry& e) {
    if (e.offset > bytes.size() || e.size > bytes.size() - e.offset) return std::nullopt;
    return DecodeImage(bytes.subspan(e.offset, e.size));
}

}  // namespace

std::uint32_t ImageBytes(int size) {
    const auto side = static_cast<std::size_t>(size);
    return static_cast<std::uint32_t>(kInfoHeaderSize + side * side * 4 + RowStride(side, 1) * side);
}

std::vector<std::uint8_t> EncodeIcon(const PictureSet& pictures) {
    const std::vector<AlphaBitmap>& images = pictures.Images();
    const auto count = static_cast<std::uint32_t>(images.size());
    ByteWriter out;
    out.WriteU16(0);  // reserved
    out.WriteU16(1);  // an icon, not a cursor
    out.WriteU16(static_cast<std::uint16_t>(count));
    std::uint32_t offset = kIconDirSize + kIconDirEntrySize * count;
    for (const AlphaBitmap& image : images) {
        out.WriteU8(static_cast<std::uint8_t>(image.Width()));
        out.WriteU8(static_cast<std::uint8_t>(image.Height()));
        out.WriteU8(0);   // no palette
        out.WriteU8(0);   // reserved
        out.WriteU16(1);  // planes
        out.WriteU16(32);
        out.WriteU32(ImageBytes(image.Width()));
        out.WriteU32(offset);
        offset += ImageBytes(image.Width());
    }
    for (const AlphaBitmap& image : images) WriteImage(out, image);
    return out.Take();
}

std::optional<PictureSet> DecodeIcon(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    std::uint16_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t count = 0;
    if (!in.ReadU16(reserved) || !in.ReadU16(type) || !in.ReadU16(count) || reserved != 0 || type != 1) {
        return std::nullopt;
    }
    std::vector<DirEntry> entries;
    for (std::uint16_t i = 0; i < count && in.Remaining() >= kIconDirEntrySize; ++i) {
        std::uint8_t width = 0, height = 0, ignored = 0;
        DirEntry e{};
        in.ReadU8(width);
        in.ReadU8(height);
        in.ReadU8(ignored);
        in.ReadU8(ignored);
        in.Skip(2);  // planes
        in.ReadU16(e.bitCount);
        in.ReadU32(e.size);
        in.ReadU32(e.offset);
        e.width = width == 0 ? kMaxIconSide : width;
        e.height = height == 0 ? kMaxIconSide : height;
        entries.push_back(e);
    }
    entries = Ranked(std::move(entries));

    std::optional<PictureSet> pictures;
    for (const DirEntry& e : entries) {
        if (std::optional<AlphaBitmap> small = DecodeEntry(bytes, e)) {
            pictures.emplace(std::move(*small));  // scaled to 16x16 when it is larger
            break;
        }
    }
    if (!pictures) return std::nullopt;
    // The larger sizes the file holds as they are; a file without them (as
    // every icon file written before they existed) gives the 16x16 image alone.
    for (const DirEntry& e : entries) {
        const bool wanted = e.width != kIconSize && e.width == e.height &&
                            std::find(kPictureSizes.begin(), kPictureSizes.end(), e.width) != kPictureSizes.end();
        if (!wanted || pictures->Find(e.width)) continue;
        if (std::optional<AlphaBitmap> image = DecodeEntry(bytes, e);
            image && image->Width() == e.width && image->Height() == e.height) {
            pictures->AddLarger(std::move(*image));
        }
    }
    return pictures;
}

}  // namespace tarnlink
