// The tree for UI Automation, called in-process (across processes Wine reads
// properties and navigates, but pattern calls hang): the Tree and its
// TreeItems depth first with their properties and patterns after loads,
// moves, renames, ticks and expands; the patterns acting on the tree; runtime
// ids that stay with their node; places, hit tests and focus; the events.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "GridFixture.h"
#include "support/DestroyProbe.h"
#include "win32/ComPtr.h"
#include "win32/UiAutomation.h"
#include "win32/WideText.h"

namespace tarnlink::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using win32::ComPtr;

std::string Text(const VARIANT& v) {
    if (v.vt == VT_EMPTY) return "-";
    if (v.vt == VT_BSTR) return ToUtf8(win32::FromWide(v.bstrVal));
    if (v.vt == VT_I4) return std::to_string(v.lVal);
    if (v.vt == VT_BOOL) return v.boolVal ? "true" : "false";
    return "?" + std::to_string(v.vt);
}

std::string Property(IRawElementProviderSimple* element, PROPERTYID property) {
    VARIANT v;
    const HRESULT result = element->GetPropertyValue(property, &v);
    if (FAILED(result)) return "error " + std::to_string(result);
    std::string text = Text(v);
    ::VariantClear(&v);
    return text;
}

template <typename Interface>
ComPtr<Interface> Pattern(IRawElementProviderSimple* element, PATTERNID pattern, const IID& id) {
    ComPtr<IUnknown> provider;
    ComPtr<Interface> result;
    if (SUCCEEDED(element->GetPatternProvider(pattern, provider.Receive())) && provider) {
        provider->QueryInterface(id, result.ReceiveVoid());
    }
    return result;
}

ComPtr<IRawElementProviderSimple> SimpleOf(IUnknown* object) {
    ComPtr<IRawElementProviderSimple> simple;
    if (object) object->QueryInterface(__uuidof(IRawElementProviderSimple), simple.ReceiveVoid());
    return simple;
}

ComPtr<IRawElementProviderFragment> FragmentOf(IUnknown* object) {
    ComPtr<IRawElementProviderFragment> fragment;
    if (object) object->QueryInterface(__uuidof(IRawElementProviderFragment), fragment.ReceiveVoid());
    return fragment;
}

ComPtr<IRawElementProviderFragment> Go(IRawElementProviderFragment* from, NavigateDirection direction) {
    ComPtr<IRawElementProviderFragment> to;
    EXPECT_EQ(from->Navigate(direction, to.Receive()), S_OK);
    return to;
}

std::vector<int> RuntimeId(IRawElementProviderFragment* fragment) {
    SAFEARRAY* array = nullptr;
    if (FAILED(fragment->GetRuntimeId(&array)) || !array) return {};
    std::vector<int> id;
    LONG low = 0;
    LONG high = -1;
    ::SafeArrayGetLBound(array, 1, &low);
    ::SafeArrayGetUBound(array, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        int value = 0;
        ::SafeArrayGetElement(array, &i, &value);
        id.push_back(value);
    }
    ::SafeArrayDestroy(array);
    return id;
}

struct AutomationGridTest : GridTest {
    IRawElementProviderSimple* Root() { return grid_->Automation(); }
    ComPtr<IRawElementProviderFragment> RootFragment() { return FragmentOf(Root()); }

