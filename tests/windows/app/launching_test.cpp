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

TEST(LaunchTargetTest, ADocumentWithoutAnAssociationShowsOnlyTheGermanMessageWithCode31) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = temp;
    const std::wstring name = L"tarnlink-launch-test.tarnlinknoassoc";
    const HANDLE file = ::CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
    DialogWatcher watcher;
    LaunchTarget(std::u16string(name.begin(), name.end()), u"", std::u16string(folder.begin(), folder.end()));
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    std::this_thread::sleep_for(200ms);
    ::DeleteFileW((folder + name).c_str());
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
