#include "win32/PictureList.h"

#include <utility>

#include "win32/Pictures.h"

namespace tarnlink::win32 {

PictureList::PictureList() = default;

int PictureList::Append(PictureSet picture) {
    images_.Add(picture.Small());
    pictures_.push_back(std::move(picture));
    return Count() - 1;
}

void PictureList::AppendAll(std::vector<PictureSet> pictures) {
    std::vector<const AlphaBitmap*> smalls;
    smalls.reserve(pictures.size());
    for (const PictureSet& picture : pictures) smalls.push_back(&picture.Small());
    images_.AddAll(smalls);
    pictures_.reserve(pictures_.size() + pictures.size());
    for (PictureSet& picture : pictures) pictures_.push_back(std::move(picture));
}

bool PictureList::Replace(int index, PictureSet picture) {
    if (!Contains(index) || !images_.Replace(index, picture.Small())) return false;
    pictures_[static_cast<std::size_t>(index)] = std::move(picture);
    return true;
}

void PictureList::Draw(HDC dc, int index, int x, int y, int size) const {
    if (Contains(index)) BlendPicture(dc, x, y, Picture(index).At(size));
}

}  // namespace tarnlink::win32
