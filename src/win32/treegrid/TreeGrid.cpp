// The control's window, its header and scroll bar, and the geometry that
// painting and input share.
#include "win32/treegrid/TreeGrid.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "core/layout/Anchors.h"
#include "win32/Dpi.h"
#include "win32/WideText.h"
#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TarnlinkTreeGrid";
constexpr int kHeaderHeight = 17;  // at 96 DPI

void RegisterGridClass(WNDPROC proc) {
    static const bool registered = [proc] {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};  // the header class
        ::InitCommonControlsEx(&controls);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc) != 0;
    }();
    if (!registered) throw std::runtime_error("cannot register the tree grid's window class");
}

// Moves a child only when its place changes: each move costs messages and a
// repaint. `current` is where the control last put it.
void PlaceChild(HWND child, RECT& current, const RECT& wanted) {
    if (::EqualRect(&current, &wanted)) return;
    current = wanted;
    ::MoveWindow(child, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top, TRUE);
}

}  // namespace

LRESULT CALLBACK TreeGrid::Impl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* impl = reinterpret_cast<Impl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (impl == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) impl->window.Reset(window);
    if (message == WM_NCDESTROY) {
        // Destroyed with its parent before the owner went: forget the handle.
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        impl->window.Release();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return impl->OnMessage(message, wParam, lParam);
}

TreeGrid::Impl::Impl(Tree& tree_, ITreeGridHost& host_, std::vector<TreeGridColumn> columns_)
    : tree(tree_), host(host_), columns(std::move(columns_)) {}

TreeGrid::Impl::~Impl() {
    // Destroying the window takes the focus from a running edit; nothing may
    // reach the host from here on.
    destroying = true;
    editTimer.reset();
    StopFileDrops();
    DisconnectAccessible();
    DisconnectAutomation();
}

// ---- geometry ----

TreeMetrics TreeGrid::Impl::Metrics() const {
    TreeMetrics m;
    m.rowHeight = ScaleToDpi(kDefaultNodeHeight, dpi);
    m.indent = ScaleToDpi(18, dpi);
    m.checkSlot = ScaleToDpi(18, dpi);
    m.imageSlot = ScaleToDpi(18, dpi);
    m.textMargin = ScaleToDpi(4, dpi);
    m.rowsTop = ScaleToDpi(kHeaderHeight, dpi);
    m.scrollY = topRow * m.rowHeight;
    return m;
}

std::vector<ColumnSpan> TreeGrid::Impl::Spans() const {
    const int count = static_cast<int>(columns.size());
    std::vector<int> order(columns.size());
    Header_GetOrderArray(header, count, order.data());
    std::vector<int> widths;
    for (int column = 0; column < count; ++column) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        Header_GetItem(header, column, &item);
        widths.push_back(item.cxy);
    }
    return ColumnSpans(order, widths);
}

int TreeGrid::Impl::ImageOf(const Node& node) const {
    if (images == nullptr) return -1;
    const int index = host.ImageIndex(node, node.IsSelected() ? TVTImageKind::ikSelected : TVTImageKind::ikNormal);
    // An index the image list does not hold (a list loaded without its icons) shows nothing.
    return index >= 0 && index < ImageList_GetImageCount(images) ? index : -1;
}

bool TreeGrid::Impl::HasImage(const Node& node) const { return ImageOf(node) >= 0; }

HitInfo TreeGrid::Impl::HitAt(int x, int y) const {
    return HitTest(Rows(), Spans(), Metrics(), x, y, [this](const Node& node) { return HasImage(node); });
}

RECT TreeGrid::Impl::ClientRect() const {
    RECT client{};
    ::GetClientRect(window.Get(), &client);
    return client;
}

int TreeGrid::Impl::RowsRight() const {
    int right = ClientRect().right;
    if (scrollBar && ::IsWindowVisible(scrollBar)) right -= SystemMetricForDpi(SM_CXVSCROLL, dpi);
    return right;
}

int TreeGrid::Impl::PageRows() const {
    const TreeMetrics m = Metrics();
    return std::max(1, (static_cast<int>(ClientRect().bottom) - m.rowsTop) / m.rowHeight);
}