    // The item of the row named `name`, found by navigation from the tree.
    ComPtr<IRawElementProviderFragment> Item(const std::string& name) {
        ComPtr<IRawElementProviderFragment> found;
        Visit(RootFragment().Get(), [&](IRawElementProviderFragment* item) {
            if (Property(SimpleOf(item).Get(), UIA_NamePropertyId) == name) found = ComPtr<IRawElementProviderFragment>::Share(item);
        });
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Depth first through every item, checking that each child names its parent.
    template <typename Visitor>
    void Visit(IRawElementProviderFragment* parent, const Visitor& visitor) {
        for (auto child = Go(parent, NavigateDirection_FirstChild); child;
             child = Go(child.Get(), NavigateDirection_NextSibling)) {
            const auto back = Go(child.Get(), NavigateDirection_Parent);
            EXPECT_TRUE(back && SimpleOf(back.Get()).Get() == SimpleOf(parent).Get()) << "parent of a child";
            visitor(child.Get());
            Visit(child.Get(), visitor);
        }
    }
    // Every item as "level name | help | position/size | expand | toggle | selected | enabled".
    Lines Items() {
        Lines lines;
        Visit(RootFragment().Get(), [&](IRawElementProviderFragment* fragment) {
            const auto item = SimpleOf(fragment);
            EXPECT_EQ(Property(item.Get(), UIA_ControlTypePropertyId), std::to_string(win32::kUiaTreeItemControlType));
            std::string expand = "-";
            if (const auto pattern = Pattern<win32::IExpandCollapseProvider>(item.Get(), UIA_ExpandCollapsePatternId,
                                                                              win32::IID_IExpandCollapseProvider)) {
                win32::ExpandCollapseState state{};
                pattern->get_ExpandCollapseState(&state);
                expand = state == win32::ExpandCollapseState_Expanded    ? "expanded"
                         : state == win32::ExpandCollapseState_Collapsed ? "collapsed"
                         : state == win32::ExpandCollapseState_LeafNode  ? "leaf"
                                                                         : "?";
            }
            std::string toggle = "-";
            if (const auto pattern =
                    Pattern<win32::IToggleProvider>(item.Get(), UIA_TogglePatternId, win32::IID_IToggleProvider)) {
                win32::ToggleState state{};
                pattern->get_ToggleState(&state);
                toggle = state == win32::ToggleState_On ? "on" : state == win32::ToggleState_Off ? "off" : "?";
            }
            std::string selected = "?";
            if (const auto pattern = Pattern<win32::ISelectionItemProvider>(item.Get(), UIA_SelectionItemPatternId,
                                                                             win32::IID_ISelectionItemProvider)) {
                BOOL is = FALSE;
                pattern->get_IsSelected(&is);
                selected = is ? "selected" : "-";
            }
            EXPECT_TRUE(Pattern<win32::IScrollItemProvider>(item.Get(), UIA_ScrollItemPatternId,
                                                            win32::IID_IScrollItemProvider));
            lines.push_back(Property(item.Get(), UIA_LevelPropertyId) + " " +
                            Property(item.Get(), UIA_NamePropertyId) + " | " +
                            Property(item.Get(), UIA_HelpTextPropertyId) + " | " +
                            Property(item.Get(), UIA_PositionInSetPropertyId) + "/" +
                            Property(item.Get(), UIA_SizeOfSetPropertyId) + " | " + expand + " | " + toggle + " | " +
                            selected + " | " + Property(item.Get(), UIA_IsEnabledPropertyId));
        });
        return lines;
    }
};

TEST_F(AutomationGridTest, TheTreeListsItsRowsDepthFirstWithTheirPropertiesAndPatterns) {
    N("a").Data().Path = u"C:\\a.exe";
    N("a").Data().Params = u"-x \"y\"";
    tree.ToggleCheckState(N("b"));
    tree.SetExpanded(N("G2"), false);
    Click(At("a"));
    grid_->Refresh();

    EXPECT_EQ(Property(Root(), UIA_ControlTypePropertyId), std::to_string(win32::kUiaTreeControlType));
    EXPECT_EQ(Property(Root(), UIA_IsKeyboardFocusablePropertyId), "true");
    EXPECT_TRUE(Pattern<win32::ISelectionProvider>(Root(), UIA_SelectionPatternId, win32::IID_ISelectionProvider));
    EXPECT_TRUE(Pattern<win32::IScrollProvider>(Root(), UIA_ScrollPatternId, win32::IID_IScrollProvider));
    EXPECT_FALSE(Pattern<win32::IToggleProvider>(Root(), UIA_TogglePatternId, win32::IID_IToggleProvider));
    EXPECT_EQ(Items(), (Lines{
                           "1 G1 | - | 1/3 | expanded | - | - | true",
                           "2 a | 文件路径: C:\\a.exe, 参数: -x \"y\" | 1/2 | - | off | selected | true",
                           "2 b | - | 2/2 | - | on | - | true",
                           "1 G2 | - | 2/3 | collapsed | - | - | true",
                           "1 G3 | - | 3/3 | leaf | - | - | true",
                       }));
    // The tree's own parent and siblings are the window's: none from the fragment.
    EXPECT_FALSE(Go(RootFragment().Get(), NavigateDirection_Parent));
    EXPECT_FALSE(Go(RootFragment().Get(), NavigateDirection_NextSibling));
    const auto last = Go(RootFragment().Get(), NavigateDirection_LastChild);
    EXPECT_EQ(Property(SimpleOf(last.Get()).Get(), UIA_NamePropertyId), "G3");
    EXPECT_EQ(Property(SimpleOf(Go(Item("G1").Get(), NavigateDirection_LastChild).Get()).Get(), UIA_NamePropertyId),
              "b");
    EXPECT_FALSE(Go(Item("G2").Get(), NavigateDirection_FirstChild));  // closed: its entry has no element
    ::EnableWindow(Grid(), FALSE);
    EXPECT_EQ(Property(SimpleOf(Item("G1").Get()).Get(), UIA_IsEnabledPropertyId), "false");
    EXPECT_EQ(Property(Root(), UIA_IsEnabledPropertyId), "false");
    ::EnableWindow(Grid(), TRUE);
}

TEST_F(AutomationGridTest, TheItemsFollowLoadsMovesRenamesTicksAndExpands) {
    // Expand through the pattern, tick through the host's rule.
    tree.SetExpanded(N("G2"), false);
    grid_->Refresh();
    const auto expand = Pattern<win32::IExpandCollapseProvider>(SimpleOf(Item("G2").Get()).Get(),
                                                                UIA_ExpandCollapsePatternId,
                                                                win32::IID_IExpandCollapseProvider);
    ASSERT_TRUE(expand);
    EXPECT_EQ(expand->Expand(), S_OK);
    EXPECT_TRUE(N("G2").IsExpanded());
    const auto toggle =
        Pattern<win32::IToggleProvider>(SimpleOf(Item("a").Get()).Get(), UIA_TogglePatternId, win32::IID_IToggleProvider);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->Toggle(), S_OK);
    EXPECT_EQ(host.calls, (Lines{"check a"}));
    const auto leaf = Pattern<win32::IExpandCollapseProvider>(SimpleOf(Item("G3").Get()).Get(),
                                                              UIA_ExpandCollapsePatternId,
                                                              win32::IID_IExpandCollapseProvider);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->Expand(), win32::kUiaInvalidOperation);  // nothing to open
    // A move and a rename.
    tree.MoveTo(&N("c"), &N("a"), TAttachMode::amInsertBefore);
    grid_->Refresh();
    HWND edit = grid_->BeginEdit(N("b"), 0);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextW(edit, L"bee");
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Items(), (Lines{
                           "1 G1 | - | 1/3 | expanded | - | - | true",
                           "2 c | - | 1/3 | - | off | - | true",
                           "2 a | - | 2/3 | - | on | - | true",
                           "2 bee | - | 3/3 | - | off | - | true",
                           "1 G2 | - | 2/3 | leaf | - | - | true",
                           "1 G3 | - | 3/3 | leaf | - | - | true",
                       }));
    // Collapsed through the pattern: the entries leave the tree.
    const auto collapse = Pattern<win32::IExpandCollapseProvider>(SimpleOf(Item("G1").Get()).Get(),
                                                                  UIA_ExpandCollapsePatternId,
                                                                  win32::IID_IExpandCollapseProvider);
    EXPECT_EQ(collapse->Collapse(), S_OK);
    EXPECT_EQ(Items().size(), 3u);
    // A new list loaded: the items are its rows; deeper nodes are one level down again.
    tree.Clear();
    Build(tree, "X[y[z]]");
    tree.SetExpanded(*tree.GetFirst(), true);
    tree.SetExpanded(N("y"), true);
    grid_->Refresh();
    EXPECT_EQ(Items(), (Lines{
                           "1 X | - | 1/1 | expanded | - | - | true",
                           "2 y | - | 1/1 | expanded | off | - | true",
                           "3 z | - | 1/1 | - | - | - | true",
                       }));
}

