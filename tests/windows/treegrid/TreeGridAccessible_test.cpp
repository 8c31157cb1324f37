// The tree for screen readers, called in-process (Wine cannot hand an
// IAccessible to another process: its LresultFromObject answers E_NOINTERFACE):
// the outline, its rows' names, values, descriptions, roles, states, order and
// default actions after loads, moves, renames, ticks and expands; focus,
// selection, location, hit test and navigation; the hand-over in WM_GETOBJECT;
// the WinEvents the changes send.
#include <oleacc.h>

#include <algorithm>

#include <string>
#include <vector>

#include "GridFixture.h"
#include "support/DestroyProbe.h"
#include "support/WinEventRecorder.h"
#include "win32/Accessibility.h"
#include "win32/ComPtr.h"
#include "win32/WideText.h"

namespace tarnlink::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

VARIANT Child(long id) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string Take(BSTR text) {
    std::string result = text ? ToUtf8(win32::FromWide(text)) : "<none>";
    ::SysFreeString(text);
    return result;
}

std::string StateText(long bits) {
    const std::pair<long, const char*> names[] = {
        {STATE_SYSTEM_SELECTED, "selected"},       {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_EXPANDED, "expanded"},
        {STATE_SYSTEM_COLLAPSED, "collapsed"},     {STATE_SYSTEM_SELECTABLE, "selectable"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_MULTISELECTABLE, "multiselectable"},
        {STATE_SYSTEM_EXTSELECTABLE, "extselectable"}, {STATE_SYSTEM_HOTTRACKED, "hot"},
    };
    std::string text;
    for (const auto& [bit, name] : names) {
        if (bits & bit) text += std::string(text.empty() ? "" : " ") + name;
        bits &= ~bit;
    }
    if (bits) text += " ?" + std::to_string(bits);
    return text;
}

struct AccessibleGridTest : GridTest {
    IAccessible& Acc() { return *grid_->Accessible(); }

    std::string Name(long id) {
        BSTR text = nullptr;
        Acc().get_accName(Child(id), &text);
        return Take(text);
    }
    std::string State(long id) {
        VARIANT state;
        EXPECT_EQ(Acc().get_accState(Child(id), &state), S_OK);
        return StateText(state.lVal);
    }
    // Every child as "name | value | role | description | states | default action".
    Lines Children() {
        long count = 0;
        EXPECT_EQ(Acc().get_accChildCount(&count), S_OK);
        Lines lines;
        for (long id = 1; id <= count; ++id) {
            BSTR value = nullptr;
            BSTR description = nullptr;
            BSTR help = nullptr;
            BSTR action = nullptr;
            VARIANT role;
            Acc().get_accValue(Child(id), &value);
            Acc().get_accDescription(Child(id), &description);
            Acc().get_accHelp(Child(id), &help);
            const std::string described = Take(description);
            EXPECT_EQ(Take(help), described) << "help of child " << id;
            Acc().get_accDefaultAction(Child(id), &action);
            Acc().get_accRole(Child(id), &role);
            lines.push_back(Name(id) + " | " + Take(value) + " | " +
                            (role.lVal == ROLE_SYSTEM_OUTLINEITEM ? "item" : std::to_string(role.lVal)) + " | " +
                            described + " | " + State(id) + " | " + Take(action));
        }
        return lines;
    }
};

