// Clicks, keys and focus on the tree grid: selection and focus in the model,
// and the host calls they cause.
#include <string>
#include <vector>

#include "GridFixture.h"
#include "win32/Dpi.h"

namespace tarnlink::testing {
namespace {

using Calls = std::vector<std::string>;

// The grid is focused through SetFocus and is also sent WM_SETFOCUS directly. After 50 ms of
// pumping, no row may be selected or focused and the host must have seen no call.
TEST_F(GridTest, TakingTheFocusSelectsNothing) {
    ::SetFocus(Grid());
    ::SendMessageW(Grid(), WM_SETFOCUS, 0, 0);
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(Render(tree), "G1[a,b] G2[c] G3[]");
    EXPECT_EQ(tree.FocusedNode(), nullptr);
    EXPECT_EQ(host.calls, Calls{});
}

// Each case clears selection, focus and host calls, then replays its clicks in order. It checks
// the rendered tree, where * marks a selected row, and the focused node's name.
TEST_F(GridTest, ClicksSelectAndFocus) {
    struct Step {
        const char* node;  // "" for the empty space below the rows
        WPARAM keys;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* tree;
        const char* focused;
    };
    // In "shift from the last ctrl click", the anchor is b from the ctrl click, not G1, so shift
    // on G3 selects b, G2, c and G3 and drops G1. "empty space clears" empties the selection but
    // leaves the focus on b.
    const Case cases[] = {
        {"plain", {{"a", 0}}, "G1[a*,b] G2[c] G3[]", "a"},
        {"plain replaces", {{"a", 0}, {"c", 0}}, "G1[a,b] G2[c*] G3[]", "c"},
        {"ctrl adds", {{"a", 0}, {"c", MK_CONTROL}}, "G1[a*,b] G2[c*] G3[]", "c"},
        {"ctrl toggles off", {{"a", 0}, {"c", MK_CONTROL}, {"a", MK_CONTROL}}, "G1[a,b] G2[c*] G3[]", "a"},
        {"shift range down", {{"a", 0}, {"c", MK_SHIFT}}, "G1[a*,b*] G2*[c*] G3[]", "c"},
        {"shift range up", {{"c", 0}, {"b", MK_SHIFT}}, "G1[a,b*] G2*[c*] G3[]", "b"},
        {"shift from the last ctrl click", {{"G1", 0}, {"b", MK_CONTROL}, {"G3", MK_SHIFT}}, "G1[a,b*] G2*[c*] G3*[]",
         "G3"},
        {"plain click into a multi-selection", {{"a", 0}, {"b", MK_CONTROL}, {"a", 0}}, "G1[a*,b] G2[c] G3[]", "a"},
        {"empty space clears", {{"a", 0}, {"b", MK_CONTROL}, {"", 0}}, "G1[a,b] G2[c] G3[]", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.ClearSelection();
        tree.SetFocusedNode(nullptr);
        host.calls.clear();
        for (const Step& step : c.steps) {
            // Read on every step; the empty-space point is 10 pixels below the bottom of G3's row,
            // the last visible row.
            const RECT last = grid_->RowRect(N("G3"));
            // An empty node string selects the empty-space point instead of a row.
            Click(*step.node ? At(step.node) : POINT{100, last.bottom + 10}, step.keys);
        }
        EXPECT_EQ(Render(tree), c.tree);
        EXPECT_EQ(FocusedName(), c.focused);
        // Each click into the rows reports itself once, after it set selection and focus.
        EXPECT_EQ(host.calls, Calls(c.steps.size(), "column click"));
    }
}

// The image, the text and the area right of the columns all hit row b. After that, x = 300 lands
// in the path column and must select b too.
TEST_F(GridTest, ClickAnywhereInARowSelectsIt) {
    for (HitPart part : {HitPart::hpImage, HitPart::hpText, HitPart::hpRightOfColumns}) {
        tree.ClearSelection();
        host.calls.clear();
        Click(At("b", part));
        // Streaming the part as an int names the failing part in the test output.
        EXPECT_EQ(Render(tree), "G1[a,b*] G2[c] G3[]") << static_cast<int>(part);
        EXPECT_EQ(host.calls, Calls{"column click"}) << static_cast<int>(part);
    }
    tree.ClearSelection();
    POINT path = At("b");
    path.x = 300;  // the path column
    Click(path);
    EXPECT_EQ(Render(tree), "G1[a,b*] G2[c] G3[]");
}

// c is selected and focused first. The check-box click reports "check a" before its column click
// and marks a checked (+), while c stays the only selected and focused node.
TEST_F(GridTest, CheckBoxClickGoesToTheHostAndLeavesTheSelection) {
    Click(At("c"));
    host.calls.clear();
    Click(At("a", HitPart::hpCheckBox));
    EXPECT_EQ(host.calls, (Calls{"check a", "column click"}));
    EXPECT_EQ(Render(tree), "G1[a+,b] G2[c*] G3[]");
    EXPECT_EQ(FocusedName(), "c");
    // Groups have no check box: the same spot on a group's row is its picture.
    EXPECT_TRUE(Empty(grid_->PartRect(N("G1"), HitPart::hpCheckBox)));
}

// The button collapses G1, so a's row rect becomes empty; a second press expands it again.
TEST_F(GridTest, ExpandButtonAndDoubleClickToggle) {
    Click(At("G1", HitPart::hpButton));
    EXPECT_FALSE(N("G1").IsExpanded());
    EXPECT_TRUE(Empty(grid_->RowRect(N("a"))));  // hidden now
    Click(At("G1", HitPart::hpButton));
    EXPECT_TRUE(N("G1").IsExpanded());
    EXPECT_EQ(Render(tree), "G1[a,b] G2[c] G3[]");  // the button selects nothing

    // The plain click selects G2, which is why G2 still shows * at the end. Each double-click then
    // flips G2's expansion.
    const POINT g2 = At("G2");
    Click(g2);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, g2);
    Send(WM_LBUTTONUP, 0, g2);
    EXPECT_FALSE(N("G2").IsExpanded());
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, g2);
    Send(WM_LBUTTONUP, 0, g2);
    EXPECT_TRUE(N("G2").IsExpanded());
    // An entry has nothing to toggle.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At("c"));
    // The lone double-click on entry c leaves the selection on G2 and selects nothing else.
    EXPECT_EQ(Render(tree), "G1[a,b] G2*[c] G3[]");
}

// Starting from a, every key is expected once in host.calls as "key <code>". The arrows move
// through visible rows: Down goes a → b → G2, Left collapses G2 but keeps the focus, and Up from
// G2 returns to b.
TEST_F(GridTest, KeysGoToTheHostAndArrowsMoveTheSelection) {
    Click(At("a"));
    host.calls.clear();
    struct Case {
        WPARAM key;
        const char* tree;
        const char* focused;
    };
    const Case cases[] = {
        {VK_DOWN, "G1[a,b*] G2[c] G3[]", "b"},
        {VK_DOWN, "G1[a,b] G2*[c] G3[]", "G2"},
        {VK_LEFT, "G1[a,b] G2*[c] G3[]", "G2"},  // collapses G2
        {VK_UP, "G1[a,b*] G2[c] G3[]", "b"},
        {VK_HOME, "G1*[a,b] G2[c] G3[]", "G1"},
        {VK_SPACE, "G1*[a,b] G2[c] G3[]", "G1"},  // a group has no check box
        {VK_END, "G1[a,b] G2[c] G3*[]", "G3"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        Key(c.key);
        // The virtual-key code is written in decimal, e.g. VK_SPACE 32 and VK_DELETE 46.
        expected.push_back("key " + std::to_string(c.key));
        EXPECT_EQ(Render(tree), c.tree) << c.key;
        EXPECT_EQ(FocusedName(), c.focused) << c.key;
    }
    EXPECT_FALSE(N("G2").IsExpanded());
    // Keys never report a column click; every key reaches the host first.
    EXPECT_EQ(host.calls, expected);

    host.calls.clear();
    Key(VK_DELETE);
    EXPECT_EQ(host.calls, (Calls{"key 46"}));
}

// The 20 added children are named xa to xt ('a' + 0 to 'a' + 19). Only after expanding G3 and
// refreshing does the scroll bar appear, and xt is then outside the client area.
TEST_F(GridTest, RowsBeyondTheHeightScroll) {
    HWND bar = ::FindWindowExW(Grid(), nullptr, L"SCROLLBAR", nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(::IsWindowVisible(bar));
    for (int i = 0; i < 20; ++i) AddDataNode(tree, &N("G3"), TTreeData{u"x" + std::u16string(1, u'a' + i), {}, {}, 0, 0});
    tree.SetExpanded(N("G3"), true);
    grid_->Refresh();
    EXPECT_TRUE(::IsWindowVisible(bar));
    EXPECT_TRUE(Empty(grid_->RowRect(N("xt"))));

    ::SendMessageW(Grid(), WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(bar));
    RECT client;
    ::GetClientRect(Grid(), &client);
    const RECT last = grid_->RowRect(N("xt"));
    // After SB_BOTTOM, the last row must sit fully inside the client area and end less than one
    // 18-pixel row above its bottom.
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GT(last.bottom, client.bottom - 18);
    EXPECT_TRUE(Empty(grid_->RowRect(N("G1"))));
    Click(At("xt"));
    EXPECT_EQ(FocusedName(), "xt");

    Key(VK_HOME);  // the focus moves up and the rows follow it
    // 17 is the header height at 96 DPI, so G1 sits directly under the header once Home scrolls
    // back to the top.
    EXPECT_EQ(grid_->RowRect(N("G1")).top, 17);
    ::SendMessageW(Grid(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);  // three rows down
    EXPECT_TRUE(Empty(grid_->RowRect(N("b"))));
    // One notch down hides G1, a and b and puts G2 first below the header.
    EXPECT_EQ(grid_->RowRect(N("G2")).top, 17);
}

TEST_F(GridTest, TheScrollBarIsAsWideAsTheSystemMakesItForTheWindowsDpi) {
    for (int i = 0; i < 20; ++i) AddDataNode(tree, &N("G3"), TTreeData{u"x" + std::u16string(1, u'a' + i), {}, {}, 0, 0});
    tree.SetExpanded(N("G3"), true);
    for (const int dpi : {96, 144}) {
        grid_->SetDpi(dpi);
        grid_->Refresh();
        HWND bar = ::FindWindowExW(Grid(), nullptr, L"SCROLLBAR", nullptr);
        ASSERT_TRUE(::IsWindowVisible(bar));
        RECT barRect{};
        ::GetClientRect(bar, &barRect);
        RECT client{};
        ::GetClientRect(Grid(), &client);
        // Under Wine 17 pixels at 96 DPI, 26 at 144.
        const int width = win32::SystemMetricForDpi(SM_CXVSCROLL, dpi);
        EXPECT_EQ(barRect.right, width) << dpi;
        EXPECT_EQ(grid_->RowRect(N("G1")).right, client.right - width) << dpi;
    }
}

// topName returns the node whose row starts at 17, just under the header, or "-" when none does.
// The system wheel setting is changed here and restored at the end.
TEST_F(GridTest, SmallWheelDeltasAddUpAndAPageSettingScrollsAPage) {
    for (int i = 0; i < 20; ++i) AddDataNode(tree, &N("G3"), TTreeData{u"x" + std::u16string(1, u'a' + i), {}, {}, 0, 0});
    tree.SetExpanded(N("G3"), true);
    grid_->Refresh();
    const auto topName = [this] {
        for (Node* n = tree.GetFirst(); n != nullptr; n = tree.GetNext(n)) {
            if (grid_->RowRect(*n).top == 17) return NameOf(n);
        }
        return std::string("-");
    };
    const auto wheel = [this](int delta) { ::SendMessageW(Grid(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0); };

    // Keeps 3 if reading the setting fails, so the restore still writes a value.
    UINT saved = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    // A touchpad's deltas of 10: three lines per notch make one row per 40.
    std::vector<std::string> tops;
    for (int i = 0; i < 8; ++i) {
        wheel(-10);
        tops.push_back(topName());
    }
    // The accumulated delta crosses a row every 40 units: after -10, -20 and -30 the top is still
    // G1; -40 reaches a and -80 reaches b.
    EXPECT_EQ(tops, (std::vector<std::string>{"G1", "G1", "G1", "a", "a", "a", "a", "b"}));
    wheel(-10);
    wheel(-10);  // 60 of the next row's 120 kept
    // The leftover from the downward turns is discarded on the change of direction, so +40 alone
    // moves a full row up, from b back to a.
    wheel(40);   // turning back drops them: one row up, not none
    EXPECT_EQ(topName(), "a");

    // "One screen at a time": a notch scrolls the rows one screen shows, each way.
    ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
    UINT lines = 0;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The page branch runs only if the system accepted WHEEL_PAGESCROLL; otherwise the test fails
    // with the value it read.
    if (lines == WHEEL_PAGESCROLL) {
        wheel(WHEEL_DELTA);
        EXPECT_EQ(topName(), "G1");
        RECT client{};
        ::GetClientRect(Grid(), &client);
        // Rows that fit below the 17-pixel header at 18 pixels each; for example, a client bottom
        // of 305 gives (305 - 17) / 18 = 16. One notch down should then put visible row 16
        // (0-based) at the top.
        const int page = (client.bottom - 17) / 18;
        wheel(-WHEEL_DELTA);
        const auto rows = VisibleRows(tree);
        EXPECT_EQ(topName(), NameOf(rows[static_cast<std::size_t>(page)].node));
        wheel(WHEEL_DELTA);
        EXPECT_EQ(topName(), "G1");
    } else {
        ADD_FAILURE() << "the page setting did not take: " << lines;
    }
    ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}

// With b focused, Space reaches the host first as "key 32", then ticks b, which ends up selected
// and checked.
TEST_F(GridTest, SpaceTicksTheFocusedEntry) {
    Click(At("b"));
    host.calls.clear();
    Key(VK_SPACE);
    EXPECT_EQ(host.calls, (Calls{"key 32", "check b"}));
    EXPECT_EQ(Render(tree), "G1[a,b*+] G2[c] G3[]");
}

}  // namespace
}  // namespace tarnlink::testing