TEST_F(AutomationGridTest, RuntimeIdsStayWithTheNodeAndItemsOfDeletedNodesAreNotAvailable) {
    const auto c = Item("c");
    const std::vector<int> id = RuntimeId(c.Get());
    ASSERT_EQ(id.size(), 2u);
    EXPECT_EQ(id[0], win32::kUiaAppendRuntimeId);
    EXPECT_NE(RuntimeId(Item("a").Get()), id);
    // Moved to the top, renamed, its group closed and opened again: the same element.
    tree.MoveTo(&N("c"), &N("a"), TAttachMode::amInsertBefore);
    N("c").Data().Name = u"see";
    tree.SetExpanded(N("G1"), false);
    grid_->Refresh();
    tree.SetExpanded(N("G1"), true);
    grid_->Refresh();
    const auto see = Item("see");
    EXPECT_EQ(RuntimeId(see.Get()), id);
    EXPECT_EQ(SimpleOf(see.Get()).Get(), SimpleOf(c.Get()).Get());
    EXPECT_EQ(Property(SimpleOf(c.Get()).Get(), UIA_PositionInSetPropertyId), "1");
    // Deleted: what a client still holds says so.
    tree.DeleteNode(&N("see"));
    grid_->Refresh();
    VARIANT v;
    EXPECT_EQ(SimpleOf(c.Get())->GetPropertyValue(UIA_NamePropertyId, &v), win32::kUiaElementNotAvailable);
    EXPECT_EQ(Go(RootFragment().Get(), NavigateDirection_FirstChild) ? S_OK : E_FAIL, S_OK);
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(c->GetRuntimeId(&array), win32::kUiaElementNotAvailable);
    // A node added later gets an id never given before.
    Node* added = tree.AddChild(&N("G3"));
    added->Data().Name = u"new";
    tree.SetExpanded(N("G3"), true);
    grid_->Refresh();
    EXPECT_NE(RuntimeId(Item("new").Get()), id);
    // The control gone: the tree and its items are not available.
    const ComPtr<IRawElementProviderSimple> root = ComPtr<IRawElementProviderSimple>::Share(Root());
    const auto kept = Item("a");
    grid_.reset();
    EXPECT_EQ(root->GetPropertyValue(UIA_ControlTypePropertyId, &v), win32::kUiaElementNotAvailable);
    EXPECT_EQ(SimpleOf(kept.Get())->GetPropertyValue(UIA_NamePropertyId, &v), win32::kUiaElementNotAvailable);
}

