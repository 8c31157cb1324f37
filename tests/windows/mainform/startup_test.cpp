// Start-up from stored files, the stores' saves and the size setting, against
// the real file system and registry of the Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include "../../native/tree/TreeText.h"
#include "FormFixture.h"
#include "core/errors/Errors.h"
#include "core/iconstore/IconStore.h"
#include "core/settings/JumpListSize.h"
#include "support/FakeDebugViewer.h"
#include "support/UserSid.h"
#include "win32/Registry.h"
#include "win32/controls/SpinEdit.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::DialogWatcher;
using testing::FormFixture;
using testing::ReadAll;

void WriteAll(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
    win32::WriteWholeFile(path, bytes);
}

struct StartupTest : FormFixture {
    // A saved state: two groups, three entries (the second ticked), a selection.
    void SaveSampleState() {
        files = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe"};
        Press(idaddEntry);
        Press(idaddEntry);
        ::SetWindowTextW(form.Control(idnewEntry), L"");
        Press(idAddGroup);
        ClickRow(*tree().GetLast());
        files = {u"C:\\windows\\system32\\winver.exe"};
        Press(idaddEntry);
        tree().ToggleCheckState(*Entry(0, 1));
        form.SaveIconStore();
        form.SaveEntryListFile();
    }
    std::u16string Icons() { return folder.Path() + u"icons\\"; }
    // A second window on the same folder, as the next start of the program.
    std::unique_ptr<TForm1> Restart() {
        auto next = MakeForm();
        next->Create();
        return next;
    }
};

TEST_F(StartupTest, FirstStartShowsGroupOneAndCreatesNoFolder) {
    EXPECT_EQ(testing::Render(tree()), "Group 1[]");
    EXPECT_FALSE(win32::FolderExists(Icons()));
    EXPECT_FALSE(win32::FileExists(folder.Path() + u"settings.dat"));
}

TEST_F(StartupTest, TheNextStartShowsTheSavedTreeTicksSelectionAndPictures) {
    SaveSampleState();
    const auto next = Restart();
    Tree& loaded = next->Entries().VST;
    EXPECT_EQ(testing::Render(loaded), testing::Render(tree()));
    EXPECT_EQ(testing::Render(loaded), "Group 1[notepad,regedit+] Group 2[winver*]");
    EXPECT_TRUE(loaded.GetFirst()->FirstChild()->NextSibling()->IsChecked());
    EXPECT_FALSE(loaded.GetFirst()->HasCheckBox());
    ASSERT_EQ(next->Icons().Count(), 4);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(next->Icons().Picture(i), form.Icons().Picture(i)) << i;
    // The index names each picture's file; nothing else is in the folder.
    EXPECT_EQ(ReadAll(Icons() + u"IconInfo.dat").size(), 52u);
    EXPECT_EQ(win32::FileNamesIn(Icons(), u"*.ico").size(), 3u);
}

TEST_F(StartupTest, SavingAgainReplacesTheIconFilesAndKeepsTheStoreWhole) {
    SaveSampleState();
    const auto before = win32::FileNamesIn(Icons(), u"*.ico");
    const TIconDateiNamen names = form.SaveIconStore();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], u"");
    EXPECT_EQ(names[4], u"");
    // The old files stay until the build's commit has answered.
    EXPECT_EQ(win32::FileNamesIn(Icons(), u"*.ico").size(), 6u);
    form.DeleteStaleIconFiles(true);
    const auto after = win32::FileNamesIn(Icons(), u"*.ico");
    ASSERT_EQ(after.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(IsIconName(names[i]));
        EXPECT_TRUE(win32::FileExists(Icons() + names[i] + u".ico")) << i;
        for (const auto& old : before) EXPECT_NE(old, names[i] + u".ico");
    }
}

