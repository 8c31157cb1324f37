#pragma once
// A plain 32-bit bitmap: rows top to bottom, each pixel 0x00RRGGBB (the
// memory order of a 32-bit top-down DIB: blue, green, red, unused byte).
#include <cstdint>
#include <vector>

namespace tarnlink {

using Pixel = std::uint32_t;

inline constexpr Pixel kWhite = 0x00FFFFFF;

constexpr Pixel MakePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}
constexpr std::uint8_t Red(Pixel p) { return static_cast<std::uint8_t>(p >> 16); }
constexpr std::uint8_t Green(Pixel p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t Blue(Pixel p) { return static_cast<std::uint8_t>(p); }

class Bitmap {
public:
    Bitmap() = default;
    // A new bitmap starts out white; negative sizes count as 0.
    Bitmap(int width, int height, Pixel fill = kWhite);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel At(int x, int y) const { return pixels_[Offset(x, y)]; }
    void Set(int x, int y, Pixel pixel) { pixels_[Offset(x, y)] = pixel; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t Offset(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace tarnlink
