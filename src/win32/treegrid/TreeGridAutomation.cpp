// The tree for UI Automation (Narrator reads through it): the control is a
// Tree with Selection (several rows) and Scroll, the fragment root; each
// visible row is a TreeItem fragment, the entries under their group, with
// Name (the name column), HelpText (the other columns, as the MSAA
// description), Level, PositionInSet and SizeOfSet, ExpandCollapse for
// groups, Toggle for rows with a check box (a toggle ticks as a click on the
// box does, by the host's rule), SelectionItem and ScrollItem. An item's
// runtime id is given to its node once and stays with it; when the node is
// deleted, its item answers "not available".
#include <algorithm>
#include <vector>

#include "win32/ComObject.h"
#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

namespace {

// Not ProviderOptions_UseComThreading: the providers bring each call to the
// window's thread themselves (OnWindowThread), whatever thread UI Automation
// calls them on.
constexpr ProviderOptions kOptions = ProviderOptions_ServerSideProvider;

template <typename Interface>
HRESULT Hand(Interface* object, void** out) {
    object->AddRef();
    *out = object;
    return S_OK;
}

ExpandCollapseState ExpandStateOf(bool hasChildren, bool expanded) {
    if (!hasChildren) return ExpandCollapseState_LeafNode;
    return expanded ? ExpandCollapseState_Expanded : ExpandCollapseState_Collapsed;
}

}  // namespace

// ---- a row ----

