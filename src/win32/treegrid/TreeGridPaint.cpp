// Painting, through a back buffer so rows never flicker: rows with their tree
// lines, expand buttons, check boxes, pictures and texts, the whole-row
// selection, vertical grid lines, the focus rectangle and the drop mark.
#include <algorithm>

#include "core/layout/Anchors.h"
#include "win32/Gdi.h"
#include "win32/PictureList.h"
#include "win32/WideText.h"
#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

namespace {

void Fill(HDC dc, const RECT& rect, int sysColor) { ::FillRect(dc, &rect, ::GetSysColorBrush(sysColor)); }

// Tree lines are dotted on even client pixels, so the dots of adjacent rows
// join up into one line.
void DottedVertical(HDC dc, int x, int top, int bottom, COLORREF color) {
    for (int y = top + ((top + x) & 1); y < bottom; y += 2) ::SetPixelV(dc, x, y, color);
}
void DottedHorizontal(HDC dc, int left, int right, int y, COLORREF color) {
    for (int x = left + ((left + y) & 1); x < right; x += 2) ::SetPixelV(dc, x, y, color);
}

}  // namespace

struct TreeGrid::Impl::RowPainter {
    const Impl& grid;
    HDC dc;
    TreeMetrics metrics;
    std::vector<ColumnSpan> spans;
    int rowsRight;

    void Lines(const Node& node, int level, int top) const {
        const COLORREF color = grid.highContrast ? grid.RowTextColor(node) : ::GetSysColor(COLOR_BTNSHADOW);
        const int centreY = top + metrics.rowHeight / 2;
        const int bottom = top + metrics.rowHeight;
        const ColumnSpan& span = TreeSpan();
        const std::vector<TreeLine> lines = TreeLinesOf(grid.tree, node);
        for (int slot = 0; slot <= level; ++slot) {
            const int left = span.left + slot * metrics.indent;
            const int centreX = left + metrics.indent / 2;
            const int right = std::min(left + metrics.indent, span.left + span.width);
            if (centreX >= right) break;
            switch (lines[static_cast<std::size_t>(slot)]) {
                case TreeLine::tlNone: break;
                case TreeLine::tlThrough: DottedVertical(dc, centreX, top, bottom, color); break;
                case TreeLine::tlTee:
                    DottedVertical(dc, centreX, top, bottom, color);
                    DottedHorizontal(dc, centreX, right, centreY, color);
                    break;
                case TreeLine::tlCorner:
                    DottedVertical(dc, centreX, top, centreY + 1, color);
                    DottedHorizontal(dc, centreX, right, centreY, color);
                    break;
                case TreeLine::tlStart:
                    DottedVertical(dc, centreX, centreY, bottom, color);
                    DottedHorizontal(dc, centreX, right, centreY, color);
                    break;
                case TreeLine::tlLone: DottedHorizontal(dc, centreX, right, centreY, color); break;
            }
        }
    }

    // The expand button, centred in the node's own level slot.
    bool HasButton(const Node& node, const TreeCellLayout& cell) const {
        return node.ChildCount() > 0 && cell.buttonRight - cell.buttonLeft >= metrics.indent;
    }
    RECT ButtonSlot(const TreeCellLayout& cell, int top) const {
        return RECT{cell.buttonLeft, top, cell.buttonLeft + metrics.indent, top + metrics.rowHeight};
    }
    void Button(const Node& node, const TreeCellLayout& cell, int top) const {
        if (HasButton(node, cell)) grid.DrawExpandButton(dc, ButtonSlot(cell, top), node);
    }

    void CheckBox(const Node& node, const TreeCellLayout& cell, int top) const {
        if (cell.checkRight - cell.checkLeft < ScaleToDpi(13, grid.dpi)) return;
        grid.DrawCheckBox(dc, RECT{cell.checkLeft, top, cell.checkRight, top + metrics.rowHeight}, node);
    }

    // The 16x16 picture at 96 dpi; above, the picture's own image of the
    // DPI's size, or its nearest larger one scaled down.
    void Picture(const Node& node, const TreeCellLayout& cell, int top) const {
        const int index = grid.ImageOf(node);
        const int size = ScaleToDpi(16, grid.dpi);
        if (index < 0 || cell.imageRight - cell.imageLeft < size) return;
        const int left = cell.imageLeft + (cell.imageRight - cell.imageLeft - size) / 2;
        const int pictureTop = top + (metrics.rowHeight - size) / 2;
        if (grid.pictures && size != 16) {
            grid.pictures->Draw(dc, index, left, pictureTop, size);
            return;
        }
        IconHandle icon(ImageList_GetIcon(grid.images, index, ILD_TRANSPARENT));
        if (!icon) return;
        ::DrawIconEx(dc, left, pictureTop, icon.Get(), size, size, 0, nullptr, DI_NORMAL);
    }

