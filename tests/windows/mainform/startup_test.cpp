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

// The clean-up after a build deletes only stale files of the build's own name
// form, whatever else the user keeps in the folder.
TEST_F(StartupTest, TheCleanUpLeavesFilesOfOtherNamesAlone) {
    SaveSampleState();
    const auto before = win32::FileNamesIn(Icons(), u"*.ico");
    ASSERT_EQ(before.size(), 3u);
    const std::u16string others[] = {u"notes.icox", u"x.icon", u"stray.ico", u"0a1b2c3d.ICO", u"0a1b2c3d.ico.bak"};
    for (const auto& name : others) WriteAll(Icons() + name, {1, 2, 3});
    form.SaveIconStore();
    form.DeleteStaleIconFiles(true);
    for (const auto& name : others) EXPECT_TRUE(win32::FileExists(Icons() + name)) << ToUtf8(name);
    for (const auto& old : before) EXPECT_FALSE(win32::FileExists(Icons() + old)) << ToUtf8(old);
    EXPECT_EQ(win32::FileNamesIn(Icons(), u"*").size(), 3u + std::size(others) + 1u);  // and IconInfo.dat
}

// An "icons" that is a link to another place (a junction, a symbolic link) is
// not used: the clean-up would delete there.
TEST_F(StartupTest, AnIconsFolderThatIsALinkIsRefusedWithAMessage) {
    SaveSampleState();
    // Elsewhere: a folder with a file of the icon files' form.
    testing::ScratchFolder elsewhere;
    WriteAll(elsewhere.Path() + u"0a1b2c3d.ico", {1, 2, 3});
    win32::DeleteFiles(Icons(), u"*");
    ASSERT_TRUE(::RemoveDirectoryW(win32::Wide(folder.Path() + u"icons")));
    std::u16string target = elsewhere.Path();
    target.pop_back();
    if (!::CreateSymbolicLinkW(win32::Wide(folder.Path() + u"icons"), win32::Wide(target),
                               SYMBOLIC_LINK_FLAG_DIRECTORY)) {
        GTEST_SKIP() << "cannot make a directory link here (error " << ::GetLastError() << ")";
    }
    if (!win32::IsReparsePoint(folder.Path() + u"icons")) {
        ::RemoveDirectoryW(win32::Wide(folder.Path() + u"icons"));
        GTEST_SKIP() << "the system does not report the link as a reparse point";
    }
    const std::u16string refusal = u"The folder \"" + folder.Path() +
                                   u"icons\" is a link to another place (a junction or a symbolic link). Tarnlink "
                                   u"keeps its pictures only in a folder of its own and does not use it: put a plain "
                                   u"folder in its place.";
    DialogWatcher watcher;
    const auto next = Restart();
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    EXPECT_EQ(watcher.Seen()[0].text, refusal);
    EXPECT_TRUE(next->StartupLoadFailed());
    EXPECT_EQ(next->Icons().Count(), 1);
    // The build stops before it writes or deletes anything there.
    EXPECT_THROW(next->SaveIconStore(), EFOpenError);
    next->DeleteStaleIconFiles(true);
    EXPECT_EQ(win32::FileNamesIn(elsewhere.Path(), u"*"), std::vector<std::u16string>{u"0a1b2c3d.ico"});
    ::RemoveDirectoryW(win32::Wide(folder.Path() + u"icons"));
}

// A list another program holds open cannot be read nor copied aside: start-up
// says both, and no save replaces it until a copy could be kept.
TEST_F(StartupTest, AListThatCannotBeCopiedAsideIsNotSavedOverUntilItCanBe) {
    SaveSampleState();
    const std::u16string list = folder.Path() + u"settings.dat";
    const auto saved = ReadAll(list);
    auto holder = std::make_unique<win32::FileHandle>(
        ::CreateFileW(win32::Wide(list), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(*holder);
    DialogWatcher watcher;
    const auto next = Restart();
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    const std::u16string reason = win32::SystemErrorMessage(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(watcher.Seen()[0].text, u"Cannot open file \"" + list + u"\". " + reason +
                                          u"\r\n\r\nCannot copy file \"" + list + u"\" to \"" + list +
                                          u".damaged-1\". " + reason + u"\r\n\r\n" + kNotReplacedWithoutCopy);
    EXPECT_TRUE(next->StartupLoadFailed());
    holder.reset();
    // Held again: the save is refused and the file stays as it was.
    holder = std::make_unique<win32::FileHandle>(
        ::CreateFileW(win32::Wide(list), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_THROW(next->SaveEntryListFile(), EFCreateError);
    EXPECT_THROW(next->SaveIconStore(), EFCreateError);
    holder.reset();
    EXPECT_EQ(ReadAll(list), saved);
    EXPECT_FALSE(win32::FileExists(list + u".damaged-1"));
    // Released: the save copies it aside first.
    next->SaveEntryListFile();
    EXPECT_EQ(ReadAll(list + u".damaged-1"), saved);
    EXPECT_NE(ReadAll(list), std::vector<std::uint8_t>{});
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
