#pragma once
// The icon files of the icon store: standard Windows .ico files.
//
// Writing: every image of the picture set, the 16x16 image first, then 20x20,
// 24x24 and 32x32 as the set holds them; each 32 bits per pixel, stored as a
// bitmap (BGRA rows bottom-up, straight alpha) followed by an AND mask set
// where the picture is clear. A set of the 16x16 image alone gives 1150 bytes,
// all four sizes 9622 bytes. Readers that take the first image get the 16x16
// one; the shell picks the size it shows.
//
// Reading is done here rather than by the system so that a damaged or hostile
// file costs nothing but the fallback picture, and so that the pictures come
// back exactly as they were written.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/picture/PictureSet.h"

namespace tarnlink {

inline constexpr int kIconSize = kSmallPictureSize;

std::vector<std::uint8_t> EncodeIcon(const PictureSet& pictures);

// The bytes one image of `size` x `size` takes in a written file.
std::uint32_t ImageBytes(int size);

// The picture set of an icon file. Its 16x16 image is the file's 16x16 image
// when it has one, else its largest, scaled down; an image without alpha takes
// its transparency from its mask. Images of 20x20, 24x24 and 32x32 are kept as
// the file holds them; a file with none (every file written before they
// existed) gives the 16x16 image alone. Reads uncompressed bitmap images of 1,
// 4, 8, 24 and 32 bits per pixel up to 256x256; a file with none of them (PNG
// images only, a damaged file) gives none, and the window shows its fallback
// picture.
std::optional<PictureSet> DecodeIcon(std::span<const std::uint8_t> bytes);

}  // namespace tarnlink