TEST_F(AccessibleGridTest, TheOutlineListsTheVisibleRowsWithTheirNamesLevelsDescriptionsStatesAndActions) {
    N("a").Data().Path = u"C:\\a.exe";
    N("a").Data().Params = u"-x \"y\"";
    N("c").Data().Path = u"D:\\c";
    tree.ToggleCheckState(N("b"));
    tree.SetExpanded(N("G2"), false);
    Click(At("a"));
    ::SetFocus(Grid());
    grid_->Refresh();

    VARIANT role;
    ASSERT_EQ(Acc().get_accRole(Child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_OUTLINE);
    EXPECT_EQ(State(CHILDID_SELF), "focused focusable multiselectable extselectable");
    EXPECT_EQ(Children(), (Lines{
                              "G1 | 0 | item | <none> | expanded selectable focusable | Collapse",
                              "a | 1 | item | 文件路径: C:\\a.exe, 参数: -x \"y\" | selected focused selectable "
                              "focusable | Check",
                              "b | 1 | item | <none> | checked selectable focusable | Uncheck",
                              "G2 | 0 | item | <none> | collapsed selectable focusable | Expand",
                              "G3 | 0 | item | <none> | selectable focusable | <none>",
                          }));
    // Rows are simple elements; ids past the rows are refused.
    IDispatch* object = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(Acc().get_accChild(Child(2), &object), S_FALSE);
    EXPECT_EQ(object, nullptr);
    BSTR name = nullptr;
    EXPECT_EQ(Acc().get_accName(Child(6), &name), E_INVALIDARG);
    EXPECT_EQ(Acc().get_accName(Child(CHILDID_SELF), &name), S_FALSE);
    ::EnableWindow(Grid(), FALSE);
    EXPECT_EQ(State(1), "expanded selectable focusable unavailable");
    ::EnableWindow(Grid(), TRUE);
}

TEST_F(AccessibleGridTest, TheChildrenFollowLoadsMovesRenamesTicksAndExpands) {
    // Default actions: expand G2 (its entry becomes a child), tick a through the host.
    tree.SetExpanded(N("G2"), false);
    grid_->Refresh();
    EXPECT_EQ(Acc().accDoDefaultAction(Child(4)), S_OK);
    EXPECT_TRUE(N("G2").IsExpanded());
    EXPECT_EQ(Acc().accDoDefaultAction(Child(2)), S_OK);
    EXPECT_EQ(host.calls, (Lines{"check a"}));
    EXPECT_EQ(Acc().accDoDefaultAction(Child(6)), DISP_E_MEMBERNOTFOUND);  // G3: nothing to open
    EXPECT_EQ(Acc().accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
    // A move and a rename.
    tree.MoveTo(&N("c"), &N("a"), TAttachMode::amInsertBefore);
    grid_->Refresh();
    HWND edit = grid_->BeginEdit(N("b"), 0);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextW(edit, L"bee");
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Children(), (Lines{
                              "G1 | 0 | item | <none> | expanded selectable focusable | Collapse",
                              "c | 1 | item | <none> | selectable focusable | Check",
                              "a | 1 | item | <none> | checked selectable focusable | Uncheck",
                              "bee | 1 | item | <none> | selectable focusable | Check",
                              "G2 | 0 | item | <none> | selectable focusable | <none>",
                              "G3 | 0 | item | <none> | selectable focusable | <none>",
                          }));
    // A new list loaded: the children are its rows.
    tree.Clear();
    Build(tree, "X[y]");
    grid_->Refresh();
    EXPECT_EQ(Children(), (Lines{"X | 0 | item | <none> | collapsed selectable focusable | Expand"}));
}

TEST_F(AccessibleGridTest, FocusSelectionLocationHitTestAndNavigation) {
    VARIANT v;
    // Nothing focused or selected yet; the focus is elsewhere in the active window.
    EXPECT_EQ(Acc().get_accSelection(&v), S_FALSE);
    EXPECT_EQ(v.vt, VT_EMPTY);
    ::SetForegroundWindow(parent_);
    ::SetFocus(parent_);
    ASSERT_EQ(::GetForegroundWindow(), parent_);
    v.vt = VT_I4;
    EXPECT_EQ(Acc().get_accFocus(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
    ::SetFocus(Grid());
    ASSERT_EQ(Acc().get_accFocus(&v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, CHILDID_SELF);

    // Select and focus b, then add c, as a screen reader's commands would.
    EXPECT_EQ(Acc().accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(3)), S_OK);
    EXPECT_EQ(Render(tree), "G1[a,b*] G2[c] G3[]");
    EXPECT_EQ(FocusedName(), "b");
    ASSERT_EQ(Acc().get_accFocus(&v), S_OK);
    EXPECT_EQ(v.lVal, 3);
    ASSERT_EQ(Acc().get_accSelection(&v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 3);
    EXPECT_EQ(Acc().accSelect(SELFLAG_ADDSELECTION, Child(5)), S_OK);
    ASSERT_EQ(Acc().get_accSelection(&v), S_OK);
    ASSERT_EQ(v.vt, VT_UNKNOWN);
    {
        const auto selection = win32::ComPtr<IUnknown>::Adopt(v.punkVal).Query<IEnumVARIANT>();
        ASSERT_TRUE(selection);
        VARIANT items[3];
        ULONG fetched = 0;
        EXPECT_EQ(selection->Next(3, items, &fetched), S_FALSE);
        ASSERT_EQ(fetched, 2u);
        EXPECT_EQ(items[0].lVal, 3);
        EXPECT_EQ(items[1].lVal, 5);
    }
    EXPECT_EQ(Acc().accSelect(SELFLAG_REMOVESELECTION, Child(3)), S_OK);
    EXPECT_EQ(Render(tree), "G1[a,b] G2[c*] G3[]");
    EXPECT_EQ(Acc().accSelect(SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION, Child(3)), E_INVALIDARG);

    // Where b's row is, on the screen; what lies under its middle and outside.
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(Acc().accLocation(&left, &top, &width, &height, Child(3)), S_OK);
    RECT row = grid_->RowRect(N("b"));
    ::MapWindowPoints(Grid(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    EXPECT_EQ((std::vector<long>{left, top, width, height}),
              (std::vector<long>{row.left, row.top, row.right - row.left, row.bottom - row.top}));
    ASSERT_EQ(Acc().accHitTest(left + 100, top + height / 2, &v), S_OK);
    EXPECT_EQ(v.lVal, 3);
    RECT window{};
    ::GetWindowRect(Grid(), &window);
    ASSERT_EQ(Acc().accHitTest(window.left + 50, window.bottom - 10, &v), S_OK);  // below the rows
    EXPECT_EQ(v.lVal, CHILDID_SELF);
    EXPECT_EQ(Acc().accHitTest(window.right + 50, window.top, &v), S_FALSE);
    EXPECT_EQ(v.vt, VT_EMPTY);

    // Navigation through the rows in display order.
    struct Step {
        long from;
        long direction;
        long to;  // 0: nowhere
    };
    const Step steps[] = {{CHILDID_SELF, NAVDIR_FIRSTCHILD, 1}, {CHILDID_SELF, NAVDIR_LASTCHILD, 6},
                          {2, NAVDIR_NEXT, 3},                  {3, NAVDIR_DOWN, 4},
                          {3, NAVDIR_PREVIOUS, 2},              {1, NAVDIR_UP, 0},
                          {6, NAVDIR_NEXT, 0},                  {2, NAVDIR_FIRSTCHILD, 0}};
    for (const Step& step : steps) {
        const HRESULT result = Acc().accNavigate(step.direction, Child(step.from), &v);
        EXPECT_EQ(result, step.to ? S_OK : S_FALSE) << step.from << " " << step.direction;
        EXPECT_EQ(v.vt == VT_I4 ? v.lVal : 0, step.to) << step.from << " " << step.direction;
    }
}

// A stand-in for LresultFromObject that records what it was handed.
struct HandOver {
    static inline IID id{};
    static inline WPARAM wParam = 0;
    static inline IUnknown* object = nullptr;
    static inline int calls = 0;
    static LRESULT WINAPI Record(REFIID riid, WPARAM w, LPUNKNOWN unknown) {
        ++calls;
        id = riid;
        wParam = w;
        object = unknown;
        return 0x1234;
    }
};

TEST_F(AccessibleGridTest, WmGetObjectHandsTheObjectToLresultFromObjectAndReturnsItsAnswer) {
    const auto previous = win32::ReplaceResultFromObject(&HandOver::Record);
    EXPECT_EQ(::SendMessageW(Grid(), WM_GETOBJECT, 7, static_cast<LPARAM>(OBJID_CLIENT)), 0x1234);
    EXPECT_TRUE(IsEqualIID(HandOver::id, __uuidof(IAccessible)));
    EXPECT_EQ(HandOver::wParam, 7u);
    EXPECT_EQ(HandOver::object, static_cast<IUnknown*>(grid_->Accessible()));
    // Other objects (the frame, the scroll bars) are the system's.
    HandOver::object = nullptr;
    ::SendMessageW(Grid(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_WINDOW));
    EXPECT_EQ(HandOver::object, nullptr);
    win32::ReplaceResultFromObject(previous);

    // With the system's own hand-over: the same answer oleacc's LresultFromObject
    // gives for the object (under Wine E_NOINTERFACE, whatever the object).
    const LRESULT direct = win32::ResultFromAccessible(0, grid_->Accessible());
    const LRESULT viaMessage = ::SendMessageW(Grid(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    if (FAILED(static_cast<HRESULT>(direct))) {
        EXPECT_EQ(viaMessage, direct);
    } else {
        EXPECT_GT(viaMessage, 0);
    }
}

TEST_F(AccessibleGridTest, WmGetObjectWhileTheControlIsBeingDestroyedGoesToTheSystem) {
    DestroyProbe probe(Grid());
    const auto previous = win32::ReplaceResultFromObject(&HandOver::Record);
    HandOver::calls = 0;
    grid_.reset();
    win32::ReplaceResultFromObject(previous);
    EXPECT_TRUE(probe.Asked());
    EXPECT_EQ(HandOver::calls, 0);  // nothing, not even a null object, handed to LresultFromObject
}

TEST_F(AccessibleGridTest, AnObjectKeptPastTheControlAnswersNotConnected) {
    const auto kept = win32::ComPtr<IAccessible>::Share(grid_->Accessible());
    grid_.reset();
    long count = 0;
    EXPECT_EQ(kept->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    BSTR name = nullptr;
    EXPECT_EQ(kept->get_accName(Child(1), &name), CO_E_OBJNOTCONNECTED);
}

struct WinEventTest : AccessibleGridTest {
    Lines Recorded(WinEventRecorder& events) {
        Pump(100ms);  // out-of-context events arrive through the message queue
        return events.Take();
    }
};

TEST_F(WinEventTest, ChangesSendWinEvents) {
    ::SetFocus(Grid());
    WinEventRecorder events(Grid());
    ASSERT_TRUE(events.Hooked());
    Click(At("a"));
    EXPECT_EQ(Recorded(events), (Lines{"selection 2", "focus 2"}));
    Click(At("c"), MK_CONTROL);
    EXPECT_EQ(Recorded(events), (Lines{"add 5", "focus 5"}));
    // Back to a alone: the press moves the focus, the release the selection
    // (a selection pressed on may still be dragged).
    Click(At("a"));
    EXPECT_EQ(Recorded(events), (Lines{"focus 2", "selection 2"}));
    Click(At("b", HitPart::hpCheckBox));  // ticked by the host
    EXPECT_EQ(Recorded(events), (Lines{"state 3"}));
    Click(At("G1", HitPart::hpButton));  // collapsed: a and b leave the children
    EXPECT_EQ(Recorded(events), (Lines{"reorder 0", "state 1"}));
    Click(At("G1", HitPart::hpButton));
    EXPECT_EQ(Recorded(events), (Lines{"reorder 0", "state 1"}));
    HWND edit = grid_->BeginEdit(N("c"), 0);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextW(edit, L"see");
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    // The window's own focus event (the system's), then its focused row's.
    EXPECT_EQ(Recorded(events), (Lines{"focus 0", "focus 2", "name 5"}));
    tree.MoveTo(&N("a"), &N("b"), TAttachMode::amInsertAfter);  // as a move command does
    grid_->Refresh();
    // The focused and selected row a moved: the reader hears its new id.
    EXPECT_EQ(Recorded(events), (Lines{"reorder 0", "selection 3", "focus 3"}));
    Key(VK_DOWN);  // from a (now third) to G2
    EXPECT_EQ(Recorded(events), (Lines{"selection 4", "focus 4"}));
}

TEST_F(WinEventTest, AFocusedRowShiftedByAGroupAboveIsToldAtItsNewId) {
    ::SetFocus(Grid());
    Click(At("c"));  // G1, a, b, G2, c: c is 5
    Click(At("a"), MK_CONTROL);
    Click(At("c"), MK_CONTROL);  // a selected alone, c focused
    WinEventRecorder events(Grid());
    ASSERT_TRUE(events.Hooked());
    Click(At("G1", HitPart::hpButton));  // collapsed: c moves up to 3, a goes out of sight
    EXPECT_EQ(Recorded(events), (Lines{"reorder 0", "state 1", "focus 3"}));
    Click(At("G1", HitPart::hpButton));
    EXPECT_EQ(Recorded(events), (Lines{"reorder 0", "state 1", "focus 5"}));
    // The focused row alone selected: told as the selection too.
    Click(At("c"));
    Recorded(events);
    Click(At("G1", HitPart::hpButton));
    EXPECT_EQ(Recorded(events), (Lines{"reorder 0", "state 1", "selection 3", "focus 3"}));
    // Not while the focus is elsewhere: the reader is not in the tree then.
    ::SetFocus(parent_);
    Recorded(events);
    tree.SetExpanded(N("G1"), true);
    grid_->Refresh();
    EXPECT_EQ(Recorded(events), (Lines{"reorder 0", "state 1"}));
}

}  // namespace
}  // namespace tarnlink::testing
