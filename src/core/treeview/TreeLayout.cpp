#include "core/treeview/TreeLayout.h"

#include <algorithm>

namespace tarnlink {

namespace {

void AppendVisible(const Tree& tree, Node* first, std::vector<VisibleRow>& rows) {
    for (Node* node = first; node != nullptr; node = node->NextSibling()) {
        rows.push_back({node, tree.Level(*node)});
        if (node->IsExpanded()) AppendVisible(tree, node->FirstChild(), rows);
    }
}

bool Within(int value, int left, int right) { return value >= left && value < right; }

}  // namespace

std::vector<VisibleRow> VisibleRows(const Tree& tree) {
    std::vector<VisibleRow> rows;
    AppendVisible(tree, tree.GetFirst(), rows);
    return rows;
}

int RowIndexOf(const std::vector<VisibleRow>& rows, const Node* node) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].node == node) return static_cast<int>(i);
    }
    return -1;
}

std::vector<ColumnSpan> ColumnSpans(const std::vector<int>& order, const std::vector<int>& widths) {
    std::vector<ColumnSpan> spans;
    int left = 0;
    for (int column : order) {
        const int width = widths.at(static_cast<std::size_t>(column));
        spans.push_back({column, left, width});
        left += width;
    }
    return spans;
}

TreeCellLayout LayoutTreeCell(const ColumnSpan& span, int level, bool hasCheckBox, bool hasImage,
                              const TreeMetrics& metrics) {
    TreeCellLayout cell;
    const int right = span.left + span.width;
    // Root lines are shown, so even a top-level node has a slot for its button.
    cell.buttonLeft = span.left + level * metrics.indent;
    cell.buttonRight = cell.buttonLeft + metrics.indent;
    cell.checkLeft = cell.checkRight = cell.buttonRight;
    if (hasCheckBox) cell.checkRight += metrics.checkSlot;
    cell.imageLeft = cell.imageRight = cell.checkRight;
    if (hasImage) cell.imageRight += metrics.imageSlot;
    cell.textLeft = cell.imageRight;
    cell.textRight = right;
    // A narrow column clips its parts; none reaches past its right edge.
    for (int* x : {&cell.buttonLeft, &cell.buttonRight, &cell.checkLeft, &cell.checkRight, &cell.imageLeft,
                   &cell.imageRight, &cell.textLeft}) {
        *x = std::min(*x, right);
    }
    return cell;
}

int RowTop(const TreeMetrics& metrics, int rowIndex) {
    return metrics.rowsTop - metrics.scrollY + rowIndex * metrics.rowHeight;
}

int RowAt(const TreeMetrics& metrics, int rowCount, int y) {
    const int offset = y - metrics.rowsTop + metrics.scrollY;
    if (y < metrics.rowsTop || offset < 0) return -1;
    const int row = offset / metrics.rowHeight;
    return row < rowCount ? row : -1;
}

HitInfo HitTest(const std::vector<VisibleRow>& rows, const std::vector<ColumnSpan>& columns,
                const TreeMetrics& metrics, int x, int y, const std::function<bool(const Node&)>& hasImage) {
    HitInfo hit;
    const ColumnSpan* span = nullptr;
    for (const ColumnSpan& candidate : columns) {
        if (Within(x, candidate.left, candidate.left + candidate.width)) span = &candidate;
    }
    hit.column = span ? span->column : -1;
    hit.row = RowAt(metrics, static_cast<int>(rows.size()), y);
    if (hit.row < 0) return hit;  // hpNowhere
    const VisibleRow& row = rows[static_cast<std::size_t>(hit.row)];
    hit.node = row.node;
    if (span == nullptr) {
        hit.part = HitPart::hpRightOfColumns;
        return hit;
    }
    hit.part = HitPart::hpText;
    if (span->column != 0) return hit;
    const TreeCellLayout cell =
        LayoutTreeCell(*span, row.level, row.node->HasCheckBox(), hasImage && hasImage(*row.node), metrics);
    if (x < cell.buttonLeft) {
        hit.part = HitPart::hpIndent;
    } else if (Within(x, cell.buttonLeft, cell.buttonRight)) {
        hit.part = row.node->ChildCount() > 0 ? HitPart::hpButton : HitPart::hpIndent;
    } else if (Within(x, cell.checkLeft, cell.checkRight)) {
        hit.part = HitPart::hpCheckBox;
    } else if (Within(x, cell.imageLeft, cell.imageRight)) {
        hit.part = HitPart::hpImage;
    }
    return hit;
}

TDropMode DropModeAt(const TreeMetrics& metrics, int rowCount, int y) {
    const int row = RowAt(metrics, rowCount, y);
    if (row < 0) return TDropMode::dmNowhere;
    // Compare the pixel's centre (offset + 0.5) with the quarter marks, in
    // whole numbers: a row of 18 gives 4 pixels above, 10 on the node, 4 below.
    const int centreTwice = 2 * (y - RowTop(metrics, row)) + 1;
    const int h = metrics.rowHeight;
    if (2 * centreTwice < h) return TDropMode::dmAbove;
    if (2 * centreTwice > 3 * h) return TDropMode::dmBelow;
    return TDropMode::dmOnNode;
}

std::vector<TreeLine> TreeLinesOf(const Tree& tree, const Node& node) {
    const int level = tree.Level(node);
    std::vector<TreeLine> lines(static_cast<std::size_t>(level) + 1, TreeLine::tlNone);
    const Node* ancestor = node.Parent();
    for (int slot = level - 1; slot >= 0; --slot, ancestor = ancestor->Parent()) {
        if (ancestor->NextSibling() != nullptr) lines[static_cast<std::size_t>(slot)] = TreeLine::tlThrough;
    }
    const bool hasNext = node.NextSibling() != nullptr;
    TreeLine& own = lines.back();
    if (level == 0 && node.PreviousSibling() == nullptr) {
        own = hasNext ? TreeLine::tlStart : TreeLine::tlLone;
    } else {
        own = hasNext ? TreeLine::tlTee : TreeLine::tlCorner;
    }
    return lines;
}

NavTarget Navigate(const std::vector<VisibleRow>& rows, const Node* focused, NavKey key, int pageRows) {
    using Action = NavTarget::Action;
    if (rows.empty()) return {};
    const int last = static_cast<int>(rows.size()) - 1;
    const int current = RowIndexOf(rows, focused);
    auto focusRow = [&](int index) {
        return NavTarget{Action::naFocus, rows[static_cast<std::size_t>(std::clamp(index, 0, last))].node};
    };
    if (current < 0) return focusRow(key == NavKey::nkEnd ? last : 0);
    const int page = std::max(1, pageRows - 1);
    Node* node = rows[static_cast<std::size_t>(current)].node;
    switch (key) {
        case NavKey::nkUp: return focusRow(current - 1);
        case NavKey::nkDown: return focusRow(current + 1);
        case NavKey::nkPageUp: return focusRow(current - page);
        case NavKey::nkPageDown: return focusRow(current + page);
        case NavKey::nkHome: return focusRow(0);
        case NavKey::nkEnd: return focusRow(last);
        case NavKey::nkLeft:
            if (node->IsExpanded()) return {Action::naCollapse, node};
            return node->Parent() ? NavTarget{Action::naFocus, node->Parent()} : NavTarget{};
        case NavKey::nkRight:
            if (node->ChildCount() == 0) return {};
            if (!node->IsExpanded()) return {Action::naExpand, node};
            return {Action::naFocus, node->FirstChild()};
    }
    return {};
}

}  // namespace tarnlink
