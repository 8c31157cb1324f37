// One configuration window per storage folder: later starts of the same
// folder hand their work to the open window, starts of another folder and the
// launch modes go their own way, and writers of one folder never cross.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "../native/tree/TreeText.h"
#include "TarnlinkRun.h"
#include "core/entries/TreeHelpers.h"
#include "core/entrylist/EntryListFile.h"
#include "mainform/FormDesign.h"
#include "support/DialogWatcher.h"
#include "win32/Files.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;

constexpr char16_t kOleRefusal[] = u"EOleException error raised, with message : Not implemented.";
constexpr char16_t kCommitFailed[] =
    u"Couldnt create the Jumplist.\rThis issue should be fixed by now.\n\rPlease post details about your system in my blog";

std::vector<std::u16string> Texts(const testing::DialogWatcher& watcher) {
    std::vector<std::u16string> texts;
    for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
    return texts;
}

class OneWindowTest : public TarnlinkSandbox {
protected:
    // A configuration window of this sandbox's copy, with a watcher for its message boxes.
    struct OpenWindow {
        std::unique_ptr<ChildProcess> process;
        std::unique_ptr<testing::DialogWatcher> watcher;
        HWND form = nullptr;
    };
    OpenWindow Open(const std::u16string& arguments = u"/normal") {
        OpenWindow open;
        open.process = Start(arguments);
        open.watcher = std::make_unique<testing::DialogWatcher>(open.process->Id());
        open.process->Resume();
        open.form = open.process->WaitForVisibleWindow(kFormClass, kFormTitle, kHardTimeout);
        return open;
    }
    // What a button of the window does, asked for as its click would.
    static void Press(HWND form, ControlId id) {
        ::PostMessageW(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    std::u16string Saved() const { return SandboxPath() + u"settings.dat"; }
    std::string SavedTree() const {
        const auto bytes = win32::TryReadWholeFile(Saved());
        if (!bytes) return "(no settings.dat)";
        Tree tree;
        LoadEntryList(tree, *bytes);
        return testing::Render(tree);
    }
    // A run that must end by itself with 0, showing nothing but message boxes; their texts.
    std::vector<std::u16string> RunToEnd(ChildProcess& child, testing::DialogWatcher& watcher) {
        const auto exitCode = child.WaitForExitWatchingWindows(kHardTimeout);
        EXPECT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
        EXPECT_EQ(exitCode.value_or(99), 0u);
        for (const auto& window : child.WindowsSeen()) EXPECT_EQ(window.className, u"#32770");
        return Texts(watcher);
    }
    std::u16string File(const std::u16string& name) const { return SpacedFolder() + name; }
};

TEST_F(OneWindowTest, ASecondConfigurationStartBringsTheOpenWindowBackAndEnds) {
    OpenWindow first = Open();
    ASSERT_NE(first.form, nullptr);
    for (const std::u16string arguments : {u"/normal", u""}) {  // the bare start finds no default entry
        ::ShowWindow(first.form, SW_MINIMIZE);
        ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(first.form) != FALSE; }));
        const auto second = Start(arguments);
        ExpectQuietExit(*second);
        EXPECT_TRUE(::IsWindow(first.form));
        EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(first.form) && ::IsWindowVisible(first.form); }))
            << "the open window was not restored";
        EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == first.form; })) << "not in front";
    }
    EXPECT_TRUE(first.watcher->Seen().empty());
    ExpectWindowThenCleanExit(*first.process);
}

TEST_F(OneWindowTest, AddModeHandsItsPathsToTheOpenWindowWhereTheyArePublishedWithItsEdits) {
    OpenWindow window = Open();
    ASSERT_NE(window.form, nullptr);
    Press(window.form, idAddGroup);  // an edit not published yet: "Group 2"

    const auto add = Start(u"\"" + File(u"recorder.exe") + u"\" \"" + EnvFolder() + u"recorder.exe\"");
    testing::DialogWatcher addWatcher(add->Id());
    add->Resume();
    EXPECT_EQ(RunToEnd(*add, addWatcher), std::vector<std::u16string>{});
    // Nothing written by add mode: the window's list is the one to publish.
    EXPECT_FALSE(PathExists(Saved()));

    Press(window.form, idJumplistErzeugen);
    ASSERT_TRUE(window.watcher->WaitForCount(2, kHardTimeout));
    EXPECT_EQ(Texts(*window.watcher), (std::vector<std::u16string>{kOleRefusal, kCommitFailed}));
    // With nothing selected they go into the last group, as add mode puts
    // them; the last one added is selected, alone.
    EXPECT_EQ(SavedTree(), "Group 1[] Group 2[recorder,recorder*]");
    Tree tree;
    LoadEntryList(tree, win32::TryReadWholeFile(Saved()).value_or(std::vector<std::uint8_t>{}));
    const Node* group = tree.GetFirst() ? tree.GetFirst()->NextSibling() : nullptr;
    ASSERT_TRUE(group != nullptr && group->ChildCount() == 2);
    EXPECT_EQ(group->FirstChild()->Data().Path, File(u"recorder.exe"));
    EXPECT_EQ(group->LastChild()->Data().Path, EnvFolder() + u"recorder.exe");
    ExpectWindowThenCleanExit(*window.process);
}