bool TreeGrid::Impl::Contains(const Node* node) const {
    if (node == nullptr) return false;
    for (const Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) {
        if (n == node) return true;
    }
    return false;
}

// ---- window ----

void TreeGrid::Impl::Invalidate() const { ::InvalidateRect(window.Get(), nullptr, FALSE); }

void TreeGrid::Impl::Layout() {
    const RECT client = ClientRect();
    const TreeMetrics m = Metrics();
    PlaceChild(header, headerPlace, RECT{0, 0, client.right, m.rowsTop});
    const int rowCount = static_cast<int>(Rows().size());
    const int page = PageRows();
    const bool needScroll = rowCount > page;
    const int barWidth = SystemMetricForDpi(SM_CXVSCROLL, dpi);
    PlaceChild(scrollBar, scrollBarPlace,
               RECT{client.right - barWidth, m.rowsTop, client.right, std::max(m.rowsTop, int(client.bottom))});
    const bool shown = (::GetWindowLongW(scrollBar, GWL_STYLE) & WS_VISIBLE) != 0;
    if (needScroll != shown) ::ShowWindow(scrollBar, needScroll ? SW_SHOWNA : SW_HIDE);
    topRow = std::clamp(topRow, 0, std::max(0, rowCount - page));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = std::max(0, rowCount - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = topRow;
    ::SetScrollInfo(scrollBar, SB_CTL, &info, TRUE);
    Invalidate();
}

void TreeGrid::Impl::Refresh() {
    // The host may have deleted any node the control still remembers.
    if (!Contains(anchor)) anchor = nullptr;
    if (!Contains(dropTarget)) dropTarget = nullptr;
    if (press && press->node && !Contains(press->node)) press->node = nullptr;
    if (editTimer && !Contains(editTimerNode)) editTimer.reset();
    if (edit && !Contains(editNode)) EndEdit(false);
    if (!Contains(hotNode)) hotNode = nullptr;
    if (!Contains(pressedCheck)) pressedCheck = nullptr;
    // A view initialises the nodes it shows (a check box for an entry).
    for (const VisibleRow& row : Rows()) tree.InitializeNode(*row.node);
    Layout();
    Announce();
}

void TreeGrid::Impl::ScrollTo(int row) {
    const int maxTop = std::max(0, static_cast<int>(Rows().size()) - PageRows());
    row = std::clamp(row, 0, maxTop);
    if (row == topRow) return;
    EndEdit(true);  // the edit field would no longer sit on its row
    topRow = row;
    ::SetScrollPos(scrollBar, SB_CTL, topRow, TRUE);
    Invalidate();
}

void TreeGrid::Impl::EnsureVisible(const Node& node) {
    const int index = RowIndexOf(Rows(), &node);
    if (index < 0) return;
    if (index < topRow) ScrollTo(index);
    else if (index >= topRow + PageRows()) ScrollTo(index - PageRows() + 1);
}

LRESULT TreeGrid::Impl::OnNotify(const NMHDR& hdr) {
    if (hdr.hwndFrom != header) return 0;
    const auto& nm = reinterpret_cast<const NMHEADERW&>(hdr);
    switch (hdr.code) {
        case HDN_BEGINDRAG:
            // Non-zero refuses: only draggable columns move in the header.
            return nm.iItem >= 0 && nm.iItem < static_cast<int>(columns.size()) &&
                           columns[static_cast<std::size_t>(nm.iItem)].draggable
                       ? FALSE
                       : TRUE;
        case HDN_ENDDRAG:
            EndEdit(true);
            ::PostMessageW(window.Get(), kRelayoutMessage, 0, 0);
            return FALSE;
        case HDN_ITEMCHANGEDA:
        case HDN_ITEMCHANGEDW:
            EndEdit(true);
            Invalidate();
            return 0;
        default:
            return 0;
    }
}

LRESULT TreeGrid::Impl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window.Get();
    if (message == UiaCallMessage()) {
        RunUiaCall(wParam);  // a UI Automation call from another thread
        return 0;
    }
    switch (message) {
        case WM_CREATE:
            header = ::CreateWindowExW(0, WC_HEADERW, nullptr,
                                       WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS | HDS_DRAGDROP | HDS_FULLDRAG,
                                       0, 0, 0, 0, hwnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
            scrollBar = ::CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
            if (!header || !scrollBar) return -1;
            // Explorer's look. Its WM_THEMECHANGED may open the themes, but
            // the system need not send one (visual styles off): whatever it
            // answers, the themes and the high-contrast setting are read here
            // unless that message has just done it.
            themesOpened = false;
            UseExplorerStyle(hwnd);
            if (!themesOpened) OpenThemes();
            StartFileDrops();
            for (std::size_t i = 0; i < columns.size(); ++i) {
                HDITEMW item{};
                item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
                item.fmt = HDF_LEFT | HDF_STRING;
                item.cxy = ScaleToDpi(columns[i].width, dpi);
                item.pszText = const_cast<wchar_t*>(Wide(columns[i].caption));
                Header_InsertItem(header, static_cast<int>(i), &item);
            }
            return 0;
        case WM_DESTROY:
            // Children die with the window; a running edit is dropped unsaved.
            destroying = true;
            editTimer.reset();
            edit.Release();
            StopFileDrops();
            DisconnectAccessible();
            DisconnectAutomation();
            return 0;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painting covers everything, through a back buffer
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            Paint(dc, ps.rcPaint);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            // The whole client area into the given context (PrintWindow, tests).
            const RECT client = ClientRect();
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            // Visual styles switched, or colours changed (high contrast among them).
            OpenThemes();
            break;
        case WM_SETTINGCHANGE:
            if (wParam == SPI_SETHIGHCONTRAST) OpenThemes();
            break;
        case WM_ENABLE:
            Invalidate();
            return 0;
        case WM_MOUSELEAVE:
            trackingLeave = false;
            SetHot(nullptr, HitPart::hpNowhere);
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case kRelayoutMessage:
            Invalidate();
            return 0;
        case WM_VSCROLL: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_ALL;
            ::GetScrollInfo(scrollBar, SB_CTL, &info);
            int row = topRow;
            switch (LOWORD(wParam)) {
                case SB_LINEUP: --row; break;
                case SB_LINEDOWN: ++row; break;
                case SB_PAGEUP: row -= PageRows(); break;
                case SB_PAGEDOWN: row += PageRows(); break;
                case SB_TOP: row = 0; break;
                case SB_BOTTOM: row = info.nMax; break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: row = info.nTrackPos; break;
                default: break;
            }
            ScrollTo(row);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            UINT lines = 3;
            ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            ScrollTo(topRow + wheel.Take(GET_WHEEL_DELTA_WPARAM(wParam), lines, PageRows()));
            return 0;
        }
        case WM_SETFOCUS:
            AnnounceFocus();
            Invalidate();  // only the focus rectangle changes: the control never picks a node itself
            return 0;
        case WM_KILLFOCUS:
            Invalidate();
            return 0;
        case WM_GETOBJECT:
            // The object id travels in the low 32 bits.
            // None while the control is being destroyed: then the system answers.
            if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
                if (IAccessible* object = AccessibleObjectForClients()) return ResultFromAccessible(wParam, object);
            } else if (IsUiaRootRequest(lParam)) {
                if (IRawElementProviderSimple* root = AutomationRootForClients()) {
                    return ReturnUiaProvider(hwnd, wParam, lParam, root);
                }
            }
            break;
        case WM_GETDLGCODE:
            // Mid-drag, Escape cancels the drag rather than a dialog.
            return dragging ? DLGC_WANTALLKEYS : DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
            OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) {
                if (dragging) EndDrag(false);
                press.reset();
                pressedCheck = nullptr;
                Invalidate();
            }
            return 0;
        case WM_SETCURSOR:
            if (dragging) return TRUE;  // keep the accept or refuse cursor
            break;
        case WM_KEYDOWN:
            OnKeyDown(wParam);
            return 0;
        case WM_TIMER:
            if (wParam == kEditTimerId) OnEditTimer();
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// ---- public members ----

