#include "mainform/MainForm.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/text/Text.h"
#include "FormFixture.h"
#include "support/DialogWatcher.h"
#include "support/SkipOutsideCi.h"
#include "support/WinEventRecorder.h"
#include "win32/Dpi.h"
#include "win32/Pictures.h"
#include "win32/WideText.h"
#include "win32/controls/FlatButton.h"
#include "win32/controls/SpinEdit.h"

#include <commctrl.h>

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::FormFixture;
using testing::Pump;
using testing::RectInParent;
using testing::TextOf;

TEST_F(FormFixture, ControlsStandWhereDesignedAtNinetySixDpi) {
    if (form.Dpi() != 96) {
        TARNLINK_SKIP_OUTSIDE_CI("the prefix runs at " << form.Dpi() << " DPI");
    }
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 577);
    EXPECT_EQ(client.bottom, 382);
    EXPECT_EQ(TextOf(form.Handle()), u"Tarnlink v7.2 ");
    for (const ControlDesign& design : kFormDesign) {
        const RECT rect = RectInParent(form.Control(design.id));
        EXPECT_EQ(rect.left, design.rect.left) << design.name;
        EXPECT_EQ(rect.top, design.rect.top) << design.name;
        EXPECT_EQ(rect.right - rect.left, design.rect.width) << design.name;
        EXPECT_EQ(rect.bottom - rect.top, design.rect.height) << design.name;
        if (design.kind != ControlKind::Tree && design.kind != ControlKind::SpinEdit) {
            EXPECT_EQ(TextOf(form.Control(design.id)), design.caption) << design.name;
        }
    }
}

TEST_F(FormFixture, MovingToAHighDpiMonitorScalesEveryControl) {
    const int dpi = 144;
    // The system suggests the window scaled with the monitor (here: the same frame).
    RECT outer{};
    RECT client{};
    ::GetWindowRect(form.Handle(), &outer);
    ::GetClientRect(form.Handle(), &client);
    const RECT suggested{outer.left, outer.top, outer.left + (outer.right - outer.left) - client.right + 866,
                         outer.top + (outer.bottom - outer.top) - client.bottom + 573};
    ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 866);
    EXPECT_EQ(client.bottom, 573);
    for (const ControlDesign& design : kFormDesign) {
        const LayoutRect expected = ScaleToDpi(design.rect, dpi);
        const RECT rect = RectInParent(form.Control(design.id));
        EXPECT_EQ(rect.left, expected.left) << design.name;
        EXPECT_EQ(rect.top, expected.top) << design.name;
        EXPECT_EQ(rect.right - rect.left, expected.width) << design.name;
        EXPECT_EQ(rect.bottom - rect.top, expected.height) << design.name;
    }
    EXPECT_EQ(form.Grid().ColumnWidth(0), 270);
    // Stored data does not change with the DPI: pictures stay 16x16.
    EXPECT_EQ(form.Icons().Picture(0).Small().Width(), 16);
}

TEST_F(FormFixture, StartsWithOneGroupDisabledSaveButtonAndBlankPicture) {
    EXPECT_EQ(tree().TopLevelCount(), 1u);
    EXPECT_EQ(tree().GetFirst()->Data().Name, u"Group 1");
    EXPECT_FALSE(::IsWindowEnabled(form.Control(idChangeNode)));
    EXPECT_TRUE(::IsWindowEnabled(form.Control(idaddEntry)));
    EXPECT_FALSE(win32::FlatButton::Glyph(form.Control(idChangeIcon)).has_value());
    EXPECT_FALSE(win32::FlatButton::Picture(form.Control(idChangeIcon)).has_value());
    EXPECT_EQ(tree().SelectedCount(), 0u);
    EXPECT_EQ(form.Icons().Count(), 1);
}

