// Renaming in place, dragging inside the tree, and the header's columns.
#include <string>
#include <vector>

#include "GridFixture.h"
#include "win32/WideText.h"

namespace tarnlink::testing {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

// Reads at most 255 characters plus the terminator and converts them to UTF-16 with FromWide.
std::u16string TextOf(HWND window) {
    wchar_t buffer[256] = {};
    ::GetWindowTextW(window, buffer, 256);
    return win32::FromWide(buffer);
}

// Each case renames b back to "b", starts editing column 0, checks that the edit shows "b" and
// owns the focus, then types "renamed". Enter and focus loss commit through the host, and the tree
// shows the new name; Escape reports nothing. In every case the edit window is destroyed and
// EditControl returns null.
TEST_F(GridTest, InPlaceEditEndsByEnterEscapeOrFocusLoss) {
    struct Case {
        const char* name;
        std::function<void(HWND edit)> end;
        Calls calls;
        const char* tree;
    };
    const Case cases[] = {
        {"enter", [](HWND edit) { ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0); }, {"edited b 0 renamed"},
         "G1[a,renamed] G2[c] G3[]"},
        {"escape", [](HWND edit) { ::SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0); }, {}, "G1[a,b] G2[c] G3[]"},
        {"focus to the tree", [this](HWND) { ::SetFocus(Grid()); }, {"edited b 0 renamed"},
         "G1[a,renamed] G2[c] G3[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // b is G1's last child; its name is reset because a committing case renamed it.
        Node& b = *N("G1").LastChild();
        b.Data().Name = u"b";
        host.calls.clear();
        HWND edit = grid_->BeginEdit(b, 0);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(grid_->EditControl(), edit);
        EXPECT_EQ(TextOf(edit), u"b");
        EXPECT_EQ(::GetFocus(), edit);
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed"));
        c.end(edit);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(Render(tree), c.tree);
        EXPECT_EQ(grid_->EditControl(), nullptr);
        EXPECT_FALSE(::IsWindow(edit));
    }
}

// An edit starts only when a later plain click hits the node that is already the single selected
// one. A double-click within the double-click time stops it. In the multi-selection case, the
// final ctrl click leaves a and b both selected, so no edit follows.
TEST_F(GridTest, ClickOnTheSingleSelectedNodeStartsEditingAfterADelay) {
    struct Case {
        const char* name;
        std::function<void()> clicks;
        bool edits;
    };
    const Case cases[] = {
        {"second click on the selected node", [this] { Click(At("a")); Click(At("a")); }, true},
        {"second click in the path column", [this] { Click(At("a")); POINT p = At("a"); p.x = 300; Click(p); }, true},
        {"first click only selects", [this] { Click(At("a")); }, false},
        {"double-click cancels", [this] {
             Click(At("a"));
             Click(At("a"));
             Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At("a"));
             Send(WM_LBUTTONUP, 0, At("a"));
         }, false},
        {"part of a multi-selection", [this] {
             Click(At("a"));
             Click(At("b"), MK_CONTROL);
             Click(At("b"));
             Click(At("a"), MK_CONTROL);
         }, false},
    };
    const auto doubleClickTime = std::chrono::milliseconds(::GetDoubleClickTime());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.ClearSelection();
        c.clicks();
        // Never before a double-click could still come (a timer never fires early).
        Pump(doubleClickTime / 2);
        EXPECT_EQ(grid_->EditControl(), nullptr);
        // Pumps until an edit appears: up to 3 s when one is expected, otherwise the double-click
        // time plus a 300 ms margin.
        Pump(c.edits ? 3000ms : doubleClickTime + 300ms, [this] { return grid_->EditControl() != nullptr; });
        HWND edit = grid_->EditControl();
        EXPECT_EQ(edit != nullptr, c.edits);
        if (edit == nullptr) continue;
        // The path-column case is recognised by "path" in its name and expects an empty edit text;
        // the name column shows "a".
        EXPECT_EQ(TextOf(edit), std::string(c.name).find("path") != std::string::npos ? u"" : u"a");
        ::SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    }
}

// G1 is selected beforehand, so the press and release would arm a delayed rename. The double-click
// that follows within the double-click time collapses G1 instead, and the host sees one column
// click per press/release pair.
TEST_F(GridTest, ADoubleClickOnTheSelectedGroupTogglesItWithoutRenaming) {
    Click(At("G1"));
    const POINT g1 = At("G1");
    host.calls.clear();
    // What a double-click on a selected row sends: a press and release, then,
    // a tenth of a second later, the double-click and its release.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, g1);
    Send(WM_LBUTTONUP, 0, g1);
    Pump(100ms);
    EXPECT_EQ(grid_->EditControl(), nullptr);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, g1);
    Send(WM_LBUTTONUP, 0, g1);
    Pump(std::chrono::milliseconds(::GetDoubleClickTime()) + 300ms);
    EXPECT_FALSE(N("G1").IsExpanded());
    EXPECT_EQ(grid_->EditControl(), nullptr);
    EXPECT_EQ(host.calls, (Calls{"column click", "column click"}));  // nothing renamed
}