TreeGrid::TreeGrid(HWND parent, int controlId, Tree& tree, ITreeGridHost& host, std::vector<TreeGridColumn> columns,
                   const RECT& place)
    : impl_(std::make_unique<Impl>(tree, host, std::move(columns))) {
    RegisterGridClass(&Impl::WindowProc);
    impl_->font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HWND window = ::CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, place.left, place.top,
                                    place.right - place.left, place.bottom - place.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                                    ::GetModuleHandleW(nullptr), impl_.get());
    if (window == nullptr) throw std::runtime_error("cannot create the tree grid");
    SetFont(impl_->font);
    impl_->Refresh();
}

TreeGrid::~TreeGrid() {
    impl_->destroying = true;
    impl_->edit.Release();  // a child: destroyed with the window
    impl_->window.Reset();
}

HWND TreeGrid::Handle() const { return impl_->window.Get(); }
HWND TreeGrid::Header() const { return impl_->header; }

void TreeGrid::SetImages(HIMAGELIST images) {
    impl_->images = images;
    impl_->Invalidate();
}

void TreeGrid::SetPictures(const PictureList* pictures) {
    impl_->pictures = pictures;
    impl_->Invalidate();
}

void TreeGrid::SetFont(HFONT font) {
    impl_->font = font;
    ::SendMessageW(impl_->header, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (impl_->edit) ::SendMessageW(impl_->edit.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    impl_->Invalidate();
}

void TreeGrid::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == impl_->dpi) return;
    impl_->EndEdit(true);
    for (int column = 0; column < static_cast<int>(impl_->columns.size()); ++column) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        Header_GetItem(impl_->header, column, &item);
        item.cxy = ::MulDiv(item.cxy, dpi, impl_->dpi);
        Header_SetItem(impl_->header, column, &item);
    }
    impl_->dpi = dpi;
    impl_->OpenThemes();  // parts sized for the new DPI
    impl_->Refresh();
}