TEST_F(FormFixture, TabVisitsTheControlsInDesignOrder) {
    std::vector<HWND> order;
    HWND control = ::GetNextDlgTabItem(form.Handle(), nullptr, FALSE);
    for (int i = 0; i < 20 && control && (order.empty() || control != order.front()); ++i) {
        order.push_back(control);
        control = ::GetNextDlgTabItem(form.Handle(), control, FALSE);
    }
    std::vector<std::u16string> names;
    for (HWND window : order) {
        // The spin edit's inner field stands for the spin edit.
        const HWND owner = ::GetDlgCtrlID(::GetParent(window)) == idMaxJumplistItemsSpinEdit ? ::GetParent(window) : window;
        std::u16string name = u"?";
        for (const ControlDesign& design : kFormDesign) {
            if (design.id == ::GetDlgCtrlID(owner)) name = FromUtf8(std::string(design.name));
        }
        names.push_back(name);
    }
    // ChangeNode is disabled at start, so tabbing passes it by.
    const std::vector<std::u16string> expected{u"VST",
                                               u"Parameter",
                                               u"newEntry",
                                               u"FilePath",
                                               u"addEntry",
                                               u"AddFolder",
                                               u"AddGroup",
                                               u"CreateTaskList",
                                               u"MaxJumplistItemsSpinEdit",
                                               u"SaveMaxJumplistItems",
                                               u"JumplistErzeugen"};
    EXPECT_EQ(names, expected);
}

TEST_F(FormFixture, ResizingChangesOnlyTheHeightAndLengthensOnlyTheTree) {
    MINMAXINFO limits{};
    ::SendMessageW(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    RECT window{};
    ::GetWindowRect(form.Handle(), &window);
    const int outerWidth = window.right - window.left;
    EXPECT_EQ(limits.ptMinTrackSize.x, outerWidth);
    EXPECT_EQ(limits.ptMaxTrackSize.x, outerWidth);
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    EXPECT_EQ(limits.ptMinTrackSize.y, ScaleToDpi(321, form.Dpi()) + frameHeight);

    const RECT treeBefore = RectInParent(form.Control(idVST));
    const RECT addBefore = RectInParent(form.Control(idaddEntry));
    const RECT groupBefore = RectInParent(form.Control(idGroupBox1));
    const RECT editBefore = RectInParent(form.Control(idnewEntry));
    ::SetWindowPos(form.Handle(), nullptr, 0, 0, outerWidth, window.bottom - window.top + 100,
                   SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(RectInParent(form.Control(idVST)).bottom, treeBefore.bottom + 100);
    EXPECT_EQ(RectInParent(form.Control(idVST)).top, treeBefore.top);
    EXPECT_EQ(RectInParent(form.Control(idaddEntry)).top, addBefore.top + 100);
    EXPECT_EQ(RectInParent(form.Control(idGroupBox1)).top, groupBefore.top + 100);
    EXPECT_EQ(RectInParent(form.Control(idnewEntry)).top, editBefore.top);  // inside its group
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, ScaleToDpi(577, form.Dpi()));
}

TEST_F(FormFixture, AddingAFileFillsThePanelAndSelectsTheNewEntry) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 1u);
    const Node* entry = Entry(0, 0);
    EXPECT_EQ(entry->Data().Name, u"notepad");
    EXPECT_EQ(entry->Data().Path, u"C:\\windows\\notepad.exe");
    EXPECT_EQ(entry->Data().IconIndex, 1);
    EXPECT_EQ(form.Icons().Count(), 2);
    EXPECT_TRUE(entry->IsSelected());
    EXPECT_TRUE(entry->HasCheckBox());
    EXPECT_EQ(Field(idnewEntry), u"notepad");
    EXPECT_EQ(Field(idFilePath), u"C:\\windows\\notepad.exe");
    EXPECT_TRUE(::IsWindowEnabled(form.Control(idChangeNode)));
    ASSERT_TRUE(form.PendingPicture().has_value());
    EXPECT_EQ(*form.PendingPicture(), win32::EntryPictures(u"C:\\windows\\notepad.exe"));
    EXPECT_EQ(win32::FlatButton::Picture(form.Control(idChangeIcon)), form.PendingPicture());
    EXPECT_TRUE(tree().GetFirst()->IsExpanded());
}

TEST_F(FormFixture, CancelledDialogsChangeNothing) {
    Press(idaddEntry);
    Press(idAddFolder);
    Press(idChangeIcon);
    EXPECT_EQ(tree().GetFirst()->ChildCount(), 0u);
    EXPECT_FALSE(form.PendingPicture().has_value());
}

