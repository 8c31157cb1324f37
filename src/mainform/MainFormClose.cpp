// Closing the window: edits live in memory until an update saves them, so a
// close that would drop them asks first.
#include "mainform/MainForm.h"

#include "win32/Application.h"

namespace tarnlink {

TreeSnapshot TForm1::Snapshot() {
    return SnapshotOf(entries_.VST, [this](const Node& node) -> std::optional<PictureSet> {
        const int index = ImageIndex(node, TVTImageKind::ikNormal);
        if (index < 0) return std::nullopt;
        return icons_.Picture(index);
    });
}

bool TForm1::FormCloseQuery() {
    // A rename still being typed counts as made.
    if (grid_) grid_->EndEdit(true);
    if (Snapshot() == savedTree_) return true;
    switch (win32::Ask(std::u16string(kUnsavedChangesQuestion), std::u16string(kUnsavedChangesCaption),
                       MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            JumplistErzeugenClick();
            // An update that could not save the list has shown why; the window
            // stays open rather than drop the edits.
            return Snapshot() == savedTree_;
        case IDNO:
            return true;
        default:
            return false;
    }
}

}  // namespace tarnlink