TEST_F(StartupTest, AListWithoutIconsFolderCreatesItAndSaysSo) {
    SaveSampleState();
    win32::DeleteFiles(Icons(), u"*");
    ::RemoveDirectoryW(win32::Wide(Icons()));
    testing::FakeDebugViewer viewer;
    const auto next = Restart();
    EXPECT_TRUE(win32::FolderExists(Icons()));
    EXPECT_EQ(viewer.Lines(), (std::vector<std::u16string>{u"Ordner erschaffen"}));
    // The entries name pictures that are not there: they show none.
    EXPECT_EQ(next->Icons().Count(), 1);
    EXPECT_EQ(testing::Render(next->Entries().VST), "Group 1[notepad,regedit+] Group 2[winver*]");
}

TEST_F(StartupTest, AFolderWithoutIndexIsLeftAlone) {
    SaveSampleState();
    ::DeleteFileW(win32::Wide(Icons() + u"IconInfo.dat"));
    testing::FakeDebugViewer viewer;
    const auto next = Restart();
    EXPECT_EQ(viewer.Lines(), std::vector<std::u16string>{});
    EXPECT_EQ(next->Icons().Count(), 1);
}

TEST_F(StartupTest, AnIndexWithoutListLoadsNoPictures) {
    SaveSampleState();
    ::DeleteFileW(win32::Wide(folder.Path() + u"settings.dat"));
    const auto next = Restart();
    EXPECT_EQ(testing::Render(next->Entries().VST), "Group 1[]");
    EXPECT_EQ(next->Icons().Count(), 1);
}

TEST_F(StartupTest, AMissingIconFileGetsTheFallbackPicture) {
    SaveSampleState();
    const auto index = DecodeIconIndex(ReadAll(Icons() + u"IconInfo.dat"));
    ::DeleteFileW(win32::Wide(Icons() + *index[1] + u".ico"));
    const auto next = Restart();
    ASSERT_EQ(next->Icons().Count(), 4);
    EXPECT_EQ(next->Icons().Picture(1), form.Icons().Picture(1));
    EXPECT_NE(next->Icons().Picture(2), form.Icons().Picture(2));
    // The fallback is the built-in picture: a page with a blue question mark.
    EXPECT_EQ(next->Icons().Picture(2).Small().At(5, 5), MakeArgb(255, 58, 123, 213));
    // It has no larger images.
    EXPECT_EQ(next->Icons().Picture(2).Images().size(), 1u);
}

TEST_F(StartupTest, ADamagedListIsKeptAsideShownAndTheWindowStillOpens) {
    SaveSampleState();
    std::vector<std::uint8_t> damaged = ReadAll(folder.Path() + u"settings.dat");
    damaged.resize(damaged.size() - 7);
    WriteAll(folder.Path() + u"settings.dat", damaged);
    for (int run = 1; run <= 2; ++run) {
        DialogWatcher watcher;
        const auto next = Restart();
        ASSERT_TRUE(watcher.WaitForCount(1, 5s));
        EXPECT_EQ(watcher.Seen()[0].text, u"Stream read error");
        // Every start keeps its own copy; none replaces an earlier one.
        EXPECT_EQ(ReadAll(folder.Path() + u"settings.dat.damaged-" + ToDecimal(run)), damaged);
        // The pictures still load and the tree has a group to add to.
        EXPECT_EQ(next->Icons().Count(), 4);
        EXPECT_GE(next->Entries().VST.TopLevelCount(), 1u);
    }
    EXPECT_FALSE(win32::FileExists(folder.Path() + u"settings.dat.damaged-3"));
}

TEST_F(StartupTest, AFailedSaveLeavesThePreviousListIntact) {
    SaveSampleState();
    const auto saved = ReadAll(folder.Path() + u"settings.dat");
    Press(idAddGroup);
    // The temporary file cannot be made: a folder stands in its place.
    ::CreateDirectoryW(win32::Wide(folder.Path() + u"settings.dat.tmp"), nullptr);
    EXPECT_THROW(form.SaveEntryListFile(), EFCreateError);
    ::RemoveDirectoryW(win32::Wide(folder.Path() + u"settings.dat.tmp"));
    EXPECT_EQ(ReadAll(folder.Path() + u"settings.dat"), saved);
}

