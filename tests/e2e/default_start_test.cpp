// A bare start: tarnlink.exe with no argument reads defaultstart.dat beside itself.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "TarnlinkRun.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/launch/CommandLine.h"
#include "win32/Files.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;

struct RecordCase {
    const char* name;
    bool fromVariable;               // the path's folder is %TARNLINK_E2E_FOLDER%
    std::u16string storedParams;     // as the record holds them: single quotes
    std::u16string expectedParams;   // what the target receives
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class DefaultStartTest : public TarnlinkSandbox, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DefaultStartTest, LaunchesTheRecordedEntryAsItsLinkWouldAndShowsNoWindow) {
    const RecordCase& c = GetParam();
    const std::u16string path = c.fromVariable ? std::u16string(kVariableRecorderPath)
                                               : SpacedFolder() + u"recorder.exe";
    WriteFileBytes(DefaultStartPath(), EncodeDefaultStartRecord(path, c.storedParams));
    const auto child = Start(u"");
    ExpectQuietExit(*child);
    ExpectRecorderRan(c.fromVariable ? EnvFolder() : SpacedFolder(), c.expectedParams);
}

const RecordCase kRecordCases[] = {
    {"QuotesRestored", false, u"-f 'C:\\My Files\\a.txt' -t 'x'", u"-f \"C:\\My Files\\a.txt\" -t \"x\""},
    {"NoParams", false, u"", u""},
    {"FolderExpanded", true, u"-n 'v w'", u"-n \"v w\""},
};

INSTANTIATE_TEST_SUITE_P(Records, DefaultStartTest, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records that must not launch anything, made from a sound record of the
// recorder's path (so a reader that ignored the damage would start it).
struct UnusableCase {
    const char* name;
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
};
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

void PutCount(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t count) {
    std::memcpy(bytes.data() + at, &count, sizeof(count));  // little-endian, as the record is
}
std::int32_t CountAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::int32_t count = 0;
    std::memcpy(&count, bytes.data() + at, sizeof(count));
    return count;
}

const UnusableCase kUnusableCases[] = {
    {"OddPathCount",
     [](auto bytes) {
         PutCount(bytes, 0, CountAt(bytes, 0) + 1);
         bytes.push_back(0);
         return bytes;
     }},
    {"NegativePathCount",
     [](auto bytes) {
         PutCount(bytes, 0, -2);
         return bytes;
     }},
    {"PathCountBeyondTheEnd",
     [](auto bytes) {
         PutCount(bytes, 0, CountAt(bytes, 0) + 1000);
         return bytes;
     }},
    {"EndsInsideTheSecondCount",
     [](auto bytes) {
         bytes.resize(4 + static_cast<std::size_t>(CountAt(bytes, 0)) + 2);
         return bytes;
     }},
    {"ParamsCountBeyondTheEnd",
     [](auto bytes) {
         const std::size_t second = 4 + static_cast<std::size_t>(CountAt(bytes, 0));
         PutCount(bytes, second, CountAt(bytes, second) + 2);
         return bytes;
     }},
    {"EmptyPath", [](auto) { return EncodeDefaultStartRecord(u"", u"-x 'y'"); }},
};

class UnusableRecordTest : public TarnlinkSandbox, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableRecordTest, LaunchesNothingAndOpensTheConfigurationWindow) {
    const auto sound = EncodeDefaultStartRecord(SpacedFolder() + u"recorder.exe", u"-x 'y'");
    const auto damaged = GetParam().damage(sound);
    WriteFileBytes(DefaultStartPath(), damaged);

    const auto child = Start(u"");
    child->Resume();
    ExpectWindowThenCleanExit(*child);
    ExpectNothingLaunched(*child);
    EXPECT_TRUE(PathExists(DefaultStartPath())) << "the record is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Records, UnusableRecordTest, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a default entry recorded, each mode still does only its own job.
using DispatchWithARecordTest = TarnlinkSandbox;

TEST_F(DispatchWithARecordTest, NormalOpensTheWindowAndLaunchesNothingABareStartLaunchesAndOpensNoWindow) {
    const auto record = EncodeDefaultStartRecord(SpacedFolder() + u"recorder.exe", u"-x 'y'");
    WriteFileBytes(DefaultStartPath(), record);
    {
        const auto child = Start(u"/normal");
        child->Resume();
        ExpectWindowThenCleanExit(*child);
        ExpectNothingLaunched(*child);
    }
    EXPECT_EQ(win32::TryReadWholeFile(DefaultStartPath()), record) << "the record is left as it was";

    const auto child = Start(u"");
    ExpectQuietExit(*child);
    ExpectRecorderRan(SpacedFolder(), u"-x \"y\"");
    EXPECT_EQ(child->ProcessesStarted(), 1u);
}

using NoRecordTest = TarnlinkSandbox;

TEST_F(NoRecordTest, OpensTheConfigurationWindow) {
    const auto child = Start(u"");
    child->Resume();
    ExpectWindowThenCleanExit(*child);
}

}  // namespace
}  // namespace tarnlink::e2e