    void Text(const Node& node, int column, int left, int right, int top) const {
        std::u16string text = grid.host.CellText(node, column);
        RECT rect{left + metrics.textMargin, top, right - metrics.textMargin / 2, top + metrics.rowHeight};
        if (text.empty() || rect.right <= rect.left) return;
        ::DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &rect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    const ColumnSpan& TreeSpan() const {
        return *std::find_if(spans.begin(), spans.end(), [](const ColumnSpan& s) { return s.column == 0; });
    }

    void Row(const VisibleRow& row, int top) const {
        const Node& node = *row.node;
        const int columnsRight = std::min(rowsRight, spans.empty() ? 0 : spans.back().left + spans.back().width);
        RECT whole{0, top, columnsRight, top + metrics.rowHeight};
        grid.DrawRowBackground(dc, whole, node);
        ::SetTextColor(dc, grid.RowTextColor(node));
        for (const ColumnSpan& span : spans) {
            if (span.column != 0) {
                Text(node, span.column, span.left, span.left + span.width, top);
                continue;
            }
            const TreeCellLayout cell =
                LayoutTreeCell(span, row.level, node.HasCheckBox(), grid.HasImage(node), metrics);
            {
                // The lines stop at the expand button's picture rather than run through it.
                const int saved = ::SaveDC(dc);
                if (HasButton(node, cell)) {
                    RECT button = grid.ExpandButtonRect(dc, ButtonSlot(cell, top), node);
                    ::InflateRect(&button, 1, 1);
                    ::ExcludeClipRect(dc, button.left, button.top, button.right, button.bottom);
                }
                Lines(node, row.level, top);
                ::RestoreDC(dc, saved);
            }
            Button(node, cell, top);
            if (node.HasCheckBox()) CheckBox(node, cell, top);
            Picture(node, cell, top);
            Text(node, 0, cell.textLeft, cell.textRight, top);
        }
        // The focus rectangle whenever the tree has the keyboard focus (also
        // after mouse use, and in high contrast), dotted in the row's text
        // colour: an inverted one would vanish on a mid-grey selection.
        if (&node == grid.tree.FocusedNode() && ::GetFocus() == grid.window.Get()) {
            const COLORREF color = grid.RowTextColor(node);
            DottedHorizontal(dc, whole.left, whole.right, whole.top, color);
            DottedHorizontal(dc, whole.left, whole.right, whole.bottom - 1, color);
            DottedVertical(dc, whole.left, whole.top, whole.bottom, color);
            DottedVertical(dc, whole.right - 1, whole.top, whole.bottom, color);
        }
    }
};

void TreeGrid::Impl::Paint(HDC target, const RECT& dirty) const {
    const RECT client = ClientRect();
    if (client.right <= 0 || client.bottom <= 0) return;
    MemoryDc dc(::CreateCompatibleDC(target));
    BitmapHandle buffer(::CreateCompatibleBitmap(target, client.right, client.bottom));
    if (!dc || !buffer) return;
    SelectScope bitmapScope(dc.Get(), buffer.Get());
    SelectScope fontScope(dc.Get(), font);
    ::SetBkMode(dc.Get(), TRANSPARENT);
    ::SetTextColor(dc.Get(), ::GetSysColor(COLOR_WINDOWTEXT));
    Fill(dc.Get(), client, COLOR_WINDOW);

    const TreeMetrics m = Metrics();
    RowPainter painter{*this, dc.Get(), m, Spans(), RowsRight()};
    const std::vector<VisibleRow> rows = Rows();
    {
        // Rows never paint into the header's band.
        const int saved = ::SaveDC(dc.Get());
        ::IntersectClipRect(dc.Get(), 0, m.rowsTop, painter.rowsRight, client.bottom);
        for (int index = topRow; index < static_cast<int>(rows.size()); ++index) {
            const int top = RowTop(m, index);
            if (top >= client.bottom) break;
            painter.Row(rows[static_cast<std::size_t>(index)], top);
        }
        // Vertical grid lines at each column's right edge, over the whole height.
        for (const ColumnSpan& span : painter.spans) {
            RECT line{span.left + span.width - 1, m.rowsTop, span.left + span.width, client.bottom};
            Fill(dc.Get(), line, COLOR_BTNFACE);
        }
        // The drop mark: a line in the gap above or below a row, a frame round it.
        const int targetRow = dragging || draggingFiles ? RowIndexOf(rows, dropTarget) : -1;
        if (targetRow >= 0 && dropMode != TDropMode::dmNowhere) {
            const int top = RowTop(m, targetRow);
            const int right = painter.spans.empty() ? 0 : painter.spans.back().left + painter.spans.back().width;
            const int thick = std::max(2, ScaleToDpi(2, dpi));
            RECT mark{0, top, right, top + m.rowHeight};
            if (dropMode == TDropMode::dmAbove) mark.bottom = top + thick;
            if (dropMode == TDropMode::dmBelow) mark.top = mark.bottom - thick;
            if (dropMode == TDropMode::dmOnNode) {
                for (int i = 0; i < thick; ++i) {
                    RECT frame{mark.left + i, mark.top + i, mark.right - i, mark.bottom - i};
                    ::FrameRect(dc.Get(), &frame, ::GetSysColorBrush(COLOR_HIGHLIGHT));
                }
            } else {
                Fill(dc.Get(), mark, COLOR_HIGHLIGHT);
            }
        }
        ::RestoreDC(dc.Get(), saved);
    }
    ::BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, dc.Get(), dirty.left,
             dirty.top, SRCCOPY);
}

}  // namespace tarnlink::win32
