#include "app/Launching.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/DialogWatcher.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::DialogWatcher;

TEST(LaunchTargetTest, MissingFileShowsTheGermanMessageOnce) {
    DialogWatcher watcher;
    LaunchTarget(u"tarnlink-no-such-file.exe", u"", u"C:\\");
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    std::this_thread::sleep_for(200ms);
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"Datei wurde nicht gefunden.");
    EXPECT_EQ(seen[0].caption, u"Tarnlink");
}

TEST(ExpandEnvStringsTest, ExpandsKnownAndKeepsUnknownReferences) {
    ::SetEnvironmentVariableW(L"TARNLINK_TEST_DIR", L"C:\\Some Dir");
    EXPECT_EQ(ExpandEnvStrings(u"%TARNLINK_TEST_DIR%\\sub\\"), u"C:\\Some Dir\\sub\\");
    EXPECT_EQ(ExpandEnvStrings(u"%TARNLINK_TEST_UNSET%\\"), u"%TARNLINK_TEST_UNSET%\\");
    EXPECT_EQ(ExpandEnvStrings(u""), u"");
}

}  // namespace
}  // namespace tarnlink
