// Where the window keeps its files: beside the executable while that folder
// can be written, else in the local application data folder, which starts
// from a copy of the executable's folder's files. The unwritable folder is
// real: chattr +i on the folder Wine maps it to.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "../../native/tree/TreeText.h"
#include "../jumplist/FakeDestinationList.h"
#include "FormFixture.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/entrylist/EntryListFile.h"
#include "mainform/Storage.h"
#include "support/ImmutableFolder.h"
#include "win32/StorageQueries.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::DialogWatcher;
using testing::ReadAll;
using testing::ScratchFolder;

// The files of a folder and its "icons", by relative name, with their bytes.
using Snapshot = std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>>;
Snapshot Files(const std::u16string& folder) {
    Snapshot files;
    for (const std::u16string& sub : {std::u16string(), std::u16string(u"icons\\")}) {
        for (const std::u16string& name : win32::FileNamesIn(folder + sub, u"*")) {
            files.emplace_back(sub + name, ReadAll(folder + sub + name));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct StorageTest : ::testing::Test {
    testing::SharedStateGuard sharedState;
    win32::ComApartment apartment{win32::ComApartment::Kind::Ole};
    ScratchFolder executable;  // stands for the executable's folder
    ScratchFolder localAppData;
    std::u16string local = localAppData.Path() + u"Tarnlink\\";
    std::optional<std::u16string> knownFolder = WithoutBackslash(localAppData.Path());
    win32::SystemStorageQueries queries{[this] { return knownFolder; }};
    std::vector<std::u16string> reports;

    static std::u16string WithoutBackslash(std::u16string path) {
        path.pop_back();
        return path;
    }
    std::u16string Prepare() {
        return PrepareStorageFolder(executable.Path(), queries,
                                    [this](const Error& error) { reports.push_back(error.Message()); });
    }
    // A window on `folder` whose builds commit to a recording list.
    std::unique_ptr<TForm1> Window(const std::u16string& folder) {
        auto form = std::make_unique<TForm1>(FormDialogs{[](HWND) { return std::optional<std::u16string>(); },
                                                         [](HWND, const std::u16string&) {
                                                             return std::optional<std::u16string>();
                                                         }},
                                             folder);
        form->Create();
        form->SetJumpListFactory([] {
            return std::make_unique<win32::TvzJumpLists>(
                win32::ComPtr<ICustomDestinationList>::Share(testing::FakeDestinationList::Make().Get()));
        });
        return form;
    }
    // What a user's builds leave beside the executable: a list with pictures
    // and a default-start record.
    void SaveStateBeside() {
        auto form = Window(executable.Path());
        form->Entries().eintragHinzufuegen(u"notepad", u"C:\\windows\\notepad.exe", u"", u"");
        form->Entries().eintragHinzufuegen(u"regedit", u"C:\\windows\\regedit.exe", u"-x", u"");
        form->Entries().VST.ToggleCheckState(*form->Entries().VST.GetFirst()->LastChild());
        DialogWatcher watcher;
        form->JumplistErzeugenClick();
        ASSERT_EQ(watcher.Seen().size(), 0u);
        ASSERT_TRUE(win32::FileExists(executable.Path() + u"defaultstart.dat"));
    }
};

TEST_F(StorageTest, AWritableExecutableFolderIsUsedAsAlwaysAndTheLocalFolderIsNotTouched) {
    SaveStateBeside();
    const Snapshot before = Files(executable.Path());
    EXPECT_EQ(Prepare(), executable.Path());
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(win32::FolderExists(local));
    // The probe left nothing behind.
    EXPECT_EQ(Files(executable.Path()), before);
}

TEST_F(StorageTest, AnUnwritableFolderOnFirstUseGivesALocalCopyThatTheWindowStartsFromAndSavesTo) {
    SaveStateBeside();
    const Snapshot beside = Files(executable.Path());
    const auto list = ReadAll(executable.Path() + u"settings.dat");
    testing::ImmutableFolder readOnly(executable.Path());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(readOnly);

    EXPECT_EQ(Prepare(), local);
    EXPECT_TRUE(reports.empty()) << ToUtf8(reports.front());
    EXPECT_EQ(Files(local), beside);

    // The window starts from the copy, and its build saves there.
    auto form = Window(local);
    EXPECT_EQ(testing::Render(form->Entries().VST), "Group 1[notepad,regedit+]");
    EXPECT_EQ(form->Icons().Count(), 3);
    form->Entries().eintragHinzufuegen(u"winver", u"C:\\windows\\system32\\winver.exe", u"", u"");
    DialogWatcher watcher;
    form->JumplistErzeugenClick();
    EXPECT_EQ(watcher.Seen().size(), 0u);
    EXPECT_EQ(ReadAll(local + u"settings.dat"), SaveEntryList(form->Entries().VST));
    EXPECT_EQ(win32::FileNamesIn(local + u"icons\\", u"*.ico").size(), 3u);
    EXPECT_EQ(ReadAll(local + u"defaultstart.dat"), EncodeDefaultStartRecord(u"C:\\windows\\regedit.exe", u"-x"));
    // Nothing beside the executable changed.
    EXPECT_EQ(Files(executable.Path()), beside);
    EXPECT_NE(ReadAll(local + u"settings.dat"), list);

    // The next start keeps the local list: no second copy over it.
    EXPECT_EQ(Prepare(), local);
    EXPECT_EQ(testing::Render(Window(local)->Entries().VST), "Group 1[notepad,regedit+,winver]");
}

TEST_F(StorageTest, WithNothingToCopyTheLocalFolderIsMadeByTheFirstBuild) {
    testing::ImmutableFolder readOnly(executable.Path());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(readOnly);
    EXPECT_EQ(Prepare(), local);
    EXPECT_TRUE(reports.empty());
    auto form = Window(local);
    EXPECT_EQ(testing::Render(form->Entries().VST), "Group 1[]");
    EXPECT_FALSE(win32::FolderExists(local));
    form->Entries().eintragHinzufuegen(u"notepad", u"C:\\windows\\notepad.exe", u"", u"");
    form->JumplistErzeugenClick();
    EXPECT_EQ(ReadAll(local + u"settings.dat"), SaveEntryList(form->Entries().VST));
    EXPECT_EQ(win32::FileNamesIn(local + u"icons\\", u"*.ico").size(), 1u);
    EXPECT_EQ(win32::FileNamesIn(executable.Path(), u"*"), std::vector<std::u16string>{});
}

TEST_F(StorageTest, ALocalFolderThatCannotBeMadeIsReportedAndSoIsEachBuild) {
    SaveStateBeside();
    testing::ImmutableFolder readOnly(executable.Path());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(readOnly);
    testing::ImmutableFolder noLocal(localAppData.Path());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(noLocal);
    const std::u16string cannot = u"Cannot create folder \"" + WithoutBackslash(local) + u"\". " +
                                  win32::SystemErrorMessage(ERROR_ACCESS_DENIED);
    EXPECT_EQ(Prepare(), local);
    EXPECT_EQ(reports, std::vector<std::u16string>{cannot});

    auto form = Window(local);
    DialogWatcher watcher;
    form->JumplistErzeugenClick();
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    EXPECT_EQ(watcher.Seen()[0].text, cannot);
}

TEST_F(StorageTest, WithoutALocalFolderTheExecutablesFolderStaysAndTheUserIsTold) {
    testing::ImmutableFolder readOnly(executable.Path());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(readOnly);
    knownFolder.reset();
    EXPECT_EQ(Prepare(), executable.Path());
    EXPECT_EQ(reports, std::vector<std::u16string>{u"The folder \"" + executable.Path() +
                                                   u"\" cannot be written, and Windows names no local application "
                                                   u"data folder to keep Tarnlink's files in."});
}

}  // namespace
}  // namespace tarnlink
