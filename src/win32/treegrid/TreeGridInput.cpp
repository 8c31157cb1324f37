// Mouse, keys and drags. Selection changes only through the user's clicks and
// keys; every model change by the host is followed by a refresh.
#include <algorithm>
#include <cstdlib>

#include "win32/Dpi.h"
#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

void TreeGrid::Impl::SelectOnly(Node& node) {
    tree.ClearSelection();
    tree.SetSelected(node, true);
    tree.SetFocusedNode(&node);
    anchor = &node;
}

void TreeGrid::Impl::EndPress() {
    press.reset();
    if (pressedCheck) {
        pressedCheck = nullptr;
        Invalidate();
    }
    if (::GetCapture() == window.Get()) ::ReleaseCapture();
}

void TreeGrid::Impl::OnButtonDown(int x, int y, WPARAM keys) {
    EndEdit(true);
    editTimer.reset();
    ::SetFocus(window.Get());
    const HitInfo hit = HitAt(x, y);
    Press next;
    next.at = POINT{x, y};
    next.column = hit.column;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    const bool shift = (keys & MK_SHIFT) != 0;

    if (hit.node == nullptr) {
        // Empty space below the rows: a plain click clears the selection.
        if (!ctrl && !shift) tree.ClearSelection();
    } else if (hit.part == HitPart::hpButton) {
        tree.SetExpanded(*hit.node, !hit.node->IsExpanded());
    } else if (hit.part == HitPart::hpCheckBox) {
        pressedCheck = hit.node;  // drawn pressed while the button is down
        host.CheckClicked(*hit.node);
    } else if (shift) {
        const auto rows = Rows();
        if (RowIndexOf(rows, anchor) < 0) {
            anchor = RowIndexOf(rows, tree.FocusedNode()) >= 0 ? tree.FocusedNode() : hit.node;
        }
        const int from = RowIndexOf(rows, anchor);
        const int to = hit.row;
        if (!ctrl) tree.ClearSelection();
        for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
            tree.SetSelected(*rows[static_cast<std::size_t>(i)].node, true);
        }
        tree.SetFocusedNode(hit.node);
    } else if (ctrl) {
        tree.SetSelected(*hit.node, !hit.node->IsSelected());
        tree.SetFocusedNode(hit.node);
        anchor = hit.node;
    } else {
        next.node = hit.node;
        if (hit.node->IsSelected()) {
            // Keep a multi-selection until the button goes up: it may be dragged.
            next.selectOnRelease = tree.SelectedCount() > 1;
            next.editOnRelease = !next.selectOnRelease && hit.column >= 0 &&
                                 (hit.part == HitPart::hpText || hit.part == HitPart::hpImage) &&
                                 host.CanEdit(*hit.node, hit.column);
            tree.SetFocusedNode(hit.node);
        } else {
            SelectOnly(*hit.node);
        }
    }
    press = next;
    ::SetCapture(window.Get());
    Refresh();
}

void TreeGrid::Impl::OnDoubleClick(int x, int y) {
    EndEdit(true);
    editTimer.reset();  // the first click's pending rename
    const HitInfo hit = HitAt(x, y);
    if (hit.node && hit.part == HitPart::hpCheckBox) {
        host.CheckClicked(*hit.node);  // a box clicked twice ticks twice
    } else if (hit.node && hit.node->ChildCount() > 0) {
        tree.SetExpanded(*hit.node, !hit.node->IsExpanded());
    }
    Press next;
    next.at = POINT{x, y};
    next.column = hit.column;
    press = next;
    ::SetCapture(window.Get());
    Refresh();
}

void TreeGrid::Impl::OnButtonUp(int x, int y) {
    if (dragging) {
        UpdateDrag(x, y);
        EndDrag(true);
        return;
    }
    if (!press) return;
    const Press done = *press;
    EndPress();
    if (done.node && done.selectOnRelease) SelectOnly(*done.node);
    if (done.node && done.editOnRelease) StartEditTimer(*done.node, done.column);
    // Also right of the columns: the click may have changed the selection.
    host.ColumnClicked();
    Refresh();
}

