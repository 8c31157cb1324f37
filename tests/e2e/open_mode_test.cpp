// Open mode as a picked jump-list link runs it: tarnlink.exe "/open<path>/par<params>".
#include <gtest/gtest.h>

#include "TarnlinkRun.h"
#include "core/launch/CommandLine.h"
#include "support/DialogWatcher.h"
#include "support/FakeDebugViewer.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;

enum class Folder { Spaced, FromVariable };

struct OpenCase {
    const char* name;
    Folder folder;
    std::u16string params;          // as the user typed them into the entry
    std::u16string expectedParams;  // what the target receives
};
// Failure output names the case instead of dumping its bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenModeTest : public TarnlinkSandbox, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenModeTest, LaunchesTheTargetWithItsParametersInItsFolderAndShowsNoWindow) {
    const OpenCase& c = GetParam();
    const std::u16string path = c.folder == Folder::Spaced ? SpacedFolder() + u"recorder.exe"
                                                           : std::u16string(kVariableRecorderPath);
    const auto child = Start(EntryLinkArguments(path, c.params));
    ExpectQuietExit(*child);
    ExpectRecorderRan(c.folder == Folder::Spaced ? SpacedFolder() : EnvFolder(), c.expectedParams);
}

const OpenCase kOpenCases[] = {
    {"QuotedParams", Folder::Spaced, u"-f \"C:\\My Files\\a.txt\" -t \"x\"", u"-f \"C:\\My Files\\a.txt\" -t \"x\""},
    {"NoParams", Folder::Spaced, u"", u""},
    // Only the first "/par" splits; what follows is the parameters, separators and all.
    {"ParamsHoldingParAndSeparators", Folder::Spaced, u"/par a/parb C:\\x:y \"q\"", u"/par a/parb C:\\x:y \"q\""},
    // A single quote the user typed arrives as a double quote too.
    {"TypedSingleQuote", Folder::Spaced, u"it's", u"it\"s"},
    {"FolderFromEnvironment", Folder::FromVariable, u"-n \"v w\"", u"-n \"v w\""},
};

INSTANTIATE_TEST_SUITE_P(Links, OpenModeTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A wire record as the viewer receives it: marker 4, kind 2 + 1, UTF-16LE text, 0.
std::vector<std::uint8_t> ViewerRecord(const std::u16string& line) {
    std::vector<std::uint8_t> bytes{4, 3};
    for (char16_t c : line) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    return bytes;
}

using OpenModeDebugTest = TarnlinkSandbox;

TEST_F(OpenModeDebugTest, SendsItsFourLinesToARunningViewerInOrder) {
    testing::FakeDebugViewer viewer;
    const std::u16string path = std::u16string(kVariableRecorderPath);
    const auto child = Start(EntryLinkArguments(path, u"-f \"a b\" 'c'"));
    ExpectQuietExit(*child);
    ExpectRecorderRan(EnvFolder(), u"-f \"a b\" \"c\"");

    ASSERT_TRUE(viewer.WaitForCount(4, kHardTimeout));
    const auto received = viewer.Received();
    ASSERT_EQ(received.size(), 4u);
    const std::u16string expectedLines[] = {
        u"/open%TARNLINK_E2E_FOLDER%\\recorder.exe/par-f 'a b' 'c'",
        u"Name: recorder.exe",
        u"Path: " + EnvFolder(),
        u"Parameter: -f \"a b\" \"c\"",
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(received[i].dataWord, 0u) << "line " << i;
        EXPECT_EQ(received[i].bytes, ViewerRecord(expectedLines[i])) << "line " << i;
    }
}

}  // namespace
}  // namespace tarnlink::e2e
