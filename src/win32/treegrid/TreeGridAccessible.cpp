// The tree for screen readers, through MSAA: the control is an outline whose
// children are the visible rows in display order (simple elements, ids from
// 1), and WinEvents tell of every change. Rows are named by the name column;
// their value is their level, as the system's tree view reports it; their
// description holds the other columns.
#include <algorithm>
#include <unordered_map>

#include "core/text/Text.h"
#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

namespace {

// More selection changes than this at once are told as one "changed within".
constexpr std::size_t kManySelectionChanges = 20;

}  // namespace

unsigned TreeGrid::Impl::RowState(const Node& node) {
    return (node.IsChecked() ? kTickedState : 0) | (node.IsExpanded() ? kExpandedState : 0);
}

std::u16string TreeGrid::Impl::DescriptionOf(const Node& node) const {
    // As a list view in report view describes its items.
    std::u16string text;
    for (const ColumnSpan& span : Spans()) {
        if (span.column == 0) continue;
        const std::u16string cell = host.CellText(node, span.column);
        if (cell.empty()) continue;
        if (!text.empty()) text += u", ";
        text += columns[static_cast<std::size_t>(span.column)].caption + u": " + cell;
    }
    return text;
}

class TreeGrid::Impl::Accessible final : public AccessibleObject {
public:
    explicit Accessible(Impl& impl) : impl_(&impl) {}
    void Detach() { impl_ = nullptr; }

