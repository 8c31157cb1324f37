#pragma once
// The tree-with-columns control: a view of a `Tree` with a header of columns,
// expand buttons with tree and root lines, vertical grid lines, check boxes,
// several selected rows with whole-row highlight, in-place renaming and drag
// moves inside the tree. It owns no data: every text, picture and decision
// comes from the host, and every change goes through the model.
//
// The control never selects or focuses a node by itself (a standard tree view
// selects its first item when it gets the focus with nothing selected); only
// the user, a command or a loaded file changes the selection.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <oleidl.h>
#include <uiautomationcore.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/entries/EntryForm.h"
#include "core/tree/Tree.h"
#include "core/treeview/TreeLayout.h"

namespace tarnlink::win32 {

class PictureList;

// What the control asks of its owner: the window's tree callbacks.
class ITreeGridHost {
public:
    virtual ~ITreeGridHost() = default;
    virtual std::u16string CellText(const Node& node, int column) = 0;
    // Column 0's picture: an index into the image list, or -1 for none.
    virtual int ImageIndex(const Node& node, TVTImageKind kind) = 0;
    virtual bool CanEdit(const Node& node, int column) = 0;
    virtual void TextEdited(Node& node, int column, std::u16string_view text) = 0;
    // The user clicked the node's check box (the host runs the tree's toggle).
    virtual void CheckClicked(Node& node) = 0;
    // A key pressed in the tree, before the control's own handling (arrows,
    // Space, F2); true when the host used it and the control should not.
    virtual bool KeyDown(std::uint16_t keyCode, bool ctrl) = 0;
    // A mouse click into the rows has set selection and focus.
    virtual void ColumnClicked() = 0;
    // A drag of the selected nodes hovers over `target` in `mode`.
    virtual bool DragOver(const Node* target, TDropMode mode) = 0;
    virtual void DragDrop(Node* target) = 0;
    // Files dragged in from the shell were dropped: `under` is the node of the
    // row under the pointer, null when the pointer was not on a row (below them).
    virtual void FilesDropped(const std::vector<std::u16string>& paths, Node* under) = 0;
};

struct TreeGridColumn {
    std::u16string caption;
    int width = 0;           // at 96 DPI
    bool draggable = false;  // may be dragged to another place in the header
};

class TreeGrid {
public:
    // Creates the control as a child of `parent` (hidden until shown with the parent).
    // `place`: where it goes in the parent (none: moved there later).
    TreeGrid(HWND parent, int controlId, Tree& tree, ITreeGridHost& host, std::vector<TreeGridColumn> columns,
             const RECT& place = {});
    ~TreeGrid();
    TreeGrid(const TreeGrid&) = delete;
    TreeGrid& operator=(const TreeGrid&) = delete;

    // None once the window is gone (destroyed with its parent).
    HWND Handle() const;
    HWND Header() const;

    // The pictures (16x16). Not owned.
    void SetImages(HIMAGELIST images);
    // The same pictures at larger sizes, drawn above 96 dpi instead of the
    // 16x16 images stretched. Not owned.
    void SetPictures(const PictureList* pictures);
    void SetFont(HFONT font);
    void SetDpi(int dpi);
    // Re-reads the model after any change to it (structure, texts, selection).
    void Refresh();

    // Columns in display order and their current widths (at the current DPI).
    std::vector<int> ColumnOrder() const;
    int ColumnWidth(int column) const;

    // For tests and the window: where a node's row is (client coordinates), or
    // an empty rectangle when it is not visible (collapsed away or scrolled out).
    RECT RowRect(const Node& node) const;
    // Starts renaming a node in place over the cell of `column` (a click starts
    // it in the clicked column); the edit control, or none when the host
    // refuses or the node is inside a collapsed group.
    HWND BeginEdit(Node& node, int column);
    HWND EditControl() const;
    // Ends a running in-place edit, keeping its text (as Enter) or not.
    void EndEdit(bool commit);

    // What lies under a client point, as a click there would see it.
    HitInfo HitTestAt(POINT point) const;
    // Where a part of a visible node's tree cell is (client coordinates): the
    // expand button's slot, the check box, the picture or the text; empty when
    // the node has no such part or is not visible.
    RECT PartRect(const Node& node, HitPart part) const;

    // The control's OLE drop target for files dragged in from the shell; it is
    // registered on the window while the creating thread is in an OLE
    // apartment, and revoked when the window goes. Its own drags of nodes use
    // the mouse capture and never pass through it.
    IDropTarget* DropTarget() const;

    // The control's object for screen readers (what WM_GETOBJECT hands over
    // for OBJID_CLIENT): role outline, one child per visible row.
    IAccessible* Accessible() const;
    // Its UI Automation provider (what WM_GETOBJECT hands over for
    // UiaRootObjectId): a Tree whose visible rows are TreeItems.
    IRawElementProviderSimple* Automation() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarnlink::win32