class TreeGrid::Impl::AutomationItem final
    : public ComObject<IRawElementProviderSimple, IRawElementProviderFragment, ISelectionItemProvider,
                       IExpandCollapseProvider, IToggleProvider, IScrollItemProvider> {
public:
    AutomationItem(Impl& impl, const Node& node, int runtimeId)
        : window_(impl.window.Get()), impl_(&impl), node_(&node), runtimeId_(runtimeId) {}
    void Detach() { impl_ = nullptr; }
    IRawElementProviderSimple* Simple() { return this; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(IRawElementProviderSimple))) {
            return Hand(static_cast<IRawElementProviderSimple*>(this), object);
        }
        if (IsEqualIID(id, __uuidof(IRawElementProviderFragment))) {
            return Hand(static_cast<IRawElementProviderFragment*>(this), object);
        }
        if (IsEqualIID(id, IID_ISelectionItemProvider)) return Hand(static_cast<ISelectionItemProvider*>(this), object);
        if (IsEqualIID(id, IID_IExpandCollapseProvider)) return Hand(static_cast<IExpandCollapseProvider*>(this), object);
        if (IsEqualIID(id, IID_IToggleProvider)) return Hand(static_cast<IToggleProvider*>(this), object);
        if (IsEqualIID(id, IID_IScrollItemProvider)) return Hand(static_cast<IScrollItemProvider*>(this), object);
        return E_NOINTERFACE;
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (!options) return E_POINTER;
        *options = kOptions;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override {
        if (!provider) return E_POINTER;
        *provider = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            switch (pattern) {
                case UIA_SelectionItemPatternId: *provider = static_cast<ISelectionItemProvider*>(this); break;
                case UIA_ScrollItemPatternId: *provider = static_cast<IScrollItemProvider*>(this); break;
                case UIA_ExpandCollapsePatternId:
                    if (IsGroup(*node)) *provider = static_cast<IExpandCollapseProvider*>(this);
                    break;
                case UIA_TogglePatternId:
                    if (node->HasCheckBox()) *provider = static_cast<IToggleProvider*>(this);
                    break;
                default: break;
            }
            if (*provider) (*provider)->AddRef();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (!value) return E_POINTER;
        ::VariantInit(value);
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            Impl& impl = *impl_;
            const HWND window = impl.window.Get();
            switch (property) {
                case UIA_ControlTypePropertyId: return ReturnUiaInt(kUiaTreeItemControlType, value);
                case UIA_NamePropertyId: return ReturnUiaText(impl.host.CellText(*node, 0), value);
                case UIA_HelpTextPropertyId: return ReturnUiaText(impl.DescriptionOf(*node), value);
                case UIA_LevelPropertyId: return ReturnUiaInt(impl.tree.Level(*node) + 1, value);  // from 1
                case UIA_PositionInSetPropertyId: return ReturnUiaInt(static_cast<int>(node->Index()) + 1, value);
                case UIA_SizeOfSetPropertyId: {
                    const Node* parent = node->Parent();
                    return ReturnUiaInt(static_cast<int>(parent ? parent->ChildCount() : impl.tree.TopLevelCount()), value);
                }
                case UIA_IsEnabledPropertyId: return ReturnUiaBool(::IsWindowEnabled(window) != FALSE, value);
                case UIA_IsKeyboardFocusablePropertyId: return ReturnUiaBool(true, value);
                case UIA_HasKeyboardFocusPropertyId:
                    return ReturnUiaBool(::GetFocus() == window && impl.tree.FocusedNode() == node, value);
                case UIA_IsOffscreenPropertyId: {
                    const RECT row = impl.VisibleRowRect(*node);
                    return ReturnUiaBool(::IsRectEmpty(&row) != FALSE, value);
                }
                default: return S_OK;
            }
        });
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (!host) return E_POINTER;
        return OnWindowThread(window_, [&]() -> HRESULT {
            *host = nullptr;  // not a window of its own
            return Live() ? S_OK : kUiaElementNotAvailable;
        });
    }

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** found) override {
        if (!found) return E_POINTER;
        *found = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            Impl& impl = *impl_;
            // A visible row's siblings are visible; its children only when it is open.
            Node* target = nullptr;
            switch (direction) {
                case NavigateDirection_Parent:
                    if (!node->Parent()) return impl.AutomationRootFragment(found);
                    target = node->Parent();
                    break;
                case NavigateDirection_NextSibling: target = node->NextSibling(); break;
                case NavigateDirection_PreviousSibling: target = node->PreviousSibling(); break;
                case NavigateDirection_FirstChild: target = node->IsExpanded() ? node->FirstChild() : nullptr; break;
                case NavigateDirection_LastChild: target = node->IsExpanded() ? node->LastChild() : nullptr; break;
                default: return E_INVALIDARG;
            }
            if (AutomationItem* item = impl.AutomationItemOf(target)) {
                *found = static_cast<IRawElementProviderFragment*>(item);
                item->AddRef();
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override {
        if (!id) return E_POINTER;
        *id = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            return ReturnRuntimeId(runtimeId_, id);
        });
    }
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override {
        if (!rect) return E_POINTER;
        *rect = UiaRect{0, 0, 0, 0};
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            // Empty when scrolled out of sight or inside a closed group.
            *rect = ScreenUiaRect(impl_->window.Get(), impl_->VisibleRowRect(*node));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override {
        if (!roots) return E_POINTER;
        *roots = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Live() ? S_OK : kUiaElementNotAvailable;
        });
    }
    HRESULT STDMETHODCALLTYPE SetFocus() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            Impl& impl = *impl_;
            if (!::IsWindowEnabled(impl.window.Get())) return kUiaElementNotEnabled;
            impl.tree.SetFocusedNode(node);
            impl.anchor = node;
            ::SetFocus(impl.window.Get());
            impl.Refresh();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override {
        if (!root) return E_POINTER;
        *root = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            IRawElementProviderSimple* simple = impl_->AutomationRootForClients();
            return simple ? simple->QueryInterface(__uuidof(IRawElementProviderFragmentRoot), reinterpret_cast<void**>(root))
                          : kUiaElementNotAvailable;
        });
    }

    // ISelectionItemProvider
    HRESULT STDMETHODCALLTYPE Select() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Change([](Impl& impl, Node& node) {
                impl.tree.ClearSelection();
                impl.tree.SetSelected(node, true);
                impl.anchor = &node;
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE AddToSelection() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Change([](Impl& impl, Node& node) {
                impl.tree.SetSelected(node, true);
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Change([](Impl& impl, Node& node) {
                impl.tree.SetSelected(node, false);
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* selected) override {
        if (!selected) return E_POINTER;
        *selected = FALSE;
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            *selected = node->IsSelected() ? TRUE : FALSE;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** container) override {
        if (!container) return E_POINTER;
        *container = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            *container = impl_->AutomationRootForClients();
            if (*container) (*container)->AddRef();
            return S_OK;
        });
    }

    // IExpandCollapseProvider
    HRESULT STDMETHODCALLTYPE Expand() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return ExpandTo(true);
        });
    }
    HRESULT STDMETHODCALLTYPE Collapse() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return ExpandTo(false);
        });
    }
    HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(ExpandCollapseState* state) override {
        if (!state) return E_POINTER;
        *state = ExpandCollapseState_LeafNode;
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            *state = ExpandStateOf(node->ChildCount() > 0, node->IsExpanded());
            return S_OK;
        });
    }

    // IToggleProvider
    HRESULT STDMETHODCALLTYPE Toggle() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Change([](Impl& impl, Node& node) {
                if (!node.HasCheckBox()) return kUiaInvalidOperation;
                impl.host.CheckClicked(node);  // the host's rule: one tick at most
                return S_OK;
            });
        });
    }
    HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* state) override {
        if (!state) return E_POINTER;
        *state = ToggleState_Off;
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            *state = node->IsChecked() ? ToggleState_On : ToggleState_Off;
            return S_OK;
        });
    }

    // IScrollItemProvider
    HRESULT STDMETHODCALLTYPE ScrollIntoView() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            Node* node = Live();
            if (!node) return kUiaElementNotAvailable;
            if (RowIndexOf(impl_->Rows(), node) < 0) return kUiaInvalidOperation;  // inside a closed group
            impl_->EnsureVisible(*node);
            return S_OK;
        });
    }