    HWND ControlWindow() const override { return impl_ ? impl_->window.Get() : nullptr; }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        if (!impl_) return CO_E_OBJNOTCONNECTED;
        *count = static_cast<long>(impl_->Rows().size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        // The rows are simple elements: the outline answers for them.
        return node ? S_FALSE : E_INVALIDARG;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        return ReturnText(node ? impl_->host.CellText(*node, 0) : std::u16string(), name);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        return ReturnText(node ? ToDecimal(impl_->tree.Level(*node)) : std::u16string(), value);
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!description) return E_POINTER;
        *description = nullptr;
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        if (!node) return S_FALSE;
        return ReturnText(impl_->DescriptionOf(*node), description);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        ::VariantInit(role);
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        return ReturnLong(node ? ROLE_SYSTEM_OUTLINEITEM : ROLE_SYSTEM_OUTLINE, role);
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        ::VariantInit(state);
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        const HWND window = impl_->window.Get();
        const bool hasFocus = ::GetFocus() == window;
        long bits = 0;
        if (!node) {
            bits = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE;
            if (hasFocus) bits |= STATE_SYSTEM_FOCUSED;
            if (!::IsWindowEnabled(window)) bits |= STATE_SYSTEM_UNAVAILABLE;
        } else {
            bits = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (node->IsSelected()) bits |= STATE_SYSTEM_SELECTED;
            if (hasFocus && node == impl_->tree.FocusedNode()) bits |= STATE_SYSTEM_FOCUSED;
            if (node->ChildCount() > 0) bits |= node->IsExpanded() ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
            if (node->HasCheckBox() && node->IsChecked()) bits |= STATE_SYSTEM_CHECKED;
            if (node == impl_->hotNode) bits |= STATE_SYSTEM_HOTTRACKED;
            const int row = RowIndexOf(impl_->Rows(), node);
            if (row < impl_->topRow || row >= impl_->topRow + impl_->PageRows()) bits |= STATE_SYSTEM_OFFSCREEN;
            if (!::IsWindowEnabled(window)) bits |= STATE_SYSTEM_UNAVAILABLE;
        }
        return ReturnLong(bits, state);
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        ::VariantInit(focus);
        if (!impl_) return CO_E_OBJNOTCONNECTED;
        if (::GetFocus() != impl_->window.Get()) return ReturnNoFocus(impl_->window.Get(), focus);
        return ReturnLong(impl_->ChildIdOf(impl_->tree.FocusedNode()), focus);  // CHILDID_SELF when no row has it
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        ::VariantInit(selection);
        if (!impl_) return CO_E_OBJNOTCONNECTED;
        std::vector<long> ids;
        const auto rows = impl_->Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].node->IsSelected()) ids.push_back(static_cast<long>(i) + 1);
        }
        if (ids.empty()) return S_FALSE;
        if (ids.size() == 1) {
            return ReturnLong(ids.front(), selection);
        }
        selection->vt = VT_UNKNOWN;
        selection->punkVal = ChildIdEnumeration(std::move(ids)).Detach();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        return ReturnText(node ? DefaultAction(*node) : std::u16string(), action);
    }

    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        const long known = SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION | SELFLAG_EXTENDSELECTION | SELFLAG_ADDSELECTION |
                           SELFLAG_REMOVESELECTION;
        const bool conflicting = ((flags & SELFLAG_ADDSELECTION) && (flags & SELFLAG_REMOVESELECTION)) ||
                                 ((flags & SELFLAG_TAKESELECTION) &&
                                  (flags & (SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION | SELFLAG_EXTENDSELECTION)));
        if ((flags & ~known) != 0 || conflicting) return E_INVALIDARG;
        Impl& impl = *impl_;
        if (!node) {
            // The outline itself can only take the focus.
            if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
            ::SetFocus(impl.window.Get());
            return S_OK;
        }
        if (flags & SELFLAG_TAKESELECTION) {
            impl.tree.ClearSelection();
            impl.tree.SetSelected(*node, true);
        }
        if (flags & SELFLAG_EXTENDSELECTION) {
            // Every row from the anchor to this one takes the anchor's state.
            const auto rows = impl.Rows();
            const int from = std::max(0, RowIndexOf(rows, impl.anchor));
            const int to = RowIndexOf(rows, node);
            const bool select = impl.anchor == nullptr || impl.anchor->IsSelected() ||
                                (flags & SELFLAG_ADDSELECTION) != 0;
            for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
                impl.tree.SetSelected(*rows[static_cast<std::size_t>(i)].node, select && !(flags & SELFLAG_REMOVESELECTION));
            }
        } else {
            if (flags & SELFLAG_ADDSELECTION) impl.tree.SetSelected(*node, true);
            if (flags & SELFLAG_REMOVESELECTION) impl.tree.SetSelected(*node, false);
        }
        if (flags & SELFLAG_TAKEFOCUS) {
            impl.tree.SetFocusedNode(node);
            impl.anchor = node;
            ::SetFocus(impl.window.Get());
        }
        impl.Refresh();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        const HWND window = impl_->window.Get();
        RECT rect{};
        if (!node) {
            ::GetWindowRect(window, &rect);
        } else {
            // Also for a row scrolled out of sight: where it would be.
            const TreeMetrics m = impl_->Metrics();
            const int top = RowTop(m, RowIndexOf(impl_->Rows(), node));
            rect = RECT{0, top, impl_->RowsRight(), top + m.rowHeight};
            ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        }
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        ::VariantInit(end);
        Node* node = nullptr;
        const HRESULT resolved = Resolve(start, node);
        if (FAILED(resolved)) return resolved;
        const long count = static_cast<long>(impl_->Rows().size());
        long target = 0;
        if (!node) {
            // From the outline: into its rows. Its own siblings are its parent's to tell.
            if (direction == NAVDIR_FIRSTCHILD) target = count > 0 ? 1 : 0;
            else if (direction == NAVDIR_LASTCHILD) target = count;
            else if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
        } else {
            const long id = start.lVal;
            if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) target = id < count ? id + 1 : 0;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) target = id > 1 ? id - 1 : 0;
            else if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
        }
        if (target == 0) return S_FALSE;
        return ReturnLong(target, end);
    }

    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        ::VariantInit(hit);
        if (!impl_) return CO_E_OBJNOTCONNECTED;
        const HWND window = impl_->window.Get();
        POINT point{x, y};
        ::ScreenToClient(window, &point);
        RECT client{};
        ::GetClientRect(window, &client);
        if (!::PtInRect(&client, point)) return S_FALSE;
        const bool onRows = point.y >= impl_->Metrics().rowsTop;
        return ReturnLong(onRows ? impl_->ChildIdOf(impl_->HitAt(point.x, point.y).node) : CHILDID_SELF, hit);
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        Node* node = nullptr;
        const HRESULT resolved = Resolve(child, node);
        if (FAILED(resolved)) return resolved;
        if (!node || DefaultAction(*node).empty()) return DISP_E_MEMBERNOTFOUND;
        Impl& impl = *impl_;
        if (node->ChildCount() > 0) {
            impl.tree.SetExpanded(*node, !node->IsExpanded());
        } else {
            impl.host.CheckClicked(*node);  // the host's rule: one tick at most
        }
        if (impl_) impl_->Refresh();
        return S_OK;
    }

