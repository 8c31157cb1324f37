#pragma once
// What the entry rules need from the platform. The window implements these
// with message boxes and its image list; tests fake them.
#include <string_view>

namespace tarnlink {

class IMessageService {
public:
    virtual ~IMessageService() = default;
    // A plain message box with one OK button; returns when it is closed.
    virtual void ShowMessage(std::u16string_view text) = 0;
};

// The image list `Icons` and the pending picture (the glyph of the picture
// button that ChangeNodeClick applies). Every picture made here is the picture
// set of a file's associated icon: 16x16 and the larger sizes (PictureSet).
class IEntryPictures {
public:
    virtual ~IEntryPictures() = default;
    // Makes the picture of `source` and appends it to the image list; answers
    // its index (the new number of images minus 1).
    virtual int AppendPicture(std::u16string_view source) = 0;
    // Replaces image `index` with the pending picture.
    virtual void ReplaceImageWithPending(int index) = 0;
    // The pending picture becomes the picture of `source`.
    virtual void SetPendingFromFile(std::u16string_view source) = 0;
    // The pending picture becomes a copy of image `index`.
    virtual void SetPendingFromImage(int index) = 0;
    // The pending picture is blanked.
    virtual void BlankPending() = 0;
};

}  // namespace tarnlink
