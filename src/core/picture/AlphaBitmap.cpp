#include "core/picture/AlphaBitmap.h"

#include <algorithm>

namespace tarnlink {
namespace {

std::uint8_t Scaled(unsigned value, unsigned alpha) { return static_cast<std::uint8_t>((value * alpha + 127) / 255); }

}  // namespace

Pixel Premultiply(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return MakeArgb(alpha, Scaled(red, alpha), Scaled(green, alpha), Scaled(blue, alpha));
}

Pixel Straight(Pixel premultiplied) {
    const unsigned alpha = Alpha(premultiplied);
    if (alpha == 0) return kClear;
    const auto channel = [alpha](std::uint8_t value) {
        return static_cast<std::uint8_t>(std::min(255u, (value * 255u + alpha / 2) / alpha));
    };
    return MakeArgb(static_cast<std::uint8_t>(alpha), channel(Red(premultiplied)), channel(Green(premultiplied)),
                    channel(Blue(premultiplied)));
}

AlphaBitmap::AlphaBitmap(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

AlphaBitmap AlphaBitmap::Opaque(const Bitmap& bitmap) {
    AlphaBitmap picture(bitmap.Width(), bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) picture.Set(x, y, bitmap.At(x, y) | 0xFF000000u);
    }
    return picture;
}

AlphaBitmap AlphaBitmap::Keyed(const Bitmap& bitmap, Pixel transparent) {
    AlphaBitmap picture = Opaque(bitmap);
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.At(x, y) == transparent) picture.Set(x, y, kClear);
        }
    }
    return picture;
}

Bitmap OverBackground(const AlphaBitmap& picture, Pixel background) {
    Bitmap composed(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Pixel p = picture.At(x, y);
            const unsigned rest = 255u - Alpha(p);
            const auto channel = [rest](std::uint8_t colour, std::uint8_t behind) {
                return static_cast<std::uint8_t>(std::min(255u, static_cast<unsigned>(colour) + Scaled(behind, rest)));
            };
            composed.Set(x, y, MakePixel(channel(Red(p), Red(background)), channel(Green(p), Green(background)),
                                         channel(Blue(p), Blue(background))));
        }
    }
    return composed;
}

}  // namespace tarnlink
