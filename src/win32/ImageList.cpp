#include "win32/ImageList.h"

#include "win32/Pictures.h"

namespace tarnlink::win32 {

ImageList::ImageList(int width, int height)
    : list_(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 1)), width_(width), height_(height) {}

int ImageList::Count() const { return ::ImageList_GetImageCount(list_.Get()); }

int ImageList::Add(const Bitmap& picture) {
    const BitmapHandle bitmap = ToHBitmap(picture);
    return ::ImageList_Add(list_.Get(), bitmap.Get(), nullptr);
}

int ImageList::Add(const AlphaBitmap& picture) {
    const BitmapHandle bitmap = ToStraightHBitmap(picture);
    return ::ImageList_Add(list_.Get(), bitmap.Get(), nullptr);
}

int ImageList::AddMasked(const Bitmap& picture, Pixel transparent) {
    const BitmapHandle bitmap = ToHBitmap(picture);
    const COLORREF key = RGB(Red(transparent), Green(transparent), Blue(transparent));
    return ::ImageList_AddMasked(list_.Get(), bitmap.Get(), key);
}

bool ImageList::Replace(int index, const Bitmap& picture) {
    if (!Contains(index)) return false;
    const BitmapHandle bitmap = ToHBitmap(picture);
    return ::ImageList_Replace(list_.Get(), index, bitmap.Get(), nullptr);
}

bool ImageList::Replace(int index, const AlphaBitmap& picture) {
    if (!Contains(index)) return false;
    const BitmapHandle bitmap = ToStraightHBitmap(picture);
    return ::ImageList_Replace(list_.Get(), index, bitmap.Get(), nullptr);
}

Bitmap ImageList::Picture(int index) const {
    if (!Contains(index)) return {};
    IMAGEINFO info{};
    if (!::ImageList_GetImageInfo(list_.Get(), index, &info)) return {};
    const Bitmap whole = FromHBitmap(info.hbmImage);
    Bitmap picture(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int sx = info.rcImage.left + x;
            const int sy = info.rcImage.top + y;
            if (sx < whole.Width() && sy < whole.Height()) picture.Set(x, y, whole.At(sx, sy));
        }
    }
    return picture;
}

}  // namespace tarnlink::win32