void TreeGrid::Impl::OnMouseMove(int x, int y, WPARAM keys) {
    if (dragging) {
        UpdateDrag(x, y);
        return;
    }
    if (!press) {
        const HitInfo hit = HitAt(x, y);
        SetHot(hit.node, hit.part);
        return;
    }
    if (!press->node || (keys & MK_LBUTTON) == 0) return;
    // The drag threshold for the window's DPI, not the system's.
    if (std::abs(x - press->at.x) <= SystemMetricForDpi(SM_CXDRAG, dpi) &&
        std::abs(y - press->at.y) <= SystemMetricForDpi(SM_CYDRAG, dpi)) {
        return;
    }
    // The selection travels as it is; the pressed node stays focused.
    editTimer.reset();
    press.reset();
    dragging = true;
    UpdateDrag(x, y);
}

void TreeGrid::Impl::UpdateDrag(int x, int y) {
    const TreeMetrics m = Metrics();
    // Near the top or bottom edge the rows scroll one step per move.
    if (y < m.rowsTop) ScrollTo(topRow - 1);
    else if (y >= ClientRect().bottom) ScrollTo(topRow + 1);
    const auto rows = Rows();
    const HitInfo hit = HitTest(rows, Spans(), Metrics(), x, y, [this](const Node& node) { return HasImage(node); });
    const TDropMode mode = DropModeAt(Metrics(), static_cast<int>(rows.size()), y);
    Node* target = mode == TDropMode::dmNowhere ? nullptr : hit.node;
    dropAccepted = host.DragOver(target, mode);
    ::SetCursor(::LoadCursorW(nullptr, dropAccepted ? IDC_ARROW : IDC_NO));
    if (target != dropTarget || mode != dropMode) {
        dropTarget = target;
        dropMode = mode;
        Invalidate();
    }
}

void TreeGrid::Impl::EndDrag(bool drop) {
    Node* target = dropTarget;
    const bool accepted = drop && dropAccepted && dropMode == TDropMode::dmOnNode && target != nullptr;
    dragging = false;
    dropTarget = nullptr;
    dropMode = TDropMode::dmNowhere;
    dropAccepted = false;
    EndPress();
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    if (accepted) host.DragDrop(target);
    Refresh();
}

void TreeGrid::Impl::OnKeyDown(WPARAM key) {
    if (dragging) {
        if (key == VK_ESCAPE) EndDrag(false);
        return;
    }
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool used = host.KeyDown(static_cast<std::uint16_t>(key), ctrl);
    Refresh();  // the host may have changed the tree (Delete, Ctrl+Up)
    if (used) {
        // A move by key: the focused row stays in sight.
        if (Node* focused = tree.FocusedNode(); Contains(focused)) EnsureVisible(*focused);
        return;
    }
    NavKey nav;
    switch (key) {
        case VK_UP: nav = NavKey::nkUp; break;
        case VK_DOWN: nav = NavKey::nkDown; break;
        case VK_PRIOR: nav = NavKey::nkPageUp; break;
        case VK_NEXT: nav = NavKey::nkPageDown; break;
        case VK_HOME: nav = NavKey::nkHome; break;
        case VK_END: nav = NavKey::nkEnd; break;
        case VK_LEFT: nav = NavKey::nkLeft; break;
        case VK_RIGHT: nav = NavKey::nkRight; break;
        case VK_SPACE:
            if (Node* focused = tree.FocusedNode(); focused && focused->HasCheckBox()) {
                host.CheckClicked(*focused);
                Refresh();
            }
            return;
        case VK_F2:
            if (Node* focused = tree.FocusedNode(); focused && host.CanEdit(*focused, 0)) BeginEdit(*focused, 0);
            return;
        default: return;
    }
    const NavTarget target = Navigate(Rows(), tree.FocusedNode(), nav, PageRows());
    if (target.node == nullptr) return;
    switch (target.action) {
        case NavTarget::Action::naFocus:
            SelectOnly(*target.node);
            EnsureVisible(*target.node);
            break;
        case NavTarget::Action::naExpand: tree.SetExpanded(*target.node, true); break;
        case NavTarget::Action::naCollapse: tree.SetExpanded(*target.node, false); break;
        case NavTarget::Action::naNone: break;
    }
    Refresh();
}

}  // namespace tarnlink::win32