private:
    ~AutomationItem() = default;

    // The node, while both it and the control live.
    Node* Live() const {
        if (!impl_ || impl_->destroying || !impl_->window) return nullptr;
        Node* node = const_cast<Node*>(node_);
        return impl_->Contains(node) ? node : nullptr;
    }
    // A group (a top-level node, or one with children) opens and closes.
    bool IsGroup(const Node& node) const { return impl_->tree.Level(node) == 0 || node.ChildCount() > 0; }

    template <typename Action>
    HRESULT Change(Action action) {
        Node* node = Live();
        if (!node) return kUiaElementNotAvailable;
        if (!::IsWindowEnabled(impl_->window.Get())) return kUiaElementNotEnabled;
        // Hold on: the host may run a command that ends with the control.
        const ComPtr<IRawElementProviderSimple> self = ComPtr<IRawElementProviderSimple>::Share(this);
        const HRESULT result = action(*impl_, *node);
        if (impl_ && !impl_->destroying) impl_->Refresh();
        return result;
    }
    HRESULT ExpandTo(bool expanded) {
        return Change([this, expanded](Impl& impl, Node& node) {
            if (!IsGroup(node) || node.ChildCount() == 0) return kUiaInvalidOperation;  // nothing to open
            impl.tree.SetExpanded(node, expanded);
            return S_OK;
        });
    }

    HWND window_;  // every call runs on its thread
    Impl* impl_;   // used on that thread only
    const Node* node_;
    int runtimeId_;
};

// ---- the tree ----

