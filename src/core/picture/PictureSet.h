#pragma once
// One entry picture at the sizes it is shown at: 16x16 (the window at 100 %
// and the jump list's small icons), and 20x20, 24x24 and 32x32 for 125, 150
// and 200 % display scaling, where the shell and the window would otherwise
// blow up the 16x16 image.
#include <array>
#include <vector>

#include "core/picture/AlphaBitmap.h"

namespace tarnlink {

inline constexpr int kSmallPictureSize = 16;
inline constexpr std::array<int, 4> kPictureSizes = {16, 20, 24, 32};
inline constexpr int kLargestPictureSize = 32;

class PictureSet {
public:
    // A set of the 16x16 image alone (a picture without larger images, such
    // as one loaded from an older icon file). A picture of another size is
    // scaled to 16x16 first.
    explicit PictureSet(AlphaBitmap small);

    // The picture of an icon drawn at its own size (normally 32x32, larger at
    // high DPI): the 16x16 image box-averaged from it; the 32x32 image as it
    // is, or box-averaged from a larger icon; 20x20 and 24x24 box-averaged
    // from the 32x32 image.
    static PictureSet FromIcon(const AlphaBitmap& icon);

    // Adds a larger image; ignored unless its size is one of kPictureSizes
    // above 16, square, and not held yet. The images stay ordered by size.
    void AddLarger(AlphaBitmap image);

    const AlphaBitmap& Small() const { return images_.front(); }
    // Ascending by size, the 16x16 image first.
    const std::vector<AlphaBitmap>& Images() const { return images_; }
    // The image of exactly `size`, or none.
    const AlphaBitmap* Find(int size) const;

    // The picture at `size` x `size` for the screen: the image of that size,
    // else the nearest larger one box-averaged down, else the largest one
    // stretched (pixel by pixel, as the 16x16 image has always been).
    AlphaBitmap At(int size) const;

    bool operator==(const PictureSet&) const = default;

private:
    std::vector<AlphaBitmap> images_;
};

}  // namespace tarnlink
