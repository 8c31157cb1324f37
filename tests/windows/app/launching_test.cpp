#include "app/Launching.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "mainform/FormFixture.h"
#include "support/DialogWatcher.h"

namespace tarnlink {
namespace {

using testing::DialogWatcher;

// LaunchTarget returns only once its message box is closed, and the watcher
// records each box before it presses OK: what it has seen by then is all.
TEST(LaunchTargetTest, MissingFileShowsTheGermanMessageOnce) {
    DialogWatcher watcher;
    LaunchTarget(u"tarnlink-no-such-file.exe", u"", u"C:\\");
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"Datei wurde nicht gefunden.");
    EXPECT_EQ(seen[0].caption, u"Tarnlink");
}

TEST(LaunchTargetTest, ADocumentWithoutAnAssociationShowsOnlyTheGermanMessageWithCode31) {
    const testing::ScratchFolder folder;
    const std::u16string name = u"launch-test.tarnlinknoassoc";
    win32::WriteWholeFile(folder.Path() + name, std::vector<std::uint8_t>{});
    DialogWatcher watcher;
    LaunchTarget(name, u"", folder.Path());
    // No box of the shell's own (an "open with" or error dialog) comes first.
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"Ein Unbekannter Fehler ist aufgetreten. (31)");
}

TEST(ExpandEnvStringsTest, ExpandsKnownAndKeepsUnknownReferences) {
    ::SetEnvironmentVariableW(L"TARNLINK_TEST_DIR", L"C:\\Some Dir");
    EXPECT_EQ(ExpandEnvStrings(u"%TARNLINK_TEST_DIR%\\sub\\"), u"C:\\Some Dir\\sub\\");
    EXPECT_EQ(ExpandEnvStrings(u"%TARNLINK_TEST_UNSET%\\"), u"%TARNLINK_TEST_UNSET%\\");
    EXPECT_EQ(ExpandEnvStrings(u""), u"");
}

}  // namespace
}  // namespace tarnlink