// ---- The size setting in the user's hive ----

struct JumpListSizeTest : FormFixture {
    win32::Registry registry{HKEY_USERS};
    std::u16string keyPath = JumpListSettingsKeyPath(CurrentUserSidText());
    void SetValue(DWORD type, const void* data, DWORD size) {
        win32::RegistryKey key;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_USERS, win32::Wide(keyPath), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    key.Receive(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(::RegSetValueExW(key.Get(), L"Start_JumpListItems", 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }
    void DeleteValue() {
        win32::RegistryKey key;
        if (::RegOpenKeyExW(HKEY_USERS, win32::Wide(keyPath), 0, KEY_ALL_ACCESS, key.Receive()) == ERROR_SUCCESS) {
            ::RegDeleteValueW(key.Get(), L"Start_JumpListItems");
        }
    }
    std::int32_t Stored(std::u16string_view name = u"Start_JumpListItems") {
        registry.OpenKey(keyPath, false, RegistryAccess::Read);
        return registry.ReadInteger(name);
    }
    std::u16string Field() { return win32::SpinEdit::Text(form.Control(idMaxJumplistItemsSpinEdit)); }
};

TEST_F(JumpListSizeTest, TheUsersSidTextNamesAKeyUnderHkeyUsers) {
    const std::u16string sid = CurrentUserSidText();
    EXPECT_TRUE(StartsWith(sid, u"S-1-5-")) << ToUtf8(sid);
    EXPECT_EQ(keyPath, sid + u"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");
}

TEST_F(JumpListSizeTest, StartUpShowsTheStoredValueOrWritesTen) {
    const DWORD hundred = 100;
    SetValue(REG_DWORD, &hundred, sizeof(hundred));
    auto next = MakeForm();
    next->Create();
    EXPECT_EQ(win32::SpinEdit::Text(next->Control(idMaxJumplistItemsSpinEdit)), u"100");

    DeleteValue();
    next = MakeForm();
    next->Create();
    EXPECT_EQ(win32::SpinEdit::Text(next->Control(idMaxJumplistItemsSpinEdit)), u"10");
    EXPECT_EQ(Stored(), 10);

    const wchar_t text[] = L"seven";
    SetValue(REG_SZ, text, sizeof(text));
    next = MakeForm();
    next->Create();
    EXPECT_EQ(win32::SpinEdit::Text(next->Control(idMaxJumplistItemsSpinEdit)), u"10");
    EXPECT_EQ(Stored(), 10);
}

TEST_F(JumpListSizeTest, SavingWritesTheNumberToBothValuesAndDisablesTheButtonUntilTheNextChange) {
    win32::SpinEdit::SetText(form.Control(idMaxJumplistItemsSpinEdit), u"42");
    Press(idSaveMaxJumplistItems);
    EXPECT_EQ(Stored(), 42);
    EXPECT_EQ(Stored(u"JumpListItems_Maximum"), 42);
    EXPECT_FALSE(::IsWindowEnabled(form.Control(idSaveMaxJumplistItems)));
    win32::SpinEdit::SetText(form.Control(idMaxJumplistItemsSpinEdit), u"43");
    EXPECT_TRUE(::IsWindowEnabled(form.Control(idSaveMaxJumplistItems)));
}

TEST_F(JumpListSizeTest, ATextThatIsNoNumberIsRefusedAndNothingWritten) {
    win32::SpinEdit::SetText(form.Control(idMaxJumplistItemsSpinEdit), u"42");
    Press(idSaveMaxJumplistItems);
    win32::SpinEdit::SetText(form.Control(idMaxJumplistItemsSpinEdit), u"");
    DialogWatcher watcher;
    Press(idSaveMaxJumplistItems);
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    EXPECT_EQ(watcher.Seen()[0].text, u"'' is not a valid integer value");
    EXPECT_EQ(Stored(), 42);
    EXPECT_TRUE(::IsWindowEnabled(form.Control(idSaveMaxJumplistItems)));
}

}  // namespace
}  // namespace tarnlink