private:
    ~Accessible() override = default;

    // The row a child id names (none for the outline itself).
    HRESULT Resolve(const VARIANT& child, Node*& node) const {
        node = nullptr;
        if (!impl_) return CO_E_OBJNOTCONNECTED;
        long id = 0;
        if (!VariantChildId(child, id)) return E_INVALIDARG;
        if (id == CHILDID_SELF) return S_OK;
        const auto rows = impl_->Rows();
        if (id < 1 || id > static_cast<long>(rows.size())) return E_INVALIDARG;
        node = rows[static_cast<std::size_t>(id - 1)].node;
        return S_OK;
    }

    // A group opens or closes; an entry is ticked or unticked.
    static std::u16string DefaultAction(const Node& node) {
        if (node.ChildCount() > 0) return node.IsExpanded() ? u"Collapse" : u"Expand";
        if (node.HasCheckBox()) return node.IsChecked() ? u"Uncheck" : u"Check";
        return {};
    }

    Impl* impl_;
};

IAccessible* TreeGrid::Impl::AccessibleObjectForClients() {
    if (destroying || !window) return nullptr;
    if (!accessible) accessible = ComPtr<IAccessible>::Adopt(new Accessible(*this));
    return accessible.Get();
}

void TreeGrid::Impl::DisconnectAccessible() {
    if (!accessible) return;
    static_cast<Accessible*>(accessible.Get())->Detach();
    // Clients still holding it get "not connected" from now on.
    ::CoDisconnectObject(accessible.Get(), 0);
    accessible.Reset();
}

long TreeGrid::Impl::ChildIdOf(const Node* node) const {
    if (!node) return CHILDID_SELF;
    const int index = RowIndexOf(Rows(), node);
    return index < 0 ? CHILDID_SELF : index + 1;
}

void TreeGrid::Impl::AnnounceFocus() {
    const long id = ChildIdOf(tree.FocusedNode());
    if (id == CHILDID_SELF) return;
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window.Get(), OBJID_CLIENT, id);
    AutomationFocusChanged(*tree.FocusedNode());
}