// The name edit starts at the text part of a's row and ends at 180, column 0's width at 96 DPI.
// The path edit spans 180 to 424, which is 180 + 244.
TEST_F(GridTest, TheEditFieldCoversTheClickedCell) {
    N("a").Data().Path = u"C:\\a.exe";
    HWND name = grid_->BeginEdit(N("a"), 0);
    ASSERT_NE(name, nullptr);
    RECT rect;
    ::GetWindowRect(name, &rect);
    ::MapWindowPoints(nullptr, Grid(), reinterpret_cast<POINT*>(&rect), 2);
    const RECT text = grid_->PartRect(N("a"), HitPart::hpText);
    EXPECT_EQ(rect.left, text.left);
    EXPECT_EQ(rect.top, text.top);
    EXPECT_EQ(rect.right, 180);
    HWND path = grid_->BeginEdit(N("a"), 1);  // ends the first edit, committing it
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(TextOf(path), u"C:\\a.exe");
    ::GetWindowRect(path, &rect);
    ::MapWindowPoints(nullptr, Grid(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 180);
    EXPECT_EQ(rect.right, 424);
    ::SendMessageW(path, WM_KEYDOWN, VK_RETURN, 0);
    // The host stores whatever column was edited as the name.
    EXPECT_EQ(host.calls, (Calls{"edited a 0 a", "edited a 1 C:\\a.exe"}));
}

// Each case rebuilds the tree with every group expanded, selects b, presses on b, moves to the
// target and releases there. Only a middle hit that the host accepts ends in a drop and a changed
// tree; b stays focused and the capture is released.
TEST_F(GridTest, DragsDropOnlyOnARowsMiddle) {
    struct Case {
        const char* name;
        const char* target;  // "" for below the rows
        int where;           // -1 near the top edge, 0 the middle, 1 near the bottom edge
        Calls calls;
        const char* tree;
    };
    const Case cases[] = {
        {"onto a group", "G3", 0, {"over G3 on", "over G3 on", "drop G3"}, "G1[a] G2[c] G3[] b*[]"},
        {"onto an entry", "c", 0, {"over c on", "over c on", "drop c"}, "G1[a] G2[c,b*] G3[]"},
        {"onto a row the host refuses", "G2", 0, {"over G2 on", "over G2 on"}, "G1[a,b*] G2[c] G3[]"},
        {"top quarter", "c", -1, {"over c above", "over c above"}, "G1[a,b*] G2[c] G3[]"},
        {"bottom quarter", "c", 1, {"over c below", "over c below"}, "G1[a,b*] G2[c] G3[]"},
        {"below the rows", "", 0, {"over - nowhere", "over - nowhere"}, "G1[a,b*] G2[c] G3[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.Clear();
        Build(tree, "G1[a,b] G2[c] G3[]");
        for (Node* n = tree.GetFirst(); n != nullptr; n = n->NextSibling()) tree.SetExpanded(*n, true);
        grid_->Refresh();
        Click(At("b"));
        host.calls.clear();
        POINT to{};
        if (*c.target) {
            const RECT row = grid_->RowRect(N(c.target));
            // The target y is row.top + 1, the middle, or row.bottom - 2. For a row from 35 to 53,
            // that gives 36, 44 or 51.
            to = {60, c.where < 0 ? row.top + 1 : c.where > 0 ? row.bottom - 2 : (row.top + row.bottom) / 2};
        } else {
            to = {60, grid_->RowRect(N("G3")).bottom + 20};
        }
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At("b"));
        Send(WM_MOUSEMOVE, MK_LBUTTON, to);
        EXPECT_EQ(::GetCapture(), Grid());
        Send(WM_LBUTTONUP, 0, to);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(Render(tree), c.tree);
        EXPECT_EQ(FocusedName(), "b");
        EXPECT_NE(::GetCapture(), Grid());
    }
}

// A one-pixel move still counts as a click, so only a column click is reported.
TEST_F(GridTest, ASmallMoveIsAClickAndEscapeCancelsADrag) {
    Click(At("b"));
    host.calls.clear();
    POINT b = At("b");
    Send(WM_LBUTTONDOWN, MK_LBUTTON, b);
    Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{b.x + 1, b.y + 1});
    Send(WM_LBUTTONUP, 0, POINT{b.x + 1, b.y + 1});
    EXPECT_EQ(host.calls, (Calls{"column click"}));

    host.calls.clear();
    const RECT g3 = grid_->RowRect(N("G3"));
    const POINT onG3{60, (g3.top + g3.bottom) / 2};
    Send(WM_LBUTTONDOWN, MK_LBUTTON, b);
    Send(WM_MOUSEMOVE, MK_LBUTTON, onG3);
    // Escape during the drag cancels it. The host saw only the move's "over G3 on", the release
    // drops nothing, and the capture is gone.
    Key(VK_ESCAPE);
    Send(WM_LBUTTONUP, 0, onG3);
    EXPECT_EQ(host.calls, (Calls{"over G3 on"}));  // no key forwarded mid-drag, no drop
    EXPECT_EQ(Render(tree), "G1[a,b*] G2[c] G3[]");
    EXPECT_NE(::GetCapture(), Grid());
}

