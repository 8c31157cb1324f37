// A launch whose target does not exist: the shell refuses, and the user reads
// one German message box before the program ends normally. A program of the
// target's name beside tarnlink.exe is not started in its place.
#include <gtest/gtest.h>

#include "TarnlinkRun.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/launch/CommandLine.h"
#include "support/DialogWatcher.h"
#include "win32/WideText.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;

enum class Mode { Open, DefaultStart };
void PrintTo(Mode mode, std::ostream* os) { *os << (mode == Mode::Open ? "open mode" : "default start"); }

class MissingTargetTest : public TarnlinkSandbox, public ::testing::WithParamInterface<Mode> {};

TEST_P(MissingTargetTest, ShowsOneMessageStartsNothingElseAndEndsWithExitCodeZero) {
    const std::u16string missing = SandboxPath() + u"rec dir\\missing.exe";
    CopyBuiltFile(u"recorder.exe", SandboxPath());
    ASSERT_TRUE(::MoveFileW(win32::Wide(SandboxPath() + u"recorder.exe"), win32::Wide(SandboxPath() + u"missing.exe")));
    std::u16string arguments;
    if (GetParam() == Mode::Open) {
        arguments = EntryLinkArguments(missing, u"-x");
    } else {
        WriteFileBytes(DefaultStartPath(), EncodeDefaultStartRecord(missing, u"-x"));
    }
    const auto child = Start(arguments);
    testing::DialogWatcher watcher(child->Id());
    child->Resume();
    const auto exitCode = child->WaitForExitWatchingWindows(kHardTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
    EXPECT_EQ(*exitCode, 0u);

    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"Datei wurde nicht gefunden.");
    EXPECT_EQ(seen[0].caption, u"Tarnlink");
    // The message box is the only window the run may show.
    for (const auto& window : child->WindowsSeen()) EXPECT_EQ(window.className, u"#32770");
    ExpectNoRecording();
}

INSTANTIATE_TEST_SUITE_P(Modes, MissingTargetTest, ::testing::Values(Mode::Open, Mode::DefaultStart),
                         [](const auto& info) { return info.param == Mode::Open ? "Open" : "DefaultStart"; });

}  // namespace
}  // namespace tarnlink::e2e