TEST_F(OneWindowTest, ACopyInAnotherFolderOpensItsOwnWindow) {
    OpenWindow first = Open();
    ASSERT_NE(first.form, nullptr);
    TempFolder other;
    CopyBuiltFile(u"tarnlink.exe", other.Path());
    ChildProcess second(other.Path() + u"tarnlink.exe", u"/normal", {});
    second.Resume();
    const HWND secondForm = second.WaitForVisibleWindow(kFormClass, kFormTitle, kHardTimeout);
    ASSERT_NE(secondForm, nullptr);
    EXPECT_NE(secondForm, first.form);
    ExpectWindowThenCleanExit(second);
    ExpectWindowThenCleanExit(*first.process);
}

TEST_F(OneWindowTest, OpenModeLaunchesWhileTheWindowIsOpen) {
    OpenWindow window = Open();
    ASSERT_NE(window.form, nullptr);
    const auto open = Start(u"\"/open" + File(u"recorder.exe") + u"/par-x\"");
    ExpectQuietExit(*open);
    ExpectRecorderRan(SpacedFolder(), u"-x");
    ExpectWindowThenCleanExit(*window.process);
}

TEST_F(OneWindowTest, AWindowWhoseProcessDiedHoldsNothingUp) {
    OpenWindow first = Open();
    ASSERT_NE(first.form, nullptr);
    first.process.reset();  // killed, with the folder's lock and the window's record
    const auto start = std::chrono::steady_clock::now();
    OpenWindow second = Open();
    ASSERT_NE(second.form, nullptr) << "no window after the first one's process was killed";
    // At once: nothing waited out a lock or a window that is gone.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHardTimeout) / 2);
    ExpectWindowThenCleanExit(*second.process);
}

TEST_F(OneWindowTest, AddModesStartedTogetherAllLand) {
    // Three rather than two: more chances for writes that cross to show.
    std::vector<std::string> blocks{"a,b", "c,d", "e,f"};
    std::vector<std::unique_ptr<ChildProcess>> adds;
    std::vector<std::unique_ptr<testing::DialogWatcher>> watchers;
    for (const std::string& block : blocks) {
        const std::u16string first(1, static_cast<char16_t>(block[0]));
        const std::u16string second(1, static_cast<char16_t>(block[2]));
        adds.push_back(Start(u"\"" + File(first + u".txt") + u"\" \"" + File(second + u".txt") + u"\""));
        watchers.push_back(std::make_unique<testing::DialogWatcher>(adds.back()->Id()));
    }
    for (const auto& add : adds) add->Resume();
    const std::vector<std::u16string> oneBuild{kOleRefusal, kCommitFailed};
    for (std::size_t i = 0; i < adds.size(); ++i) EXPECT_EQ(RunToEnd(*adds[i], *watchers[i]), oneBuild);
    // Each run's two entries together, the runs in any order.
    const std::string saved = SavedTree();
    bool matched = false;
    std::sort(blocks.begin(), blocks.end());
    do {
        matched = matched || saved == "Group 1[" + blocks[0] + "," + blocks[1] + "," + blocks[2] + "]";
    } while (std::next_permutation(blocks.begin(), blocks.end()));
    EXPECT_TRUE(matched) << saved;
}

TEST_F(OneWindowTest, AddModeAddsEveryPathInOrderAndBuildsOnce) {
    const auto add = Start(u"\"" + File(u"one.txt") + u"\" \"" + File(u"two.txt") + u"\"\t\"" + File(u"three.txt") + u"\"");
    testing::DialogWatcher watcher(add->Id());
    add->Resume();
    EXPECT_EQ(RunToEnd(*add, watcher), (std::vector<std::u16string>{kOleRefusal, kCommitFailed}));
    EXPECT_EQ(SavedTree(), "Group 1[one,two,three]");
}

}  // namespace
}  // namespace tarnlink::e2e
