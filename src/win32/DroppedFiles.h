#pragma once
// Files handed over by the shell: the drop handle of WM_DROPFILES, the storage
// medium of an OLE drop, and the paths either holds.
#include <windows.h>
#include <objidl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "core/entries/EntryNames.h"

namespace tarnlink::win32 {

// The drop handle of WM_DROPFILES: the receiver must finish it, or the shell's
// memory for the drop stays allocated.
class DropHandle {
public:
    explicit DropHandle(HDROP drop) : drop_(drop) {}
    ~DropHandle() {
        if (drop_) ::DragFinish(drop_);
    }
    DropHandle(const DropHandle&) = delete;
    DropHandle& operator=(const DropHandle&) = delete;
    HDROP Get() const { return drop_; }

private:
    HDROP drop_;
};

// A storage medium filled by IDataObject::GetData; released through OLE, which
// knows whether the data object still owns it (never with DragFinish).
class StorageMedium {
public:
    StorageMedium() = default;
    ~StorageMedium() { Reset(); }
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;
    STGMEDIUM* Receive() {
        Reset();
        return &medium_;
    }
    const STGMEDIUM& Get() const { return medium_; }
    void Reset() {
        if (medium_.tymed != TYMED_NULL) ::ReleaseStgMedium(&medium_);
        medium_ = STGMEDIUM{};
    }

private:
    STGMEDIUM medium_{};
};

// An elevated window refuses messages from processes of lower integrity, the
// shell among them, so nothing could be dropped onto it: lets WM_DROPFILES and
// the two messages that carry a drop's data (WM_COPYDATA, WM_COPYGLOBALDATA)
// through to `window`. Answers the messages the system now lets through. (OLE
// drops, such as onto the tree, cannot be let through this way.)
std::vector<UINT> AllowFileDropsFromTheShell(HWND window);

// A window registered as an OLE drop target, revoked when this goes. OLE keeps
// its own reference to the target until then.
class DropTargetRegistration {
public:
    DropTargetRegistration() = default;
    // Stays empty when registering fails (the thread is not in an OLE apartment).
    DropTargetRegistration(HWND window, IDropTarget* target) {
        if (SUCCEEDED(::RegisterDragDrop(window, target))) window_ = window;
    }
    ~DropTargetRegistration() { Reset(); }
    DropTargetRegistration(const DropTargetRegistration&) = delete;
    DropTargetRegistration& operator=(const DropTargetRegistration&) = delete;
    DropTargetRegistration(DropTargetRegistration&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
    DropTargetRegistration& operator=(DropTargetRegistration&& other) noexcept {
        if (this != &other) {
            Reset();
            window_ = std::exchange(other.window_, nullptr);
        }
        return *this;
    }
    explicit operator bool() const { return window_ != nullptr; }
    void Reset() {
        if (HWND window = std::exchange(window_, nullptr)) ::RevokeDragDrop(window);
    }

private:
    HWND window_ = nullptr;
};

// The dropped paths in the order of the drop, each queried by index: its
// length first, then the text into a buffer one unit longer for the null.
std::vector<std::u16string> DroppedPaths(HDROP drop);

// The CF_HDROP paths of an OLE data object; none when it carries no files.
std::vector<std::u16string> DroppedPaths(IDataObject& data);
// Whether the data object offers CF_HDROP.
bool OffersFiles(IDataObject& data);

// The file system's answer for the entry-name rules.
class FileSystemFolders : public IFolderQuery {
public:
    bool IsExistingFolder(std::u16string_view path) const override;
};

}  // namespace tarnlink::win32