TEST_F(FormFixture, AddingAFolderNamesItAfterTheLastBackslash) {
    folders = {u"C:\\windows\\system32", u"C:\\"};
    Press(idAddFolder);
    Press(idAddFolder);
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 2u);
    EXPECT_EQ(Entry(0, 0)->Data().Name, u"system32");
    EXPECT_EQ(Entry(0, 1)->Data().Name, u"C:\\");
    EXPECT_EQ(Field(idnewEntry), u"");  // the panel is left as it was
    EXPECT_FALSE(::IsWindowEnabled(form.Control(idChangeNode)));
}

TEST_F(FormFixture, PanelFollowsClicksOnEntriesSelectionsAndGroups) {
    files = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe"};
    Press(idaddEntry);
    Press(idaddEntry);
    ::SetWindowTextW(form.Control(idParameter), L"-x");

    ClickRow(*Entry(0, 0));
    EXPECT_EQ(Field(idnewEntry), u"notepad");
    EXPECT_EQ(Field(idFilePath), u"C:\\windows\\notepad.exe");
    EXPECT_EQ(Field(idParameter), u"");
    EXPECT_TRUE(::IsWindowEnabled(form.Control(idChangeNode)));
    EXPECT_EQ(*form.PendingPicture(), form.Icons().Picture(1));

    ::SetWindowTextW(form.Control(idParameter), L"-y");
    ClickRow(*Entry(0, 1), MK_CONTROL);  // two selected
    EXPECT_EQ(tree().SelectedCount(), 2u);
    EXPECT_EQ(Field(idnewEntry), u"");
    EXPECT_EQ(Field(idFilePath), u"");
    EXPECT_EQ(Field(idParameter), u"-y");
    EXPECT_FALSE(::IsWindowEnabled(form.Control(idChangeNode)));
    EXPECT_EQ(*form.PendingPicture(), PictureSet(AlphaBitmap(16, 16)));  // blanked: clear

    ClickRow(*tree().GetFirst());  // the group
    EXPECT_EQ(tree().SelectedCount(), 1u);
    EXPECT_FALSE(::IsWindowEnabled(form.Control(idChangeNode)));
}

TEST_F(FormFixture, SaveChangesWritesThePanelIntoTheSelectedEntry) {
    files = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe"};
    Press(idaddEntry);
    ::SetWindowTextW(form.Control(idnewEntry), L"Editor");
    ::SetWindowTextW(form.Control(idParameter), L"\"a b.txt\"");
    Press(idChangeIcon);  // the pending picture becomes regedit's
    Press(idChangeNode);
    const Node* entry = Entry(0, 0);
    EXPECT_EQ(entry->Data().Name, u"Editor");
    EXPECT_EQ(entry->Data().Params, u"\"a b.txt\"");
    EXPECT_EQ(form.Icons().Picture(1), *form.PendingPicture());
    // The new picture comes with all its sizes.
    EXPECT_EQ(form.Icons().Picture(1), win32::EntryPictures(u"C:\\windows\\regedit.exe"));
    EXPECT_EQ(form.Icons().Picture(1).Images().size(), 4u);
}

