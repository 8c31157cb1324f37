#include "win32/ImageList.h"

#include "win32/Pictures.h"

namespace tarnlink::win32 {

// Room for 64 more images each time the list is full: start-up appends every
// stored picture, and a list that grew a few images at a time would copy its
// whole strip (and mask) again at each step.
ImageList::ImageList(int width, int height)
    : list_(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 64)) {}

int ImageList::Count() const { return ::ImageList_GetImageCount(list_.Get()); }

int ImageList::Add(const AlphaBitmap& picture) {
    const BitmapHandle bitmap = ToStraightHBitmap(picture);
    const BitmapHandle mask = ToMaskHBitmap(picture);
    return ::ImageList_Add(list_.Get(), bitmap.Get(), mask.Get());
}

int ImageList::AddAll(std::span<const AlphaBitmap* const> pictures) {
    if (pictures.empty()) return Count();
    int width = 0;
    int height = 0;
    ::ImageList_GetIconSize(list_.Get(), &width, &height);
    // Side by side: the list cuts a wide bitmap into images of its own width.
    AlphaBitmap strip(width * static_cast<int>(pictures.size()), height);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const AlphaBitmap& picture = *pictures[i];
        const int left = width * static_cast<int>(i);
        for (int y = 0; y < height && y < picture.Height(); ++y) {
            for (int x = 0; x < width && x < picture.Width(); ++x) strip.Set(left + x, y, picture.At(x, y));
        }
    }
    const BitmapHandle bitmap = ToStraightHBitmap(strip);
    const BitmapHandle mask = ToMaskHBitmap(strip);
    return ::ImageList_Add(list_.Get(), bitmap.Get(), mask.Get());
}

int ImageList::AddMasked(const Bitmap& picture, Pixel transparent) {
    const BitmapHandle bitmap = ToHBitmap(picture);
    const COLORREF key = RGB(Red(transparent), Green(transparent), Blue(transparent));
    return ::ImageList_AddMasked(list_.Get(), bitmap.Get(), key);
}

bool ImageList::Replace(int index, const AlphaBitmap& picture) {
    if (!Contains(index)) return false;
    const BitmapHandle bitmap = ToStraightHBitmap(picture);
    const BitmapHandle mask = ToMaskHBitmap(picture);
    return ::ImageList_Replace(list_.Get(), index, bitmap.Get(), mask.Get());
}

}  // namespace tarnlink::win32