void TreeGrid::Refresh() { impl_->Refresh(); }

std::vector<int> TreeGrid::ColumnOrder() const {
    std::vector<int> order;
    for (const ColumnSpan& span : impl_->Spans()) order.push_back(span.column);
    return order;
}

int TreeGrid::ColumnWidth(int column) const {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    return Header_GetItem(impl_->header, column, &item) ? item.cxy : 0;
}

RECT TreeGrid::RowRect(const Node& node) const {
    const int index = RowIndexOf(impl_->Rows(), &node);
    const TreeMetrics m = impl_->Metrics();
    const int top = RowTop(m, index);
    if (index < impl_->topRow || top >= impl_->ClientRect().bottom) return RECT{};
    return RECT{0, top, impl_->RowsRight(), top + m.rowHeight};
}

RECT TreeGrid::PartRect(const Node& node, HitPart part) const {
    const RECT row = RowRect(node);
    if (::IsRectEmpty(&row)) return RECT{};
    const auto spans = impl_->Spans();
    const auto tree = std::find_if(spans.begin(), spans.end(), [](const ColumnSpan& s) { return s.column == 0; });
    const TreeCellLayout cell = LayoutTreeCell(*tree, impl_->tree.Level(node), node.HasCheckBox(),
                                               impl_->HasImage(node), impl_->Metrics());
    auto span = [&](int left, int right) { return left < right ? RECT{left, row.top, right, row.bottom} : RECT{}; };
    switch (part) {
        case HitPart::hpButton: return node.ChildCount() > 0 ? span(cell.buttonLeft, cell.buttonRight) : RECT{};
        case HitPart::hpCheckBox: return span(cell.checkLeft, cell.checkRight);
        case HitPart::hpImage: return span(cell.imageLeft, cell.imageRight);
        case HitPart::hpText: return span(cell.textLeft, cell.textRight);
        default: return RECT{};
    }
}

HWND TreeGrid::BeginEdit(Node& node, int column) { return impl_->BeginEdit(node, column); }
HWND TreeGrid::EditControl() const { return impl_->edit.Get(); }
void TreeGrid::EndEdit(bool commit) { impl_->EndEdit(commit); }

HitInfo TreeGrid::HitTestAt(POINT point) const { return impl_->HitAt(point.x, point.y); }

IAccessible* TreeGrid::Accessible() const { return impl_->AccessibleObjectForClients(); }

IRawElementProviderSimple* TreeGrid::Automation() const { return impl_->AutomationRootForClients(); }

}  // namespace tarnlink::win32