TEST_F(FormFixture, GroupsAreNamedByCountWhenTheNameFieldIsEmpty) {
    Press(idAddGroup);
    Press(idAddGroup);
    ::SetWindowTextW(form.Control(idnewEntry), L"Tools");
    Press(idAddGroup);
    std::vector<std::u16string> names;
    for (Node* group = tree().GetFirst(); group; group = group->NextSibling()) names.push_back(group->Data().Name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Group 1", u"Group 2", u"Group 3", u"Tools"}));
}

TEST_F(FormFixture, DeleteKeyInTheTreeDeletesTheSelectionAndKeepsAGroup) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    ClickRow(*tree().GetFirst());
    ::SendMessageW(form.Grid().Handle(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(tree().TopLevelCount(), 1u);
    EXPECT_EQ(tree().GetFirst()->Data().Name, u"Group 1");
    EXPECT_EQ(tree().GetFirst()->ChildCount(), 0u);
}

TEST_F(FormFixture, RenamingInPlaceChangesOnlyTheName) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    Node* entry = Entry(0, 0);
    const HWND edit = form.Grid().BeginEdit(*entry, 0);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextW(edit, L"Notes");
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageW(edit, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(entry->Data().Name, u"Notes");
    EXPECT_EQ(entry->Data().Path, u"C:\\windows\\notepad.exe");
}

TEST_F(FormFixture, TickingIsExclusiveAcrossGroups) {
    files = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe"};
    Press(idaddEntry);
    Press(idAddGroup);
    ClickRow(*tree().GetLast());  // select the new group so the next entry goes there
    Press(idaddEntry);
    Node* first = Entry(0, 0);
    Node* second = Entry(1, 0);
    first->SetCheckState(TCheckState::csCheckedNormal);
    tree().SetExpanded(*tree().GetFirst(), false);
    tree().ToggleCheckState(*second);
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());
}

TEST_F(FormFixture, DraggingFollowsTheDropRules) {
    files = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe"};
    Press(idaddEntry);
    Press(idaddEntry);
    Press(idAddGroup);
    Node* group2 = tree().GetLast();
    Node* notepad = Entry(0, 0);
    // An entry dropped on a group becomes its last entry.
    Drag(*notepad, RowMiddle(*group2));
    EXPECT_EQ(notepad->Parent(), group2);
    // A group dropped on an entry is refused.
    Node* group1 = tree().GetFirst();
    Node* regedit = Entry(0, 0);
    Drag(*group1, RowMiddle(*notepad));
    EXPECT_EQ(tree().GetFirst(), group1);
    EXPECT_EQ(notepad->Parent(), group2);
    // A drop into the gap above a row (its top quarter) is refused.
    const RECT groupRow = form.Grid().RowRect(*group1);
    Drag(*notepad, POINT{groupRow.left + 120, groupRow.top + 1});
    EXPECT_EQ(notepad->Parent(), group2);
    EXPECT_EQ(regedit->Parent(), group1);
}

// Holds Ctrl down in this thread's keyboard state while it lives.
class CtrlHeld {
public:
    CtrlHeld() {
        ::GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(std::begin(saved_), std::end(saved_), state);
        state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        ::SetKeyboardState(state);
    }
    ~CtrlHeld() { ::SetKeyboardState(saved_); }
    CtrlHeld(const CtrlHeld&) = delete;
    CtrlHeld& operator=(const CtrlHeld&) = delete;

private:
    BYTE saved_[256]{};
};

TEST_F(FormFixture, CtrlUpAndCtrlDownMoveTheSelectionAndKeepTheFocusedRowInSight) {
    for (int i = 0; i < 20; ++i) {
        form.Entries().eintragHinzufuegen(u"e" + ToDecimal(i), u"C:\\windows\\notepad.exe", u"", u"");
    }
    form.Grid().Refresh();
    Node* last = Entry(0, 19);
    const HWND grid = form.Grid().Handle();
    ::SendMessageW(grid, WM_KEYDOWN, VK_END, 0);  // focus and select the last entry, scrolled into sight
    ASSERT_EQ(tree().FocusedNode(), last);
    {
        const CtrlHeld ctrl;
        for (int i = 0; i < 19; ++i) ::SendMessageW(grid, WM_KEYDOWN, VK_UP, 0);
    }
    EXPECT_EQ(Entry(0, 0), last);
    EXPECT_EQ(tree().FocusedNode(), last);  // the focus stayed on the moved entry
    EXPECT_EQ(tree().SelectedCount(), 1u);
    const RECT row = form.Grid().RowRect(*last);
    EXPECT_FALSE(::IsRectEmpty(&row));
    {
        const CtrlHeld ctrl;
        ::SendMessageW(grid, WM_KEYDOWN, VK_DOWN, 0);
    }
    EXPECT_EQ(Entry(0, 1), last);
    // Without Ctrl the arrows move the focus, not the entry.
    ::SendMessageW(grid, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Entry(0, 1), last);
    EXPECT_EQ(tree().FocusedNode(), Entry(0, 0));
}

TEST_F(FormFixture, CtrlUpAndCtrlDownTellScreenReadersTheMovedRowsNewId) {
    for (int i = 0; i < 3; ++i) form.Entries().eintragHinzufuegen(u"e" + ToDecimal(i), u"C:\\x.exe", u"", u"");
    form.Grid().Refresh();
    const HWND grid = form.Grid().Handle();
    ::SetFocus(grid);
    ::SendMessageW(grid, WM_KEYDOWN, VK_END, 0);  // e2, the fourth row, focused and selected
    ASSERT_EQ(tree().FocusedNode(), Entry(0, 2));
    testing::WinEventRecorder events(grid);
    ASSERT_TRUE(events.Hooked());
    const auto recorded = [&events] {
        Pump(100ms);
        return events.Take();
    };
    recorded();
    {
        const CtrlHeld ctrl;
        ::SendMessageW(grid, WM_KEYDOWN, VK_UP, 0);
    }
    EXPECT_EQ(recorded(), (std::vector<std::string>{"reorder 0", "selection 3", "focus 3"}));
    {
        const CtrlHeld ctrl;
        ::SendMessageW(grid, WM_KEYDOWN, VK_DOWN, 0);
    }
    EXPECT_EQ(recorded(), (std::vector<std::string>{"reorder 0", "selection 4", "focus 4"}));
}

TEST_F(FormFixture, TheSpinEditTakesNumbersStepsWithinOneToSixtyAndClampsOnLeaving) {
    const HWND spin = form.Control(idMaxJumplistItemsSpinEdit);
    const HWND edit = win32::SpinEdit::EditOf(spin);
    win32::SpinEdit::SetText(spin, u"1");
    ::SendMessageW(edit, EM_SETSEL, 1, 1);
    ::SendMessageW(edit, WM_CHAR, 'x', 0);
    ::SendMessageW(edit, WM_CHAR, '9', 0);
    EXPECT_EQ(win32::SpinEdit::Text(spin), u"19");
    win32::SpinEdit::SetText(spin, u"59");
    ::SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);
    ::SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(win32::SpinEdit::Text(spin), u"60");
    // The arrows: a press on the lower half steps down.
    const HWND arrows = tarnlink::testing::FindChildOfClass(spin, UPDOWN_CLASSW);
    ASSERT_NE(arrows, nullptr);
    RECT box{};
    ::GetClientRect(arrows, &box);
    ::SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.right / 2, box.bottom - 2));
    ::SendMessageW(arrows, WM_LBUTTONUP, 0, MAKELPARAM(box.right / 2, box.bottom - 2));
    EXPECT_EQ(win32::SpinEdit::Text(spin), u"59");
    ::SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.right / 2, 2));
    ::SendMessageW(arrows, WM_LBUTTONUP, 0, MAKELPARAM(box.right / 2, 2));
    EXPECT_EQ(win32::SpinEdit::Text(spin), u"60");
    // Leaving: a number outside the range goes to the nearer bound, other text stays.
    const std::pair<const char16_t*, const char16_t*> leaving[] = {
        {u"75", u"60"}, {u"0", u"1"}, {u"-3", u"1"}, {u"1,5", u"1,5"}, {u"30", u"30"}};
    for (const auto& [typed, after] : leaving) {
        win32::SpinEdit::SetText(spin, typed);
        ::SendMessageW(edit, WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(win32::SpinEdit::Text(spin), after) << ToUtf8(typed);
    }
}