class TreeGrid::Impl::AutomationRoot final
    : public ComObject<IRawElementProviderSimple, IRawElementProviderFragment, IRawElementProviderFragmentRoot,
                       ISelectionProvider, IScrollProvider> {
public:
    explicit AutomationRoot(Impl& impl) : window_(impl.window.Get()), impl_(&impl) {}
    void Detach() { impl_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(IRawElementProviderSimple))) {
            return Hand(static_cast<IRawElementProviderSimple*>(this), object);
        }
        if (IsEqualIID(id, __uuidof(IRawElementProviderFragment))) {
            return Hand(static_cast<IRawElementProviderFragment*>(this), object);
        }
        if (IsEqualIID(id, __uuidof(IRawElementProviderFragmentRoot))) {
            return Hand(static_cast<IRawElementProviderFragmentRoot*>(this), object);
        }
        if (IsEqualIID(id, IID_ISelectionProvider)) return Hand(static_cast<ISelectionProvider*>(this), object);
        if (IsEqualIID(id, IID_IScrollProvider)) return Hand(static_cast<IScrollProvider*>(this), object);
        return E_NOINTERFACE;
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (!options) return E_POINTER;
        *options = kOptions;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override {
        if (!provider) return E_POINTER;
        *provider = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            if (pattern == UIA_SelectionPatternId) *provider = static_cast<ISelectionProvider*>(this);
            if (pattern == UIA_ScrollPatternId) *provider = static_cast<IScrollProvider*>(this);
            if (*provider) (*provider)->AddRef();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (!value) return E_POINTER;
        ::VariantInit(value);
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            const HWND window = impl_->window.Get();
            switch (property) {
                case UIA_ControlTypePropertyId: return ReturnUiaInt(kUiaTreeControlType, value);
                case UIA_IsKeyboardFocusablePropertyId: return ReturnUiaBool(true, value);
                case UIA_HasKeyboardFocusPropertyId: return ReturnUiaBool(::GetFocus() == window, value);
                case UIA_IsEnabledPropertyId: return ReturnUiaBool(::IsWindowEnabled(window) != FALSE, value);
                default: return S_OK;  // the rest (name, place, process) from the window
            }
        });
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (!host) return E_POINTER;
        *host = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            *host = UiaHostProvider(impl_->window.Get()).Detach();
            return S_OK;
        });
    }

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** found) override {
        if (!found) return E_POINTER;
        *found = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            // Its parent and siblings are the window's, which UI Automation knows.
            Node* target = nullptr;
            if (direction == NavigateDirection_FirstChild) target = impl_->tree.GetFirst();
            if (direction == NavigateDirection_LastChild && impl_->tree.GetFirst()) {
                target = impl_->tree.GetFirst();
                while (target->NextSibling()) target = target->NextSibling();
            }
            if (AutomationItem* item = impl_->AutomationItemOf(target)) {
                *found = static_cast<IRawElementProviderFragment*>(item);
                item->AddRef();
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override {
        if (!id) return E_POINTER;
        return OnWindowThread(window_, [&]() -> HRESULT {
            *id = nullptr;  // a root in a window: UI Automation takes the window's
            return Live() ? S_OK : kUiaElementNotAvailable;
        });
    }
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override {
        if (!rect) return E_POINTER;
        *rect = UiaRect{0, 0, 0, 0};
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            RECT window{};
            ::GetWindowRect(impl_->window.Get(), &window);
            *rect = UiaRect{static_cast<double>(window.left), static_cast<double>(window.top),
                            static_cast<double>(window.right - window.left), static_cast<double>(window.bottom - window.top)};
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override {
        if (!roots) return E_POINTER;
        *roots = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Live() ? S_OK : kUiaElementNotAvailable;
        });
    }
    HRESULT STDMETHODCALLTYPE SetFocus() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            ::SetFocus(impl_->window.Get());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override {
        if (!root) return E_POINTER;
        *root = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            return Hand(static_cast<IRawElementProviderFragmentRoot*>(this), reinterpret_cast<void**>(root));
        });
    }

    // IRawElementProviderFragmentRoot
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** found) override {
        if (!found) return E_POINTER;
        *found = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            const HWND window = impl_->window.Get();
            POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
            ::ScreenToClient(window, &point);
            const RECT client = impl_->ClientRect();
            if (!::PtInRect(&client, point)) return S_OK;
            const Node* node = point.y >= impl_->Metrics().rowsTop ? impl_->HitAt(point.x, point.y).node : nullptr;
            if (AutomationItem* item = impl_->AutomationItemOf(node)) {
                *found = static_cast<IRawElementProviderFragment*>(item);
                item->AddRef();
                return S_OK;
            }
            // On the tree but on no row: the tree itself.
            return Hand(static_cast<IRawElementProviderFragment*>(this), reinterpret_cast<void**>(found));
        });
    }
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** focused) override {
        if (!focused) return E_POINTER;
        *focused = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            if (::GetFocus() != impl_->window.Get()) return S_OK;
            const Node* node = impl_->tree.FocusedNode();
            if (RowIndexOf(impl_->Rows(), node) < 0) return S_OK;  // none, or inside a closed group
            if (AutomationItem* item = impl_->AutomationItemOf(node)) {
                *focused = static_cast<IRawElementProviderFragment*>(item);
                item->AddRef();
            }
            return S_OK;
        });
    }

    // ISelectionProvider
    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selection) override {
        if (!selection) return E_POINTER;
        *selection = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            // The selected rows that can be seen (nodes inside closed groups have no element).
            std::vector<AutomationItem*> items;
            for (const VisibleRow& row : impl_->Rows()) {
                if (row.node->IsSelected()) items.push_back(impl_->AutomationItemOf(row.node));
            }
            *selection = ::SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(items.size()));
            if (!*selection) return E_OUTOFMEMORY;
            for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
                ::SafeArrayPutElement(*selection, &i, static_cast<IUnknown*>(items[static_cast<std::size_t>(i)]->Simple()));
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* can) override {
        if (!can) return E_POINTER;
        *can = TRUE;
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Live() ? S_OK : kUiaElementNotAvailable;
        });
    }
    HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* required) override {
        if (!required) return E_POINTER;
        *required = FALSE;
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Live() ? S_OK : kUiaElementNotAvailable;
        });
    }

    // IScrollProvider: rows scroll vertically, one row a step; nothing horizontally.
    HRESULT STDMETHODCALLTYPE Scroll(ScrollAmount horizontal, ScrollAmount vertical) override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            if (horizontal != ScrollAmount_NoAmount) return kUiaInvalidOperation;
            if (vertical != ScrollAmount_NoAmount && !Scrollable()) return kUiaInvalidOperation;
            const int page = impl_->PageRows();
            int row = impl_->topRow;
            switch (vertical) {
                case ScrollAmount_LargeDecrement: row -= page; break;
                case ScrollAmount_SmallDecrement: row -= 1; break;
                case ScrollAmount_LargeIncrement: row += page; break;
                case ScrollAmount_SmallIncrement: row += 1; break;
                case ScrollAmount_NoAmount: break;
                default: return E_INVALIDARG;
            }
            impl_->ScrollTo(row);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetScrollPercent(double horizontal, double vertical) override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            if (horizontal != kUiaScrollPatternNoScroll) return kUiaInvalidOperation;
            if (vertical == kUiaScrollPatternNoScroll) return S_OK;
            if (!Scrollable()) return kUiaInvalidOperation;
            if (!(vertical >= 0 && vertical <= 100)) return E_INVALIDARG;
            impl_->ScrollTo(static_cast<int>(vertical * MaxTop() / 100 + 0.5));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_HorizontalScrollPercent(double* percent) override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Answer(percent, kUiaScrollPatternNoScroll);
        });
    }
    HRESULT STDMETHODCALLTYPE get_VerticalScrollPercent(double* percent) override {
        if (!percent) return E_POINTER;
        *percent = kUiaScrollPatternNoScroll;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            if (Scrollable()) *percent = 100.0 * impl_->topRow / MaxTop();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_HorizontalViewSize(double* percent) override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Answer(percent, 100.0);
        });
    }
    HRESULT STDMETHODCALLTYPE get_VerticalViewSize(double* percent) override {
        if (!percent) return E_POINTER;
        *percent = 100;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            const int rows = static_cast<int>(impl_->Rows().size());
            if (rows > 0) *percent = std::min(100.0, 100.0 * impl_->PageRows() / rows);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_HorizontallyScrollable(BOOL* scrollable) override {
        if (!scrollable) return E_POINTER;
        *scrollable = FALSE;
        return OnWindowThread(window_, [&]() -> HRESULT {
            return Live() ? S_OK : kUiaElementNotAvailable;
        });
    }
    HRESULT STDMETHODCALLTYPE get_VerticallyScrollable(BOOL* scrollable) override {
        if (!scrollable) return E_POINTER;
        *scrollable = FALSE;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!Live()) return kUiaElementNotAvailable;
            *scrollable = Scrollable() ? TRUE : FALSE;
            return S_OK;
        });
    }

