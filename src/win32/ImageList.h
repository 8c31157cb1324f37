#pragma once
// An owned 32-bit image list of 16x16 pictures, as the tree and the buttons use them.
#include <windows.h>
#include <commctrl.h>

#include <span>

#include "core/picture/AlphaBitmap.h"
#include "core/picture/Bitmap.h"
#include "win32/Handles.h"

namespace tarnlink::win32 {

struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle list) { ::ImageList_Destroy(list); }
};
using ImageListHandle = UniqueHandle<ImageListTraits>;

class ImageList {
public:
    ImageList(int width, int height);
    HIMAGELIST Get() const { return list_.Get(); }
    int Count() const;
    // Appends a picture with alpha (a 32-bit image with straight alpha, as the
    // list keeps it, and a mask of its clear pixels); answers the new image's index.
    int Add(const AlphaBitmap& picture);
    // Appends several pictures of the list's size in one call (one strip and
    // one mask for all of them); answers the first new image's index.
    int AddAll(std::span<const AlphaBitmap* const> pictures);
    // Appends with every `transparent` pixel masked out.
    int AddMasked(const Bitmap& picture, Pixel transparent);
    bool Replace(int index, const AlphaBitmap& picture);
    bool Contains(int index) const { return index >= 0 && index < Count(); }

private:
    ImageListHandle list_;
};

}  // namespace tarnlink::win32
