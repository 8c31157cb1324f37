#pragma once
// Where things are in a tree-with-columns view, without any window: the rows
// that are visible, the parts of a row in the tree column, what lies under a
// point, the drop mode of a drag point, the tree lines of a row and the target
// of a navigation key. The control draws and hit-tests with these, so what is
// drawn and what is clicked always agree.
#include <functional>
#include <vector>

#include "core/entries/EntryForm.h"
#include "core/tree/Tree.h"

namespace tarnlink {

// Sizes in pixels at the view's DPI.
struct TreeMetrics {
    int rowHeight = 18;
    int indent = 18;      // width of one level's slot (the expand button sits centred in it)
    int checkSlot = 18;   // width taken by a check box
    int imageSlot = 18;   // width taken by a picture
    int textMargin = 4;   // blank before a cell's text
    int rowsTop = 0;      // client y of the first row's top when not scrolled (below the header)
    int scrollY = 0;      // how far the rows are scrolled up
};

struct VisibleRow {
    Node* node = nullptr;
    int level = 0;
    bool operator==(const VisibleRow&) const = default;
};

// Depth-first over the top level and the children of expanded nodes.
std::vector<VisibleRow> VisibleRows(const Tree& tree);
// Position of `node` in `rows`, or -1.
int RowIndexOf(const std::vector<VisibleRow>& rows, const Node* node);

// A column's place, in display order from left to right.
struct ColumnSpan {
    int column = 0;  // the column's own index (0 is the tree column)
    int left = 0;
    int width = 0;
    bool operator==(const ColumnSpan&) const = default;
};
// `order` lists column indexes in display order; `widths` is indexed by column.
std::vector<ColumnSpan> ColumnSpans(const std::vector<int>& order, const std::vector<int>& widths);

// Horizontal parts of a row inside the tree column. A part that the row does
// not have (no check box, no picture) is empty: left == right.
struct TreeCellLayout {
    int buttonLeft = 0, buttonRight = 0;  // the row's own level slot
    int checkLeft = 0, checkRight = 0;
    int imageLeft = 0, imageRight = 0;
    int textLeft = 0, textRight = 0;
    bool operator==(const TreeCellLayout&) const = default;
};
TreeCellLayout LayoutTreeCell(const ColumnSpan& span, int level, bool hasCheckBox, bool hasImage,
                              const TreeMetrics& metrics);

int RowTop(const TreeMetrics& metrics, int rowIndex);
// The row under client y, or -1 above the rows or below the last one.
int RowAt(const TreeMetrics& metrics, int rowCount, int y);

enum class HitPart {
    hpNowhere,      // below the last row (or above the rows)
    hpIndent,       // a level slot without a button
    hpButton,       // the expand button of a node with children
    hpCheckBox,
    hpImage,
    hpText,         // the rest of a cell
    hpRightOfColumns,
};

struct HitInfo {
    Node* node = nullptr;
    int row = -1;
    int column = -1;  // -1 right of the columns
    HitPart part = HitPart::hpNowhere;
    bool operator==(const HitInfo&) const = default;
};

// `hasImage` tells whether a node shows a picture in the tree column.
HitInfo HitTest(const std::vector<VisibleRow>& rows, const std::vector<ColumnSpan>& columns,
                const TreeMetrics& metrics, int x, int y, const std::function<bool(const Node&)>& hasImage);

// Where a drag at client y would drop: the top and bottom quarter of a row are
// the gaps above and below it, the middle is the node itself.
TDropMode DropModeAt(const TreeMetrics& metrics, int rowCount, int y);

// What a row draws in each level slot, from the top level to its own level.
enum class TreeLine {
    tlNone,     // nothing
    tlThrough,  // a vertical line over the whole row (an ancestor has siblings below)
    tlTee,      // vertical over the whole row, horizontal to the right from the centre
    tlCorner,   // vertical from the top to the centre, horizontal to the right
    tlStart,    // the first top-level node with siblings: vertical from the centre down, horizontal
    tlLone,     // the only top-level node: horizontal only
};
std::vector<TreeLine> TreeLinesOf(const Tree& tree, const Node& node);

// Keyboard navigation. Left collapses an expanded node or goes to its parent;
// Right expands a collapsed node with children or goes to its first child.
enum class NavKey { nkUp, nkDown, nkPageUp, nkPageDown, nkHome, nkEnd, nkLeft, nkRight };
struct NavTarget {
    enum class Action { naNone, naFocus, naExpand, naCollapse } action = Action::naNone;
    Node* node = nullptr;
    bool operator==(const NavTarget&) const = default;
};
// With no focused node every key but End goes to the first row.
NavTarget Navigate(const std::vector<VisibleRow>& rows, const Node* focused, NavKey key, int pageRows);

}  // namespace tarnlink