// a and c are selected. A plain press on a keeps both for the drag, the drop on G3 moves both, and
// a keeps the focus.
TEST_F(GridTest, TheWholeSelectionTravelsWithTheDraggedNode) {
    Click(At("a"));
    Click(At("c"), MK_CONTROL);
    host.calls.clear();
    const RECT g3 = grid_->RowRect(N("G3"));
    const POINT onG3{60, (g3.top + g3.bottom) / 2};
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At("a"));  // a plain press keeps the selection for the drag
    Send(WM_MOUSEMOVE, MK_LBUTTON, onG3);
    Send(WM_LBUTTONUP, 0, onG3);
    EXPECT_EQ(host.calls, (Calls{"over G3 on", "over G3 on", "drop G3"}));
    EXPECT_EQ(Render(tree), "G1[b] G2[] G3[] a*[] c*[]");
    EXPECT_EQ(FocusedName(), "a");
}

// Fills only the sender, code and item of an NMHEADERW and returns whatever the grid answers to
// the WM_NOTIFY.
LRESULT NotifyHeader(HWND grid, HWND header, UINT code, int item) {
    NMHEADERW nm{};
    nm.hdr.hwndFrom = header;
    nm.hdr.code = code;
    nm.iItem = item;
    return ::SendMessageW(grid, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

// Returning TRUE to HDN_BEGINDRAG refuses the drag, so columns 0 and 1 stay put and only column 2
// may move.
TEST_F(GridTest, OnlyTheParametersColumnMovesInTheHeader) {
    const LRESULT refused[] = {TRUE, TRUE, FALSE};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(NotifyHeader(Grid(), grid_->Header(), HDN_BEGINDRAG, column), refused[column]) << column;
    }
    int order[] = {0, 2, 1};  // the header applies a drag's order after HDN_ENDDRAG
    // The order is set by hand to what the header would apply after HDN_ENDDRAG; the 50 ms pump
    // lets the grid pick it up.
    Header_SetOrderArray(grid_->Header(), 3, order);
    NotifyHeader(Grid(), grid_->Header(), HDN_ENDDRAG, 2);
    Pump(50ms);
    EXPECT_EQ(grid_->ColumnOrder(), (std::vector<int>{0, 2, 1}));
    const RECT row = grid_->RowRect(N("a"));
    const int y = (row.top + row.bottom) / 2;
    // With order 0, 2, 1 at 96 DPI, column 0 spans 0 to 180, column 2 spans 180 to 317 (180 +
    // 137), and column 1 starts at 317. So x = 200 hits column 2, x = 327 hits column 1 and x =
    // 100 hits column 0.
    EXPECT_EQ(grid_->HitTestAt(POINT{200, y}).column, 2);
    EXPECT_EQ(grid_->HitTestAt(POINT{180 + 137 + 10, y}).column, 1);
    EXPECT_EQ(grid_->HitTestAt(POINT{100, y}).column, 0);
}

TEST_F(GridTest, ColumnWidthsAndRowsScaleWithTheDpi) {
    EXPECT_EQ(grid_->ColumnOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{grid_->ColumnWidth(0), grid_->ColumnWidth(1), grid_->ColumnWidth(2)}),
              (std::vector<int>{180, 244, 137}));
    RECT header;
    ::GetClientRect(grid_->Header(), &header);
    EXPECT_EQ(header.bottom, 17);
    EXPECT_EQ(grid_->RowRect(N("G1")).top, 17);
    EXPECT_EQ(grid_->RowRect(N("a")).top, 17 + 18);

    // At 144 DPI every size is scaled by 1.5: widths 180, 244 and 137 become 270, 366 and 206
    // (205.5 rounded up), the header grows from 17 to 26, and rows grow from 18 to 27.
    grid_->SetDpi(144);
    EXPECT_EQ((std::vector<int>{grid_->ColumnWidth(0), grid_->ColumnWidth(1), grid_->ColumnWidth(2)}),
              (std::vector<int>{270, 366, 206}));
    ::GetClientRect(grid_->Header(), &header);
    EXPECT_EQ(header.bottom, 26);
    EXPECT_EQ(grid_->RowRect(N("G1")).top, 26);
    EXPECT_EQ(grid_->RowRect(N("a")).top, 26 + 27);
    EXPECT_EQ(grid_->PartRect(N("a"), HitPart::hpCheckBox).left, 54);  // two 27-pixel level slots
}

}  // namespace
}  // namespace tarnlink::testing
