#pragma once
// Box-averaging scaler for entry pictures (icon-sized sources to 16x16, and
// to the larger sizes of a picture set).
#include <cstdint>

#include "core/picture/AlphaBitmap.h"
#include "core/picture/Bitmap.h"

namespace tarnlink {

// Rounds halves away from zero for values >= 0; negative values are truncated
// toward zero (their fractional part is never 0.5 or more).
std::int32_t RoundHalfUp(double value);

// Each target pixel averages, channel by channel, the source pixels from the
// rounded start to the rounded end of its box, both ends included, so
// neighbours share their border pixels. Boxes are clamped to the source, and a
// box that would be empty takes its nearest source pixel. A source without
// pixels gives a white picture.
Bitmap ScaleBitmap(const Bitmap& source, int width, int height);
// The same boxes, ranges and rounding applied to premultiplied red, green and
// blue and to alpha. Composed over white, the result equals ScaleBitmap of the
// source composed over white, within one step per channel (each side rounds
// once). A source without pixels gives a clear picture.
AlphaBitmap ScaleBitmap(const AlphaBitmap& source, int width, int height);

// Nearest-neighbour scaling, for drawing design pictures crisply at high DPI.
Bitmap ScaleNearest(const Bitmap& source, int width, int height);
AlphaBitmap ScaleNearest(const AlphaBitmap& source, int width, int height);

}  // namespace tarnlink