TEST_F(AutomationGridTest, SelectionFocusPlacesHitTestsAndScrolling) {
    const auto selectionOf = [this] {
        const auto selection =
            Pattern<win32::ISelectionProvider>(Root(), UIA_SelectionPatternId, win32::IID_ISelectionProvider);
        SAFEARRAY* array = nullptr;
        EXPECT_EQ(selection->GetSelection(&array), S_OK);
        std::string names;
        LONG low = 0;
        LONG high = -1;
        ::SafeArrayGetLBound(array, 1, &low);
        ::SafeArrayGetUBound(array, 1, &high);
        for (LONG i = low; i <= high; ++i) {
            IUnknown* item = nullptr;
            ::SafeArrayGetElement(array, &i, &item);
            names += (names.empty() ? "" : ",") + Property(SimpleOf(item).Get(), UIA_NamePropertyId);
            item->Release();
        }
        ::SafeArrayDestroy(array);
        return names;
    };
    const auto selectionItem = [this](const std::string& name) {
        return Pattern<win32::ISelectionItemProvider>(SimpleOf(Item(name).Get()).Get(), UIA_SelectionItemPatternId,
                                                      win32::IID_ISelectionItemProvider);
    };
    EXPECT_EQ(selectionOf(), "");
    EXPECT_EQ(selectionItem("b")->Select(), S_OK);
    EXPECT_EQ(selectionItem("c")->AddToSelection(), S_OK);
    EXPECT_EQ(Render(tree), "G1[a,b*] G2[c*] G3[]");
    EXPECT_EQ(selectionOf(), "b,c");
    EXPECT_EQ(selectionItem("b")->RemoveFromSelection(), S_OK);
    EXPECT_EQ(selectionItem("a")->Select(), S_OK);
    EXPECT_EQ(selectionOf(), "a");
    IRawElementProviderSimple* container = nullptr;
    EXPECT_EQ(selectionItem("a")->get_SelectionContainer(&container), S_OK);
    EXPECT_EQ(container, Root());
    container->Release();

    // The focus: to b through its item, as a reader moves it.
    ::SetFocus(parent_);
    ComPtr<IRawElementProviderFragmentRoot> fragmentRoot;
    Root()->QueryInterface(__uuidof(IRawElementProviderFragmentRoot), fragmentRoot.ReceiveVoid());
    ASSERT_TRUE(fragmentRoot);
    ComPtr<IRawElementProviderFragment> focused;
    EXPECT_EQ(fragmentRoot->GetFocus(focused.Receive()), S_OK);
    EXPECT_FALSE(focused);  // the tree does not have the focus
    EXPECT_EQ(Item("b")->SetFocus(), S_OK);
    EXPECT_EQ(::GetFocus(), Grid());
    EXPECT_EQ(FocusedName(), "b");
    EXPECT_EQ(fragmentRoot->GetFocus(focused.Receive()), S_OK);
    EXPECT_EQ(Property(SimpleOf(focused.Get()).Get(), UIA_NamePropertyId), "b");
    EXPECT_EQ(Property(SimpleOf(focused.Get()).Get(), UIA_HasKeyboardFocusPropertyId), "true");
    EXPECT_EQ(Property(SimpleOf(Item("a").Get()).Get(), UIA_HasKeyboardFocusPropertyId), "false");

    // Where b is, and what lies under its middle, below the rows and outside.
    UiaRect rect{};
    ASSERT_EQ(Item("b")->get_BoundingRectangle(&rect), S_OK);
    RECT row = grid_->RowRect(N("b"));
    ::MapWindowPoints(Grid(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    EXPECT_EQ((std::vector<double>{rect.left, rect.top, rect.width, rect.height}),
              (std::vector<double>{double(row.left), double(row.top), double(row.right - row.left),
                                   double(row.bottom - row.top)}));
    ComPtr<IRawElementProviderFragment> hit;
    EXPECT_EQ(fragmentRoot->ElementProviderFromPoint(rect.left + 100, rect.top + rect.height / 2, hit.Receive()), S_OK);
    EXPECT_EQ(Property(SimpleOf(hit.Get()).Get(), UIA_NamePropertyId), "b");
    RECT window{};
    ::GetWindowRect(Grid(), &window);
    EXPECT_EQ(fragmentRoot->ElementProviderFromPoint(window.left + 50, window.bottom - 10, hit.Receive()), S_OK);
    EXPECT_EQ(SimpleOf(hit.Get()).Get(), Root());  // on the tree, on no row
    EXPECT_EQ(fragmentRoot->ElementProviderFromPoint(window.right + 50, window.top, hit.Receive()), S_OK);
    EXPECT_FALSE(hit);

    // Scrolling: many rows, the last one brought into sight.
    for (int i = 0; i < 30; ++i) tree.AddChild(&N("G3"))->Data().Name = u"e" + ToDecimal(i);
    tree.SetExpanded(N("G3"), true);
    grid_->Refresh();
    const auto scroll = Pattern<win32::IScrollProvider>(Root(), UIA_ScrollPatternId, win32::IID_IScrollProvider);
    BOOL scrollable = FALSE;
    double percent = -5;
    EXPECT_EQ(scroll->get_VerticallyScrollable(&scrollable), S_OK);
    EXPECT_TRUE(scrollable);
    EXPECT_EQ(scroll->get_HorizontallyScrollable(&scrollable), S_OK);
    EXPECT_FALSE(scrollable);
    EXPECT_EQ(scroll->get_VerticalScrollPercent(&percent), S_OK);
    EXPECT_EQ(percent, 0);
    EXPECT_EQ(scroll->get_HorizontalScrollPercent(&percent), S_OK);
    EXPECT_EQ(percent, win32::kUiaScrollPatternNoScroll);
    UiaRect last{};
    const auto e29 = Item("e29");
    EXPECT_EQ(e29->get_BoundingRectangle(&last), S_OK);
    EXPECT_EQ(last.width, 0);  // out of sight
    EXPECT_EQ(Property(SimpleOf(e29.Get()).Get(), UIA_IsOffscreenPropertyId), "true");
    const auto scrollItem = Pattern<win32::IScrollItemProvider>(SimpleOf(e29.Get()).Get(), UIA_ScrollItemPatternId,
                                                                win32::IID_IScrollItemProvider);
    EXPECT_EQ(scrollItem->ScrollIntoView(), S_OK);
    EXPECT_EQ(scroll->get_VerticalScrollPercent(&percent), S_OK);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(Property(SimpleOf(e29.Get()).Get(), UIA_IsOffscreenPropertyId), "false");
    EXPECT_EQ(scroll->SetScrollPercent(win32::kUiaScrollPatternNoScroll, 0), S_OK);
    EXPECT_EQ(scroll->get_VerticalScrollPercent(&percent), S_OK);
    EXPECT_EQ(percent, 0);
    EXPECT_EQ(scroll->Scroll(win32::ScrollAmount_NoAmount, win32::ScrollAmount_SmallIncrement), S_OK);
    EXPECT_GT(RuntimeId(e29.Get()).size(), 0u);
    EXPECT_EQ(scroll->Scroll(win32::ScrollAmount_SmallIncrement, win32::ScrollAmount_NoAmount),
              win32::kUiaInvalidOperation);
    EXPECT_EQ(scroll->SetScrollPercent(win32::kUiaScrollPatternNoScroll, 150), E_INVALIDARG);
}

TEST_F(AutomationGridTest, ACallFromAnotherThreadRunsOnTheWindowsThread) {
    // UI Automation may call on a thread of its own; the answers must be the
    // window thread's (GetFocus, for one, is per thread).
    ::SetFocus(Grid());
    Click(At("b"));
    const ComPtr<IRawElementProviderSimple> root = ComPtr<IRawElementProviderSimple>::Share(Root());
    const ComPtr<IRawElementProviderSimple> b = SimpleOf(Item("b").Get());
    std::string rootFocus;
    std::string itemFocus;
    std::string name;
    std::atomic<bool> done{false};
    std::thread other([&] {
        rootFocus = Property(root.Get(), UIA_HasKeyboardFocusPropertyId);
        itemFocus = Property(b.Get(), UIA_HasKeyboardFocusPropertyId);
        name = Property(b.Get(), UIA_NamePropertyId);
        done = true;
    });
    Pump(5s, [&] { return done.load(); });  // the calls arrive as sent messages
    other.join();
    EXPECT_EQ(rootFocus, "true");
    EXPECT_EQ(itemFocus, "true");
    EXPECT_EQ(name, "b");
}

// Records what the tree raises, as lines, with a listening client.
struct RaisedEvents {
    static inline Lines lines;
    static std::string NameOf(IRawElementProviderSimple* element) { return Property(element, UIA_NamePropertyId); }
    static BOOL WINAPI Listening() { return TRUE; }
    static HRESULT WINAPI Event(IRawElementProviderSimple* element, EVENTID event) {
        const char* name = event == win32::kUiaAutomationFocusChangedEvent    ? "focus"
                           : event == win32::kUiaElementSelectedEvent          ? "selected"
                           : event == win32::kUiaElementAddedToSelectionEvent  ? "added"
                           : event == win32::kUiaElementRemovedFromSelectionEvent ? "removed"
                           : event == win32::kUiaSelectionInvalidatedEvent     ? "selection invalidated"
                                                                              : "?";
        lines.push_back(std::string(name) + " " + NameOf(element));
        return S_OK;
    }
    static HRESULT WINAPI Changed(IRawElementProviderSimple* element, PROPERTYID property, VARIANT before,
                                  VARIANT now) {
        const char* name = property == UIA_NamePropertyId                                 ? "Name"
                           : property == UIA_ToggleToggleStatePropertyId                  ? "ToggleState"
                           : property == UIA_ExpandCollapseExpandCollapseStatePropertyId ? "ExpandCollapseState"
                                                                                          : "?";
        lines.push_back(std::string(name) + " " + NameOf(element) + " " + Text(before) + ">" + Text(now));
        return S_OK;
    }
    static HRESULT WINAPI Structure(IRawElementProviderSimple* element, win32::StructureChangeType change, int* ids,
                                    int count) {
        lines.push_back("structure " + std::to_string(change) + " " +
                        Property(element, UIA_ControlTypePropertyId) + (ids || count ? " with ids" : ""));
        return S_OK;
    }
};

TEST_F(AutomationGridTest, ChangesRaiseTheMatchingEventsOnceAClientAskedForTheTree) {
    const auto system = win32::ReplaceUiaEvents(
        {&RaisedEvents::Listening, &RaisedEvents::Event, &RaisedEvents::Changed, &RaisedEvents::Structure});
    RaisedEvents::lines.clear();
    ::SetFocus(Grid());
    Click(At("a"));
    EXPECT_EQ(RaisedEvents::lines, Lines{}) << "nothing before a client asked";
    ASSERT_NE(Root(), nullptr);
    const auto take = [] { return std::exchange(RaisedEvents::lines, {}); };
    Click(At("b"));
    EXPECT_EQ(take(), (Lines{"selected b", "focus b"}));
    Click(At("c"), MK_CONTROL);
    EXPECT_EQ(take(), (Lines{"added c", "focus c"}));
    Click(At("a"), MK_CONTROL);
    EXPECT_EQ(take(), (Lines{"added a", "focus a"}));
    Click(At("a"), MK_CONTROL);
    EXPECT_EQ(take(), (Lines{"removed a"}));
    Click(At("c"), MK_CONTROL);  // b alone again
    EXPECT_EQ(take(), (Lines{"selected b", "focus c"}));
    Click(At("b", HitPart::hpCheckBox));
    EXPECT_EQ(take(), (Lines{"ToggleState b 0>1"}));
    Click(At("G1", HitPart::hpButton));
    // c, focused, moves up a row: told at its place.
    EXPECT_EQ(take(), (Lines{"structure 2 " + std::to_string(win32::kUiaTreeControlType),
                             "ExpandCollapseState G1 1>0", "focus c"}));
    Click(At("G1", HitPart::hpButton));
    take();
    HWND edit = grid_->BeginEdit(N("c"), 0);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextW(edit, L"see");
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    const Lines renamed = take();
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), "Name see c>see"), renamed.end())
        << ::testing::PrintToString(renamed);
    win32::ReplaceUiaEvents(system);
}