void TreeGrid::Impl::Announce() {
    const HWND hwnd = window.Get();
    if (!hwnd || destroying) return;
    Announced now;
    now.valid = true;
    for (const VisibleRow& row : Rows()) {
        now.rows.push_back(row.node);
        now.names.push_back(host.CellText(*row.node, 0));
        now.states.push_back(RowState(*row.node));
    }
    for (const Node* n = tree.GetFirstSelected(); n != nullptr; n = tree.GetNextSelected(n)) now.selected.push_back(n);
    now.focused = tree.FocusedNode();
    Announced before = std::exchange(announced, now);
    if (!before.valid) return;

    const auto notify = [hwnd](DWORD event, long child) { ::NotifyWinEvent(event, hwnd, OBJID_CLIENT, child); };
    const auto idOf = [&now](const Node* node) -> long {
        const auto found = std::find(now.rows.begin(), now.rows.end(), node);
        return found == now.rows.end() ? CHILDID_SELF : static_cast<long>(found - now.rows.begin()) + 1;
    };

    ForgetGoneAutomationItems();
    if (now.rows != before.rows) {
        notify(EVENT_OBJECT_REORDER, CHILDID_SELF);
        AutomationStructureChanged();
    }
    // Rows that were there before: their names, ticks and expansion.
    std::unordered_map<const Node*, std::size_t> was;
    for (std::size_t i = 0; i < before.rows.size(); ++i) was.emplace(before.rows[i], i);
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
        const auto found = was.find(now.rows[i]);
        if (found == was.end()) continue;
        const long id = static_cast<long>(i) + 1;
        if (before.names[found->second] != now.names[i]) {
            notify(EVENT_OBJECT_NAMECHANGE, id);
            AutomationNameChanged(*now.rows[i], before.names[found->second], now.names[i]);
        }
        if (before.states[found->second] != now.states[i]) {
            notify(EVENT_OBJECT_STATECHANGE, id);
            AutomationStateChanged(*now.rows[i], before.states[found->second], now.states[i]);
        }
    }

    // The focused row moved (Ctrl+Up, a group above it opened or closed): its
    // child id is its position, so the reader must hear the new one, or it
    // reads whatever row now sits at the old id.
    const auto idBefore = [&before](const Node* node) -> long {
        const auto found = std::find(before.rows.begin(), before.rows.end(), node);
        return found == before.rows.end() ? CHILDID_SELF : static_cast<long>(found - before.rows.begin()) + 1;
    };
    const bool focusedMoved = now.focused && now.focused == before.focused && idBefore(now.focused) != CHILDID_SELF &&
                              idOf(now.focused) != CHILDID_SELF && idBefore(now.focused) != idOf(now.focused) &&
                              ::GetFocus() == hwnd;
    bool selectionTold = false;

    // The selection: one row alone, or the rows added and removed (nodes out
    // of sight have no child id and are not told).
    std::vector<const Node*> added;
    std::vector<const Node*> removed;
    for (const Node* n : now.selected) {
        if (std::find(before.selected.begin(), before.selected.end(), n) == before.selected.end()) added.push_back(n);
    }
    for (const Node* n : before.selected) {
        if (std::find(now.selected.begin(), now.selected.end(), n) == now.selected.end()) removed.push_back(n);
    }
    if (!added.empty() || !removed.empty()) {
        if (now.selected.size() == 1 && idOf(now.selected.front()) != CHILDID_SELF) {
            notify(EVENT_OBJECT_SELECTION, idOf(now.selected.front()));
            AutomationSelectionEvent(now.selected.front(), kUiaElementSelectedEvent);
            selectionTold = true;
        } else if (added.size() + removed.size() > kManySelectionChanges) {
            notify(EVENT_OBJECT_SELECTIONWITHIN, CHILDID_SELF);
            AutomationSelectionEvent(nullptr, kUiaSelectionInvalidatedEvent);
        } else {
            for (const Node* n : removed) {
                if (const long id = idOf(n); id != CHILDID_SELF) {
                    notify(EVENT_OBJECT_SELECTIONREMOVE, id);
                    AutomationSelectionEvent(n, kUiaElementRemovedFromSelectionEvent);
                }
            }
            for (const Node* n : added) {
                if (const long id = idOf(n); id != CHILDID_SELF) {
                    notify(EVENT_OBJECT_SELECTIONADD, id);
                    AutomationSelectionEvent(n, kUiaElementAddedToSelectionEvent);
                }
            }
        }
    }

    if (focusedMoved) {
        // A single selected row that moved too is told at its new id.
        if (!selectionTold && now.selected.size() == 1) {
            const long was = idBefore(now.selected.front());
            const long is = idOf(now.selected.front());
            if (was != CHILDID_SELF && is != CHILDID_SELF && was != is) {
                notify(EVENT_OBJECT_SELECTION, is);
                AutomationSelectionEvent(now.selected.front(), kUiaElementSelectedEvent);
            }
        }
        AnnounceFocus();
    } else if (now.focused != before.focused && ::GetFocus() == hwnd) {
        AnnounceFocus();
    }
}

}  // namespace tarnlink::win32