private:
    ~AutomationRoot() = default;

    bool Live() const { return impl_ && !impl_->destroying && impl_->window; }
    int MaxTop() const { return std::max(0, static_cast<int>(impl_->Rows().size()) - impl_->PageRows()); }
    bool Scrollable() const { return MaxTop() > 0; }
    HRESULT Answer(double* out, double value) const {
        if (!out) return E_POINTER;
        *out = value;
        return Live() ? S_OK : kUiaElementNotAvailable;
    }

    HWND window_;  // every call runs on its thread
    Impl* impl_;   // used on that thread only
};

// ---- the control's side ----

IRawElementProviderSimple* TreeGrid::Impl::AutomationRootForClients() {
    if (destroying || !window) return nullptr;
    if (!automationRoot) automationRoot = ComPtr<IRawElementProviderSimple>::Adopt(new AutomationRoot(*this));
    return automationRoot.Get();
}

HRESULT TreeGrid::Impl::AutomationRootFragment(IRawElementProviderFragment** out) {
    IRawElementProviderSimple* root = AutomationRootForClients();
    if (!root) return kUiaElementNotAvailable;
    return root->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(out));
}

TreeGrid::Impl::AutomationItem* TreeGrid::Impl::AutomationItemOf(const Node* node) {
    if (!node || destroying || !window) return nullptr;
    auto& item = automationItems[node];
    if (!item) item = ComPtr<IRawElementProviderSimple>::Adopt(new AutomationItem(*this, *node, nextRuntimeId++));
    return static_cast<AutomationItem*>(item.Get());
}