// A stand-in for UiaReturnRawElementProvider that records what it was handed.
struct UiaHandOver {
    static inline int calls = 0;
    static inline HWND window = nullptr;
    static inline WPARAM wParam = 0;
    static inline LPARAM lParam = 0;
    static inline IRawElementProviderSimple* provider = nullptr;
    static LRESULT WINAPI Record(HWND w, WPARAM wp, LPARAM lp, IRawElementProviderSimple* p) {
        ++calls;
        window = w;
        wParam = wp;
        lParam = lp;
        provider = p;
        return 0x5678;
    }
};

TEST_F(AutomationGridTest, WmGetObjectHandsTheTreeToUiAutomationExceptWhileBeingDestroyed) {
    // The real hand-over across processes is the end-to-end test's.
    const auto system = win32::ReplaceUiaReturn(&UiaHandOver::Record);
    UiaHandOver::calls = 0;
    EXPECT_EQ(::SendMessageW(Grid(), WM_GETOBJECT, 3, static_cast<LPARAM>(win32::kUiaRootObjectId)), 0x5678);
    EXPECT_EQ(UiaHandOver::calls, 1);
    EXPECT_EQ(UiaHandOver::window, Grid());
    EXPECT_EQ(UiaHandOver::wParam, 3u);
    EXPECT_EQ(UiaHandOver::lParam, static_cast<LPARAM>(win32::kUiaRootObjectId));  // passed on unfiltered
    EXPECT_EQ(UiaHandOver::provider, Root());
    // While it is being destroyed: no tree, the system answers.
    DestroyProbe probe(Grid(), win32::kUiaRootObjectId);
    UiaHandOver::calls = 0;
    grid_.reset();
    win32::ReplaceUiaReturn(system);
    EXPECT_TRUE(probe.Asked());
    EXPECT_EQ(UiaHandOver::calls, 0);
}

}  // namespace
}  // namespace tarnlink::testing
