#pragma once
// The image list `Icons` of the window with every picture's larger images
// beside it: the 16x16 images live in the image list (32-bit with alpha), as
// the tree and the icon store have always used them, and each position also
// keeps its whole picture set, so that the icon files and the window at high
// DPI get the sharp sizes. Pictures are appended and replaced as a whole.
#include <windows.h>

#include <span>
#include <vector>

#include "core/picture/PictureSet.h"
#include "win32/ImageList.h"

namespace tarnlink::win32 {

class PictureList {
public:
    PictureList();
    PictureList(const PictureList&) = delete;
    PictureList& operator=(const PictureList&) = delete;

    HIMAGELIST Images() const { return images_.Get(); }
    int Count() const { return static_cast<int>(pictures_.size()); }
    bool Contains(int index) const { return index >= 0 && index < Count(); }
    // Answers the new picture's index.
    int Append(PictureSet picture);
    // Appends several pictures at once (start-up's whole icon store).
    void AppendAll(std::vector<PictureSet> pictures);
    bool Replace(int index, PictureSet picture);
    // The picture at `index`; Contains(index) must hold.
    const PictureSet& Picture(int index) const { return pictures_[static_cast<std::size_t>(index)]; }
    // Every picture by position.
    std::span<const PictureSet> Pictures() const { return pictures_; }

    // Draws picture `index` at (x, y), `size` pixels square: from the image of
    // that size, or the nearest larger one scaled down (PictureSet::At).
    void Draw(HDC dc, int index, int x, int y, int size) const;

private:
    ImageList images_{kSmallPictureSize, kSmallPictureSize};
    std::vector<PictureSet> pictures_;
};

}  // namespace tarnlink::win32
