// Closing the window with edits no update has saved: the question, each answer,
// and no question when nothing changed or everything was saved.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../jumplist/FakeDestinationList.h"
#include "../../native/tree/TreeText.h"
#include "FormFixture.h"
#include "core/entries/TreeSnapshot.h"
#include "core/entrylist/EntryListFile.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::DialogWatcher;
using testing::FormFixture;
using testing::ReadAll;
using testing::Render;

struct CloseTest : FormFixture {
    // Builds go to a recording destination list that accepts them.
    void SetUp() override {
        FormFixture::SetUp();
        UseRecordingJumpList(form);
    }
    void UseRecordingJumpList(TForm1& target) {
        target.SetJumpListFactory([this] {
            return std::make_unique<win32::TvzJumpLists>(win32::ComPtr<ICustomDestinationList>::Share(recording.Get()));
        });
    }

    // Closes `target` as the title-bar button does; the question, if asked, is
    // answered with `answer`, any other message box with OK. Answers the boxes seen.
    std::vector<testing::SeenDialog> Close(TForm1& target, int answer) {
        DialogWatcher watcher;
        watcher.RespondWith([answer](HWND dialog, const testing::SeenDialog& seen) {
            const bool question = seen.text == kUnsavedChangesQuestion;
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(question ? answer : IDOK, BN_CLICKED), 0);
        });
        const HWND window = target.Handle();
        ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        closed = !::IsWindow(window);
        // The closed main window posted the thread's quit message: not for the next test's boxes.
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        return watcher.Seen();
    }

    std::u16string List() { return folder.Path() + u"settings.dat"; }
    static std::vector<std::u16string> Texts(const std::vector<testing::SeenDialog>& seen) {
        std::vector<std::u16string> texts;
        for (const auto& dialog : seen) texts.push_back(dialog.text);
        return texts;
    }
    const std::vector<std::u16string> kQuestion{std::u16string(kUnsavedChangesQuestion)};
    const std::vector<std::u16string> kNoBox{};

    testing::ComPtr<testing::FakeDestinationList> recording = testing::FakeDestinationList::Make();
    bool closed = false;
};

TEST_F(CloseTest, NothingChangedOrChangedBackClosesWithoutAQuestion) {
    const std::vector<std::function<void()>> harmless = {
        [] {},
        [this] {  // selection, focus and expansion do not count
            ClickRow(*tree().GetFirst());
            tree().SetExpanded(*tree().GetFirst(), false);
        },
        [this] {  // renamed and renamed back
            tree().GetFirst()->Data().Name = u"Tools";
            tree().GetFirst()->Data().Name = u"Group 1";
        },
    };
    for (std::size_t i = 0; i < harmless.size(); ++i) {
        auto other = MakeForm();
        other->Create();
        UseRecordingJumpList(*other);
        harmless[i]();
        EXPECT_EQ(Texts(Close(*other, IDCANCEL)), kNoBox) << i;
        EXPECT_TRUE(closed) << i;
    }
    EXPECT_TRUE(recording->calls.empty());  // nothing was built
    EXPECT_FALSE(win32::FileExists(List()));
}

TEST_F(CloseTest, YesUpdatesTheJumpListThenCloses) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    const auto seen = Close(form, IDYES);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, u"Tarnlink");
    EXPECT_EQ(seen[0].text, u"Your changes are not in the jump list yet. Update it now?");
    EXPECT_TRUE(closed);
    EXPECT_EQ(recording->calls.back(), u"CommitList");
    EXPECT_FALSE(ReadAll(List()).empty());

    // The next start has the saved tree: closing it unchanged asks nothing.
    auto next = MakeForm();
    next->Create();
    EXPECT_EQ(Render(next->Entries().VST), "Group 1[notepad*]");  // the file keeps the selection
    EXPECT_EQ(Texts(Close(*next, IDCANCEL)), kNoBox);
    EXPECT_TRUE(closed);
}

TEST_F(CloseTest, NoClosesWithoutSavingAndCancelKeepsTheWindow) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    const HWND window = form.Handle();
    EXPECT_EQ(Texts(Close(form, IDCANCEL)), kQuestion);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(Render(tree()), "Group 1[notepad*]");

    EXPECT_EQ(Texts(Close(form, IDNO)), kQuestion);  // asked again
    EXPECT_TRUE(closed);
    EXPECT_TRUE(recording->calls.empty());
    EXPECT_FALSE(win32::FileExists(List()));
}

TEST_F(CloseTest, AfterAnUpdateOnlyNewEditsAsk) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    Press(idJumplistErzeugen);
    {
        // A tick and a rename still being typed both count.
        tree().ToggleCheckState(*Entry(0, 0));
        const HWND edit = form.Grid().BeginEdit(*Entry(0, 0), 0);
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextW(edit, L"Editor");
    }
    EXPECT_EQ(Texts(Close(form, IDCANCEL)), kQuestion);
    EXPECT_EQ(Entry(0, 0)->Data().Name, u"Editor");
    tree().ToggleCheckState(*Entry(0, 0));
    Entry(0, 0)->Data().Name = u"notepad";  // back to what the update saved
    EXPECT_EQ(Texts(Close(form, IDCANCEL)), kNoBox);
    EXPECT_TRUE(closed);
}

TEST_F(CloseTest, YesWhoseUpdateCannotSaveTheListKeepsTheWindowOpen) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    win32::WriteWholeFile(List(), std::vector<std::uint8_t>{1, 2, 3});
    {
        // Held open without sharing: the update cannot replace it.
        const win32::FileHandle held(::CreateFileW(win32::Wide(List()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        const auto seen = Close(form, IDYES);
        ASSERT_EQ(seen.size(), 2u);  // the question, then the update's error
        EXPECT_EQ(seen[0].text, kUnsavedChangesQuestion);
        EXPECT_TRUE(StartsWith(seen[1].text, u"Cannot create file \"" + List() + u"\". ")) << ToUtf8(seen[1].text);
        EXPECT_FALSE(closed);
    }
    EXPECT_EQ(Render(tree()), "Group 1[notepad*]");
    EXPECT_EQ(Texts(Close(form, IDYES)), kQuestion);  // now it saves
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace tarnlink
