// In-place renaming: an edit field over the cell, committed by Enter or by
// losing the focus, dropped by Escape.
#include <windowsx.h>

#include <algorithm>

#include "win32/WideText.h"
#include "win32/WindowText.h"
#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

HWND TreeGrid::Impl::BeginEdit(Node& node, int column) {
    if (destroying) return nullptr;
    EndEdit(true);
    editTimer.reset();
    if (column < 0 || column >= static_cast<int>(columns.size()) || !host.CanEdit(node, column)) return nullptr;
    EnsureVisible(node);
    const auto rows = Rows();
    const int index = RowIndexOf(rows, &node);
    if (index < 0) return nullptr;  // inside a collapsed group

    const TreeMetrics m = Metrics();
    const auto spans = Spans();
    const ColumnSpan& span =
        *std::find_if(spans.begin(), spans.end(), [column](const ColumnSpan& s) { return s.column == column; });
    int left = span.left;
    if (column == 0) {
        left = LayoutTreeCell(span, rows[static_cast<std::size_t>(index)].level, node.HasCheckBox(), HasImage(node), m)
                   .textLeft;
    }
    const int right = std::min(span.left + span.width, RowsRight());
    const std::u16string text = host.CellText(node, column);
    edit.Reset(::CreateWindowExW(0, L"EDIT", Wide(text), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, left,
                                 RowTop(m, index), std::max(right - left, 1), m.rowHeight, window.Get(), nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr));
    if (!edit) return nullptr;
    editNode = &node;
    editColumn = column;
    ::SendMessageW(edit.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Subclassed by hand rather than with SetWindowSubclass, which older
    // comctl32 versions export by ordinal only.
    ::SetWindowLongPtrW(edit.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editBaseProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Impl::EditProc)));
    Edit_SetSel(edit.Get(), 0, -1);
    ::SetFocus(edit.Get());
    return edit.Get();
}

void TreeGrid::Impl::EndEdit(bool commit) {
    if (!edit || endingEdit) return;
    endingEdit = true;
    const std::u16string text = WindowText(edit.Get());
    Node* node = editNode;
    const int column = editColumn;
    editNode = nullptr;
    WindowHandle closing(edit.Release());
    // Hand the focus back before the field goes, so it does not fall to the parent.
    if (!destroying && ::GetFocus() == closing.Get()) ::SetFocus(window.Get());
    closing.Reset();
    endingEdit = false;
    if (destroying) return;
    if (commit && Contains(node)) host.TextEdited(*node, column, text);
    Refresh();
}

void TreeGrid::Impl::StartEditTimer(Node& node, int column) {
    editTimerNode = &node;
    editTimerColumn = column;
    // Not before a double-click could still come: the double-click toggles the
    // node and cancels the rename (OnDoubleClick).
    editTimer.emplace(window.Get(), kEditTimerId, ::GetDoubleClickTime());
}

void TreeGrid::Impl::OnEditTimer() {
    editTimer.reset();
    Node* node = editTimerNode;
    editTimerNode = nullptr;
    // Still the single selected node: nothing else was clicked meanwhile.
    if (Contains(node) && node->IsSelected() && tree.SelectedCount() == 1) BeginEdit(*node, editTimerColumn);
}

LRESULT CALLBACK TreeGrid::Impl::EditProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* impl = reinterpret_cast<Impl*>(::GetWindowLongPtrW(field, GWLP_USERDATA));
    const WNDPROC base = impl->editBaseProc;
    switch (message) {
        case WM_GETDLGCODE:
            // Enter and Escape belong to the field, not to a dialog's default buttons.
            return ::CallWindowProcW(base, field, message, wParam, lParam) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                impl->EndEdit(wParam == VK_RETURN);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r' || wParam == 0x1B) return 0;  // no beep for the keys handled above
            break;
        case WM_KILLFOCUS: {
            const LRESULT result = ::CallWindowProcW(base, field, message, wParam, lParam);
            impl->EndEdit(true);
            return result;
        }
        default:
            break;
    }
    return ::CallWindowProcW(base, field, message, wParam, lParam);
}

}  // namespace tarnlink::win32