RECT TreeGrid::Impl::VisibleRowRect(const Node& node) const {
    const int index = RowIndexOf(Rows(), &node);
    if (index < topRow || index >= topRow + PageRows()) return RECT{};
    const int top = RowTop(Metrics(), index);
    return RECT{0, top, RowsRight(), top + Metrics().rowHeight};
}

void TreeGrid::Impl::ForgetGoneAutomationItems() {
    if (automationItems.empty()) return;
    std::vector<const Node*> live;
    for (const Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) live.push_back(n);
    std::sort(live.begin(), live.end());
    for (auto it = automationItems.begin(); it != automationItems.end();) {
        if (std::binary_search(live.begin(), live.end(), it->first)) {
            ++it;
            continue;
        }
        static_cast<AutomationItem*>(it->second.Get())->Detach();
        DisconnectUiaProvider(it->second.Get());
        it = automationItems.erase(it);
    }
}

void TreeGrid::Impl::DisconnectAutomation() {
    for (auto& [node, item] : automationItems) {
        static_cast<AutomationItem*>(item.Get())->Detach();
        DisconnectUiaProvider(item.Get());
    }
    automationItems.clear();
    if (automationRoot) {
        static_cast<AutomationRoot*>(automationRoot.Get())->Detach();
        DisconnectUiaProvider(automationRoot.Get());
        if (window) ForgetUiaProviders(window.Get());
        automationRoot.Reset();
    }
}

bool TreeGrid::Impl::AutomationListening() const {
    return automationRoot && !destroying && window && UiaClientsListening();
}

void TreeGrid::Impl::AutomationStructureChanged() {
    if (AutomationListening()) RaiseUiaStructureChanged(automationRoot.Get(), StructureChangeType_ChildrenInvalidated);
}

void TreeGrid::Impl::AutomationNameChanged(const Node& node, const std::u16string& before, const std::u16string& now) {
    if (!AutomationListening()) return;
    VARIANT was;
    VARIANT is;
    ReturnUiaText(before, &was);
    ReturnUiaText(now, &is);
    RaiseUiaPropertyChanged(AutomationItemOf(&node)->Simple(), UIA_NamePropertyId, was, is);
    ::VariantClear(&was);
    ::VariantClear(&is);
}

void TreeGrid::Impl::AutomationStateChanged(const Node& node, unsigned before, unsigned now) {
    if (!AutomationListening()) return;
    IRawElementProviderSimple* item = AutomationItemOf(&node)->Simple();
    VARIANT was;
    VARIANT is;
    if (node.HasCheckBox() && (before & kTickedState) != (now & kTickedState)) {
        ReturnUiaInt((before & kTickedState) ? ToggleState_On : ToggleState_Off, &was);
        ReturnUiaInt((now & kTickedState) ? ToggleState_On : ToggleState_Off, &is);
        RaiseUiaPropertyChanged(item, UIA_ToggleToggleStatePropertyId, was, is);
    }
    if ((before & kExpandedState) != (now & kExpandedState)) {
        const bool hasChildren = node.ChildCount() > 0;
        ReturnUiaInt(ExpandStateOf(hasChildren, (before & kExpandedState) != 0), &was);
        ReturnUiaInt(ExpandStateOf(hasChildren, (now & kExpandedState) != 0), &is);
        RaiseUiaPropertyChanged(item, UIA_ExpandCollapseExpandCollapseStatePropertyId, was, is);
    }
}

void TreeGrid::Impl::AutomationSelectionEvent(const Node* node, EVENTID event) {
    if (!AutomationListening()) return;
    RaiseUiaEvent(node ? AutomationItemOf(node)->Simple() : automationRoot.Get(), event);
}

void TreeGrid::Impl::AutomationFocusChanged(const Node& node) {
    if (AutomationListening()) RaiseUiaEvent(AutomationItemOf(&node)->Simple(), kUiaAutomationFocusChangedEvent);
}

}  // namespace tarnlink::win32
