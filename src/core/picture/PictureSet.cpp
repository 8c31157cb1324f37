#include "core/picture/PictureSet.h"

#include <algorithm>
#include <utility>

#include "core/picture/ScaleBitmap.h"

namespace tarnlink {
namespace {

AlphaBitmap Sized(const AlphaBitmap& picture, int size) {
    if (picture.Width() == size && picture.Height() == size) return picture;
    return ScaleBitmap(picture, size, size);
}

bool IsLargerSize(int size) {
    return size != kSmallPictureSize && std::find(kPictureSizes.begin(), kPictureSizes.end(), size) != kPictureSizes.end();
}

}  // namespace

PictureSet::PictureSet(AlphaBitmap small) { images_.push_back(Sized(small, kSmallPictureSize)); }

PictureSet PictureSet::FromIcon(const AlphaBitmap& icon) {
    PictureSet set(ScaleBitmap(icon, kSmallPictureSize, kSmallPictureSize));
    const AlphaBitmap largest = Sized(icon, kLargestPictureSize);
    for (const int size : kPictureSizes) {
        if (size != kSmallPictureSize && size != kLargestPictureSize) set.AddLarger(Sized(largest, size));
    }
    set.AddLarger(largest);
    return set;
}

void PictureSet::AddLarger(AlphaBitmap image) {
    const int size = image.Width();
    if (image.Height() != size || !IsLargerSize(size) || Find(size)) return;
    const auto place = std::find_if(images_.begin(), images_.end(), [size](const AlphaBitmap& held) {
        return held.Width() > size;
    });
    images_.insert(place, std::move(image));
}

const AlphaBitmap* PictureSet::Find(int size) const {
    for (const AlphaBitmap& image : images_) {
        if (image.Width() == size) return &image;
    }
    return nullptr;
}

AlphaBitmap PictureSet::At(int size) const {
    for (const AlphaBitmap& image : images_) {
        if (image.Width() >= size) return Sized(image, size);
    }
    return ScaleNearest(images_.back(), size, size);
}

}  // namespace tarnlink
