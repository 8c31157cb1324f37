#pragma once
// A 32-bit bitmap with alpha: rows top to bottom, each pixel 0xAARRGGBB (the
// memory order of a 32-bit top-down DIB: blue, green, red, alpha) with red,
// green and blue premultiplied by alpha, as GDI's AlphaBlend takes them. So a
// pixel composes over a background b as colour + b * (255 - alpha) / 255, and
// averaging pixels and composing over a background commute.
#include <cstdint>
#include <vector>

#include "core/picture/Bitmap.h"

namespace tarnlink {

inline constexpr Pixel kClear = 0x00000000;

constexpr std::uint8_t Alpha(Pixel p) { return static_cast<std::uint8_t>(p >> 24); }
constexpr Pixel MakeArgb(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (Pixel{alpha} << 24) | MakePixel(red, green, blue);
}

// Straight colour (as icon files and image lists hold it) to premultiplied:
// each channel becomes (colour * alpha + 127) / 255.
Pixel Premultiply(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The straight colour of a premultiplied pixel, 0xAARRGGBB; a clear pixel is
// black. Premultiply(Straight(p)) gives p back for every valid pixel.
Pixel Straight(Pixel premultiplied);

class AlphaBitmap {
public:
    AlphaBitmap() = default;
    // A new bitmap starts out clear; negative sizes count as 0.
    AlphaBitmap(int width, int height, Pixel fill = kClear);
    // Every pixel opaque.
    static AlphaBitmap Opaque(const Bitmap& bitmap);
    // Opaque, except that every `transparent` pixel is clear.
    static AlphaBitmap Keyed(const Bitmap& bitmap, Pixel transparent);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel At(int x, int y) const { return pixels_[Offset(x, y)]; }
    void Set(int x, int y, Pixel pixel) { pixels_[Offset(x, y)] = pixel; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

    bool operator==(const AlphaBitmap&) const = default;

private:
    std::size_t Offset(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

// The picture composed over a plain background. Over white each channel is
// colour + 255 - alpha, exactly.
Bitmap OverBackground(const AlphaBitmap& picture, Pixel background);

}  // namespace tarnlink
