#include "TarnlinkRun.h"

#include <thread>

#include "win32/WideText.h"

namespace tarnlink::e2e {

using namespace std::chrono_literals;

namespace {
// Text of a UTF-16 string for failure messages.
std::string Printable(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

std::u16string WithoutTrailingBackslash(std::u16string folder) {
    if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    return folder;
}

TarnlinkSandbox::TarnlinkSandbox() {
    CopyBuiltFile(u"tarnlink.exe", folder_.Path());
    spacedFolder_ = folder_.MakeSubfolder(u"rec dir");
    envFolder_ = folder_.MakeSubfolder(u"env dir");
    CopyBuiltFile(u"recorder.exe", spacedFolder_);
    CopyBuiltFile(u"recorder.exe", envFolder_);
}

std::unique_ptr<ChildProcess> TarnlinkSandbox::Start(const std::u16string& arguments,
                                                     const std::u16string& currentFolder) const {
    EnvironmentOverrides environment{{u"TARNLINK_RECORDER_OUT", RecordingPath()},
                                     {kFolderVariable, WithoutTrailingBackslash(envFolder_)}};
    environment.insert(environment.end(), extraEnvironment_.begin(), extraEnvironment_.end());
    return std::make_unique<ChildProcess>(folder_.Path() + u"tarnlink.exe", arguments, environment, currentFolder);
}

void ExpectWindowThenCleanExit(ChildProcess& child) {
    const HWND form = child.WaitForVisibleWindow(kFormClass, kFormTitle, kHardTimeout);
    ASSERT_NE(form, nullptr) << "no configuration window";
    ::PostMessageW(form, WM_CLOSE, 0, 0);
    const auto exitCode = child.WaitForExitWatchingWindows(kHardTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end after its window closed";
    EXPECT_EQ(*exitCode, 0u);
}

void TarnlinkSandbox::ExpectQuietExit(ChildProcess& child) const {
    child.Resume();
    const auto exitCode = child.WaitForExitWatchingWindows(kHardTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
    EXPECT_EQ(*exitCode, 0u);
    for (const auto& window : child.WindowsSeen()) {
        ADD_FAILURE() << "visible window: class '" << Printable(window.className) << "', title '"
                      << Printable(window.title) << "'";
    }
}

void TarnlinkSandbox::ExpectRecorderRan(const std::u16string& folder, const std::u16string& arguments) const {
    const auto recording = WaitForRecording(RecordingPath(), kHardTimeout);
    ASSERT_TRUE(recording.has_value()) << "the recorder did not run";
    const auto [program, actualArguments] = SplitCommandLine(recording->commandLine);
    EXPECT_EQ(program, folder + u"recorder.exe") << Printable(recording->commandLine);
    EXPECT_EQ(actualArguments, arguments) << Printable(recording->commandLine);
    EXPECT_EQ(recording->currentFolder, WithoutTrailingBackslash(folder)) << Printable(recording->currentFolder);
}

void TarnlinkSandbox::ExpectNoRecording() const {
    EXPECT_FALSE(WaitForRecording(RecordingPath(), 1500ms).has_value()) << "the recorder ran";
}

}  // namespace tarnlink::e2e