TEST_F(FormFixture, AnEntryWithoutItsPictureShowsNoneAndNothingReadsOrWritesOutsideTheList) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    Node* entry = Entry(0, 0);
    entry->Data().IconIndex = 99;  // as a list loaded without its icon store names it
    form.Grid().Refresh();
    ClickRow(*entry);
    EXPECT_FALSE(form.PendingPicture().has_value());
    EXPECT_TRUE(::IsWindowEnabled(form.Control(idChangeNode)));
    ::SetWindowTextW(form.Control(idnewEntry), L"renamed");
    Press(idChangeNode);
    EXPECT_EQ(entry->Data().Name, u"renamed");
    EXPECT_EQ(entry->Data().IconIndex, 99);
    EXPECT_EQ(form.Icons().Count(), 2);
}

TEST_F(FormFixture, TheSixtyEntryLimitShowsItsMessageOnce) {
    for (int i = 0; i < 60; ++i) form.Entries().eintragHinzufuegen(u"e", u"C:\\windows\\notepad.exe", u"", u"");
    testing::DialogWatcher watcher;
    files = {u"C:\\windows\\regedit.exe"};
    Press(idaddEntry);
    // The press returns once the box is closed; the watcher records a box before closing it.
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"The Jumplist can only contain 60 entries");
    EXPECT_EQ(tree().GetFirst()->ChildCount(), 60u);
    EXPECT_EQ(Field(idFilePath), u"C:\\windows\\regedit.exe");  // the panel still shows the file
    EXPECT_TRUE(::IsWindowEnabled(form.Control(idChangeNode)));
}

}  // namespace
}  // namespace tarnlink
