// The release as a user gets it: the zip unpacked into a folder of its own.
// scripts/test.sh unpacks it and names the folder in TARNLINK_RELEASE_FOLDER;
// without it (the ordinary test run) there is nothing to check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../native/tree/TreeText.h"
#include "TarnlinkRun.h"
#include "core/entrylist/EntryListFile.h"
#include "support/DialogWatcher.h"
#include "support/SharedState.h"
#include "win32/Files.h"

namespace tarnlink::e2e {
namespace {

// The unpacked "Tarnlink\" folder, with its trailing backslash; empty when not given.
std::u16string ReleaseFolder() {
    const wchar_t* folder = ::_wgetenv(L"TARNLINK_RELEASE_FOLDER");
    if (folder == nullptr || *folder == L'\0') return {};
    std::u16string path(reinterpret_cast<const char16_t*>(folder));
    if (path.back() != u'\\') path += u'\\';
    return path;
}

bool RunningUnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// What adding a file shows: nothing on Windows. Wine's destination list
// refuses BeginList, which the build reports, followed by the failed commit.
std::vector<std::u16string> AddMessages() {
    if (!RunningUnderWine()) return {};
    return {u"EOleException error raised, with message : Not implemented.",
            u"Couldnt create the Jumplist.\rThis issue should be fixed by now.\n\rPlease post details about your "
            u"system in my blog"};
}

std::vector<std::u16string> Texts(const testing::DialogWatcher& watcher) {
    std::vector<std::u16string> texts;
    for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
    return texts;
}

TEST(ReleaseCheck, TheUnpackedProgramOpensItsWindowAndAddsAFile) {
    const std::u16string folder = ReleaseFolder();
    if (folder.empty()) GTEST_SKIP() << "TARNLINK_RELEASE_FOLDER names no unpacked release";
    const std::u16string program = folder + u"tarnlink.exe";
    ASSERT_TRUE(PathExists(program)) << "no tarnlink.exe in the release folder";
    // The program writes to the user's hive; put back at the end.
    const testing::SharedStateGuard sharedState;

    {
        // /normal: the window opens without any message and closes with code 0.
        ChildProcess child(program, u"/normal", {});
        testing::DialogWatcher watcher(child.Id());
        child.Resume();
        ExpectWindowThenCleanExit(child);
        EXPECT_EQ(Texts(watcher), std::vector<std::u16string>{});
    }
    {
        // A file given on the command line is added: the list beside the
        // program holds it, by name and path.
        ChildProcess child(program, u"\"" + folder + u"README.txt\"", {});
        testing::DialogWatcher watcher(child.Id());
        child.Resume();
        const auto exitCode = child.WaitForExitWatchingWindows(kHardTimeout);
        ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end in add mode";
        EXPECT_EQ(*exitCode, 0u);
        EXPECT_EQ(Texts(watcher), AddMessages());
        // The message boxes are the only windows the run may show.
        for (const auto& window : child.WindowsSeen()) EXPECT_EQ(window.className, u"#32770");
        const auto bytes = win32::TryReadWholeFile(folder + u"settings.dat");
        ASSERT_TRUE(bytes.has_value()) << "no settings.dat beside the program";
        Tree list;
        LoadEntryList(list, *bytes);
        EXPECT_EQ(testing::Render(list), "Group 1[README]");
        EXPECT_EQ(testing::Find(list, "README")->Data().Path, folder + u"README.txt");
    }
}

}  // namespace
}  // namespace tarnlink::e2e
