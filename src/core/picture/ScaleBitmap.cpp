#include "core/picture/ScaleBitmap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarnlink {

std::int32_t RoundHalfUp(double value) {
    const double truncated = std::trunc(value);
    const auto t = static_cast<std::int32_t>(truncated);
    if (value - truncated >= 0.5) return value >= 0 ? t + 1 : t - 1;
    return t;
}

namespace {

// The inclusive source range [from, to] of a box edge pair, kept inside the
// source. Small sources would otherwise reach one past their end or come out
// empty; inside the source nothing changes.
std::pair<int, int> ClampedRange(float start, float end, int size) {
    const int from = std::clamp(RoundHalfUp(start), 0, size - 1);
    const int to = std::clamp(RoundHalfUp(end), 0, size - 1);
    return from <= to ? std::pair{from, to} : std::pair{to, to};
}

// The box averaging of both bitmap kinds: every channel of the 32-bit pixel
// (with alpha, premultiplied red, green and blue and alpha) on its own.
template <class Picture>
Picture ScaleBoxes(const Picture& source, int width, int height, Pixel empty) {
    Picture target(width, height, empty);
    const int ws = source.Width();
    const int hs = source.Height();
    if (ws == 0 || hs == 0 || target.Pixels().empty()) return target;

    // Single precision on purpose: the box edges are accumulated as floats.
    const float sx = static_cast<float>(ws) / static_cast<float>(width);
    const float sy = static_cast<float>(hs) / static_cast<float>(height);
    float y0 = 0;
    for (int i = 0; i < target.Height(); ++i) {
        float y1 = y0 + sy;
        if (!(y1 < static_cast<float>(hs))) y1 = static_cast<float>(hs - 1);
        const auto [top, bottom] = ClampedRange(y0, y1, hs);
        float x0 = 0;
        for (int j = 0; j < target.Width(); ++j) {
            float x1 = x0 + sx;
            if (!(x1 < static_cast<float>(ws))) x1 = static_cast<float>(ws - 1);
            const auto [left, right] = ClampedRange(x0, x1, ws);
            std::uint64_t sums[4] = {};
            std::uint64_t count = 0;
            for (int y = top; y <= bottom; ++y) {
                for (int x = left; x <= right; ++x) {
                    const Pixel p = source.At(x, y);
                    for (int c = 0; c < 4; ++c) sums[c] += (p >> (8 * c)) & 0xFFu;
                    ++count;
                }
            }
            Pixel average = 0;
            for (int c = 0; c < 4; ++c) {
                const auto value = RoundHalfUp(static_cast<double>(sums[c]) / static_cast<double>(count));
                average |= static_cast<Pixel>(value) << (8 * c);
            }
            target.Set(j, i, average);
            x0 = x1;
        }
        y0 = y1;
    }
    return target;
}

}  // namespace

Bitmap ScaleBitmap(const Bitmap& source, int width, int height) {
    return ScaleBoxes(source, width, height, kWhite);
}

AlphaBitmap ScaleBitmap(const AlphaBitmap& source, int width, int height) {
    return ScaleBoxes(source, width, height, kClear);
}

namespace {

template <class Picture>
Picture Nearest(const Picture& source, int width, int height) {
    Picture target(width, height);
    if (source.Width() <= 0 || source.Height() <= 0) return target;
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            target.Set(x, y, source.At(x * source.Width() / target.Width(), y * source.Height() / target.Height()));
        }
    }
    return target;
}

}  // namespace

Bitmap ScaleNearest(const Bitmap& source, int width, int height) { return Nearest(source, width, height); }

AlphaBitmap ScaleNearest(const AlphaBitmap& source, int width, int height) { return Nearest(source, width, height); }

}  // namespace tarnlink
