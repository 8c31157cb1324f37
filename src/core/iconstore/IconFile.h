#pragma once
// The icon files of the icon store: standard single-image .ico files.
//
// Writing: one 16x16 image, 32 bits per pixel, stored as a bitmap (BGRA rows
// bottom-up, every pixel opaque) followed by an all-clear AND mask: 1150 bytes
// that Windows, the image list and any icon viewer read back.
//
// Reading is done here rather than by the system so that a damaged or hostile
// file costs nothing but the fallback picture, and so that the pictures come
// back exactly as the window's plain bitmaps hold them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/picture/Bitmap.h"

namespace tarnlink {

inline constexpr int kIconSize = 16;

// A picture of another size is first scaled to 16x16 the way entry pictures are.
std::vector<std::uint8_t> EncodeIcon(const Bitmap& picture);

// The picture of an icon file, as a 16x16 bitmap with transparent parts white
// (as entry pictures are drawn). Takes the 16x16 image when the file has one,
// else the largest, and scales it down. Reads uncompressed bitmap images of 1,
// 4, 8, 24 and 32 bits per pixel up to 256x256; anything else (PNG images, a
// damaged file) gives none, and the window shows its fallback picture.
std::optional<Bitmap> DecodeIcon(std::span<const std::uint8_t> bytes);

}  // namespace tarnlink
