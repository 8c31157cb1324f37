// The release as a user gets it: the zip unpacked into a folder of its own.
// scripts/test.sh unpacks it and names the folder in TARNLINK_RELEASE_FOLDER;
// without it (the ordinary test run) there is nothing to check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TarnlinkRun.h"
#include "support/DialogWatcher.h"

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

TEST(ReleaseCheck, TheUnpackedProgramOpensItsWindowAndAddsAFile) {
    const std::u16string folder = ReleaseFolder();
    if (folder.empty()) GTEST_SKIP() << "TARNLINK_RELEASE_FOLDER names no unpacked release";
    const std::u16string program = folder + u"tarnlink.exe";
    ASSERT_TRUE(PathExists(program)) << "no tarnlink.exe in the release folder";

    {
        // /normal: the window opens without any message and closes with code 0.
        ChildProcess child(program, u"/normal", {});
        testing::DialogWatcher watcher(child.Id());
        child.Resume();
        ExpectWindowThenCleanExit(child);
        std::vector<std::u16string> messages;
        for (const auto& seen : watcher.Seen()) messages.push_back(seen.text);
        EXPECT_EQ(messages, std::vector<std::u16string>{});
    }
    {
        // A file given on the command line is added: settings.dat appears beside
        // the program. (Wine refuses the jump list itself; its messages are dismissed.)
        ChildProcess child(program, u"\"" + folder + u"README.txt\"", {});
        testing::DialogWatcher watcher(child.Id());
        child.Resume();
        const auto exitCode = child.WaitForExitWatchingWindows(kHardTimeout);
        ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end in add mode";
        EXPECT_EQ(*exitCode, 0u);
        EXPECT_TRUE(PathExists(folder + u"settings.dat"));
    }
}

}  // namespace
}  // namespace tarnlink::e2e
