// The update button: tracking value, icon store, entry list, default-start
// record and the commit, through the real window under Wine (whose destination
// list refuses BeginList, so the build ends with the two failure messages).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "../../native/picture/ImageOfSize.h"
#include "../../native/tree/TreeText.h"
#include "../jumplist/FakeDestinationList.h"
#include "FormFixture.h"
#include "core/iconstore/IconFile.h"
#include "core/iconstore/IconStore.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/entrylist/EntryListFile.h"
#include "support/FakeDebugViewer.h"
#include "jumplist/vzObjectArray.h"
#include "win32/Pictures.h"
#include "win32/Registry.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::DialogWatcher;
using testing::FormFixture;
using testing::ReadAll;

constexpr char16_t kCommitMessage[] =
    u"Couldnt create the Jumplist.\rThis issue should be fixed by now.\n\rPlease post details about your system in my blog";
constexpr char16_t kNotepadLink[] = u"\"/openC:\\windows\\notepad.exe/par\"";
constexpr char16_t kRegeditLink[] = u"\"/openC:\\windows\\regedit.exe/par-f 'a b.txt'\"";
// Wine's destination list refuses BeginList; the build reports it, then fails.
const std::vector<std::u16string> kWinesRefusal{u"EOleException error raised, with message : Not implemented.",
                                                kCommitMessage};

struct BuildTest : FormFixture {
    std::u16string Record() { return folder.Path() + u"defaultstart.dat"; }
    // Presses the update button; answers the texts of the message boxes it
    // showed. The press returns once the build's last box is closed, and the
    // watcher records each box before it closes it: nothing is still to come.
    std::vector<std::u16string> Build() {
        DialogWatcher watcher;
        Press(idJumplistErzeugen);
        std::vector<std::u16string> texts;
        for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
        return texts;
    }
    void AddSample() {
        files = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe"};
        Press(idaddEntry);
        Press(idaddEntry);
        Entry(0, 1)->Data().Params = u"-f \"a b.txt\"";
    }
    // The next builds commit to a recording destination list that accepts them.
    win32::ComPtr<testing::FakeDestinationList> UseRecordingList() {
        auto recording = testing::FakeDestinationList::Make();
        form.SetJumpListFactory([recording] {
            return std::make_unique<win32::TvzJumpLists>(
                win32::ComPtr<ICustomDestinationList>::Share(recording.Get()));
        });
        return recording;
    }
    // Builds on Wine's own destination list, which refuses the commit.
    void UseWinesList() {
        form.SetJumpListFactory([] { return std::make_unique<win32::TvzJumpLists>(); });
    }
    std::vector<std::u16string> IconFiles() {
        auto names = win32::FileNamesIn(folder.Path() + u"icons\\", u"*.ico");
        std::sort(names.begin(), names.end());
        return names;
    }
    // The icon files the current IconInfo.dat names.
    std::vector<std::u16string> IndexedIconFiles() {
        std::vector<std::u16string> names;
        for (const auto& name : DecodeIconIndex(ReadAll(folder.Path() + u"icons\\IconInfo.dat"))) {
            names.push_back(name.value_or(u"?") + u".ico");
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::int32_t TrackDocs() {
        win32::Registry registry(HKEY_CURRENT_USER);
        registry.OpenKey(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", false, RegistryAccess::Read);
        return registry.ReadInteger(u"Start_TrackDocs");
    }
};

TEST_F(BuildTest, WritesEveryFileAndReportsWinesRefusalThenTheCommitMessage) {
    AddSample();
    tree().ToggleCheckState(*Entry(0, 1));
    {
        win32::Registry registry(HKEY_CURRENT_USER);
        registry.OpenKey(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", true, RegistryAccess::Write);
        registry.WriteInteger(u"Start_TrackDocs", 0);
    }
    testing::FakeDebugViewer viewer;
    const auto texts = Build();
    EXPECT_EQ(texts, kWinesRefusal);
    EXPECT_EQ(TrackDocs(), 1);
    EXPECT_EQ(ReadAll(folder.Path() + u"settings.dat"), SaveEntryList(tree()));
    EXPECT_EQ(ReadAll(folder.Path() + u"icons\\IconInfo.dat").size(), 4u + 2 * 16);
    EXPECT_EQ(win32::FileNamesIn(folder.Path() + u"icons\\", u"*.ico").size(), 2u);
    // The ticked entry is the record, with its quotes escaped; it gets no link and no line.
    EXPECT_EQ(ReadAll(Record()), EncodeDefaultStartRecord(u"C:\\windows\\regedit.exe", u"-f 'a b.txt'"));
    EXPECT_EQ(viewer.Lines(), std::vector<std::u16string>{u"\"/openC:\\windows\\notepad.exe/par\""});
    ASSERT_NE(form.LastBuild(), nullptr);
    const auto& categories = form.LastBuild()->Description().Categories;
    ASSERT_EQ(categories.Count(), 2);
    EXPECT_EQ(categories[1].Title, u"Tarnlink");
    EXPECT_EQ(categories[1].Items[0].ShellLink.DisplayName, u"Configuration");
}

TEST_F(BuildTest, ACommitTheShellAcceptsShowsNoMessageAndHandsOverEveryLink) {
    AddSample();
    Press(idAddGroup);  // an empty group: no category
    ::SendMessageW(form.Control(idCreateTaskList), BM_SETCHECK, BST_UNCHECKED, 0);
    const auto recording = testing::FakeDestinationList::Make();
    form.SetJumpListFactory([&] {
        return std::make_unique<win32::TvzJumpLists>(win32::ComPtr<ICustomDestinationList>::Share(recording.Get()));
    });
    const auto texts = Build();
    EXPECT_EQ(texts, std::vector<std::u16string>{});
    const auto names = DecodeIconIndex(ReadAll(folder.Path() + u"icons\\IconInfo.dat"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(recording->calls,
              (std::vector<std::u16string>{
                  u"BeginList",
                  u"AppendCategory(Group 1: link \"/openC:\\windows\\notepad.exe/par\", "
                  u"link \"/openC:\\windows\\regedit.exe/par-f 'a b.txt'\")",
                  u"AppendKnownCategory(1)", u"AppendKnownCategory(2)", u"CommitList"}));
    EXPECT_FALSE(win32::FileExists(Record()));
}

TEST_F(BuildTest, TheTickedTaskListBoxMakesEveryEntryATaskAndTheConfigurationLinkTheLastTask) {
    AddSample();
    ::SetWindowTextW(form.Control(idnewEntry), L"Tools");
    Press(idAddGroup);
    ClickRow(*tree().GetLast());  // the next entry goes into the new group
    files = {u"C:\\windows\\system32\\winver.exe"};
    Press(idaddEntry);
    tree().ToggleCheckState(*Entry(0, 1));  // regedit: the default start
    ASSERT_EQ(testing::Render(tree()), "Group 1[notepad,regedit+] Tools[winver*]");
    // Ticked as a user ticks it: a click on the box.
    const HWND box = form.Control(idCreateTaskList);
    if (::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) ::SendMessageW(box, BM_CLICK, 0, 0);
    ::SendMessageW(box, BM_CLICK, 0, 0);
    ASSERT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    const auto recording = UseRecordingList();

    EXPECT_EQ(Build(), std::vector<std::u16string>{});
    // Tasks in tree order, the configuration link last; no group gives a category.
    EXPECT_EQ(recording->calls,
              (std::vector<std::u16string>{u"BeginList",
                                           u"AddUserTasks(link " + std::u16string(kNotepadLink) +
                                               u", link \"/openC:\\windows\\system32\\winver.exe/par\", link /normal)",
                                           u"AppendKnownCategory(1)", u"AppendKnownCategory(2)", u"CommitList"}));
    ASSERT_NE(form.LastBuild(), nullptr);
    const auto& tasks = form.LastBuild()->Description().Tasks;
    ASSERT_EQ(tasks.Count(), 3);
    EXPECT_EQ(tasks[2].ShellLink.DisplayName, u"Tarnlink Configuration");
    EXPECT_EQ(tasks[2].ShellLink.IconFilename, win32::ExecutablePath());
    EXPECT_EQ(ReadAll(Record()), EncodeDefaultStartRecord(u"C:\\windows\\regedit.exe", u"-f 'a b.txt'"));
}

TEST_F(BuildTest, EachLinksIconFileHoldsItsPictureAtEverySizeTheShellAsksFor) {
    AddSample();
    files = {u"C:\\windows\\system32\\winver.exe"};
    ClickRow(*Entry(0, 0));
    Press(idChangeIcon);  // a changed picture keeps its sizes in its file too
    Press(idChangeNode);
    const auto recording = testing::FakeDestinationList::Make();
    form.SetJumpListFactory([&] {
        return std::make_unique<win32::TvzJumpLists>(win32::ComPtr<ICustomDestinationList>::Share(recording.Get()));
    });
    EXPECT_EQ(Build(), std::vector<std::u16string>{});
    const auto& links = form.LastBuild()->Description().Categories[0].Items;
    ASSERT_EQ(links.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const std::u16string& file = links[i].ShellLink.IconFilename;
        const PictureSet& picture = form.Icons().Picture(Entry(0, i)->Data().IconIndex);
        ASSERT_EQ(picture.Images().size(), 4u);
        EXPECT_EQ(DecodeIcon(ReadAll(file)), picture) << ToUtf8(file);
        for (const int size : kPictureSizes) {
            const win32::IconHandle icon(
                static_cast<HICON>(::LoadImageW(nullptr, win32::Wide(file), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
            ASSERT_TRUE(icon) << size;
            EXPECT_EQ(win32::IconSize(icon.Get()).cx, size);
            // Drawn by the system, each size is the picture's own image of that size.
            const AlphaBitmap drawn = win32::IconPicture(icon.Get(), size, size);
            const AlphaBitmap& own = testing::ImageOfSize(picture, size);
            int worst = 0;
            for (std::size_t p = 0; p < own.Pixels().size(); ++p) {
                for (int shift = 0; shift < 32; shift += 8) {
                    worst = std::max(worst, std::abs(static_cast<int>((drawn.Pixels()[p] >> shift) & 0xFF) -
                                                     static_cast<int>((own.Pixels()[p] >> shift) & 0xFF)));
                }
            }
            EXPECT_LE(worst, 1) << size;
        }
    }
    EXPECT_EQ(form.Icons().Picture(Entry(0, 0)->Data().IconIndex),
              win32::EntryPictures(u"C:\\windows\\system32\\winver.exe"));
}

TEST_F(BuildTest, WithoutATickTheOldRecordGoesEvenReadOnlyAndHidden) {
    AddSample();
    win32::WriteWholeFile(Record(), EncodeDefaultStartRecord(u"C:\\old.exe", u""));
    ::SetFileAttributesW(win32::Wide(Record()), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Build(), kWinesRefusal);
    EXPECT_FALSE(win32::FileExists(Record()));
}

TEST_F(BuildTest, ARecordThatCannotBeDeletedIsReportedAndNotLeftSilently) {
    AddSample();
    win32::WriteWholeFile(Record(), EncodeDefaultStartRecord(u"C:\\old.exe", u""));
    // Held open without sharing: neither deleting nor clearing its attributes helps.
    const win32::FileHandle held(::CreateFileW(win32::Wide(Record()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    const auto texts = Build();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(StartsWith(texts[0], u"Cannot delete file \"" + Record() + u"\".")) << ToUtf8(texts[0]);
}

// Real shell links with these arguments, as the shell reports removed links.
win32::ComPtr<IObjectArray> RemovedLinks(std::initializer_list<std::u16string> arguments) {
    std::vector<win32::ComPtr<IUnknown>> elements;
    for (const std::u16string& argument : arguments) {
        elements.push_back(win32::CreateShellLink(TvzShellLink{u"removed", argument, u"", 0}).Query<IUnknown>());
    }
    return win32::TObjectArray::FromElements(std::move(elements));
}


TEST_F(BuildTest, EntriesWhoseLinksTheUserRemovedAreDeletedAndSavedAndTheConfigurationLinkComesBack) {
    AddSample();
    files = {u"C:\\windows\\system32\\winver.exe"};
    Press(idaddEntry);
    tree().ToggleCheckState(*Entry(0, 2));  // winver: the default start, with the configuration link
    ::SendMessageW(form.Control(idCreateTaskList), BM_SETCHECK, BST_UNCHECKED, 0);
    const int pictures = form.Icons().Count();
    auto recording = UseRecordingList();
    recording->removed = RemovedLinks({kNotepadLink, u"/normal"});

    EXPECT_EQ(Build(), std::vector<std::u16string>{
                            u"These entries were removed from the jump list, so Tarnlink removes them too: notepad"});
    // The removed links are not offered again, so this very list shows without them.
    EXPECT_EQ(recording->calls,
              (std::vector<std::u16string>{u"BeginList", u"AppendCategory(Group 1: link " + std::u16string(kRegeditLink) + u")",
                                           u"AppendKnownCategory(1)", u"AppendKnownCategory(2)", u"CommitList"}));
    EXPECT_EQ(testing::Render(tree()), "Group 1[regedit,winver*+]");
    EXPECT_EQ(ReadAll(folder.Path() + u"settings.dat"), SaveEntryList(tree()));
    // The picture stays, as every picture does.
    EXPECT_EQ(form.Icons().Count(), pictures);
    EXPECT_EQ(DecodeIconIndex(ReadAll(folder.Path() + u"icons\\IconInfo.dat")).size(),
              static_cast<std::size_t>(pictures - 1));

    // The shell has forgotten them: the next build shows the configuration link again.
    recording = UseRecordingList();
    EXPECT_EQ(Build(), std::vector<std::u16string>{});
    EXPECT_EQ(recording->calls,
              (std::vector<std::u16string>{u"BeginList", u"AppendCategory(Group 1: link " + std::u16string(kRegeditLink) + u")",
                                           u"AppendCategory(Tarnlink: link /normal)", u"AppendKnownCategory(1)",
                                           u"AppendKnownCategory(2)", u"CommitList"}));
}

TEST_F(BuildTest, CategoriesRefusedByAPrivacySettingAreShownAsTasksWithOneMessage) {
    AddSample();
    tree().ToggleCheckState(*Entry(0, 1));
    ::SendMessageW(form.Control(idCreateTaskList), BM_SETCHECK, BST_UNCHECKED, 0);
    auto recording = UseRecordingList();
    recording->FailAt(u"AppendCategory", 1, E_ACCESSDENIED);
    EXPECT_EQ(Build(), std::vector<std::u16string>{u"Your privacy settings do not allow categories in jump lists, "
                                                    u"so the entries are shown as tasks."});
    EXPECT_EQ(recording->calls,
              (std::vector<std::u16string>{u"BeginList",
                                           u"AppendCategory(Group 1: link " + std::u16string(kNotepadLink) + u")",
                                           u"AddUserTasks(link " + std::u16string(kNotepadLink) + u", link /normal)",
                                           u"AppendKnownCategory(1)", u"AppendKnownCategory(2)", u"CommitList"}));
    EXPECT_EQ(testing::Render(tree()), "Group 1[notepad,regedit*+]");
}

TEST_F(BuildTest, OldIconFilesGoOnlyAfterACommitThatSucceeded) {
    AddSample();
    UseWinesList();
    const std::vector<std::u16string>& refusal = kWinesRefusal;
    EXPECT_EQ(Build(), refusal);
    const auto first = IconFiles();
    EXPECT_EQ(first, IndexedIconFiles());
    ASSERT_EQ(first.size(), 2u);

    // Failed: the list still shown may point at the first set, so both stay.
    EXPECT_EQ(Build(), refusal);
    const auto second = IndexedIconFiles();
    auto both = first;
    both.insert(both.end(), second.begin(), second.end());
    std::sort(both.begin(), both.end());
    EXPECT_EQ(IconFiles(), both);

    // Failed again: the files of the last two indexes stay, older ones go.
    EXPECT_EQ(Build(), refusal);
    auto lastTwo = second;
    for (const auto& name : IndexedIconFiles()) lastTwo.push_back(name);
    std::sort(lastTwo.begin(), lastTwo.end());
    EXPECT_EQ(IconFiles(), lastTwo);

    // A commit that succeeded: only the files the new index names are left.
    UseRecordingList();
    EXPECT_EQ(Build(), std::vector<std::u16string>{});
    EXPECT_EQ(IconFiles(), IndexedIconFiles());
    EXPECT_EQ(IconFiles().size(), 2u);
}

}  // namespace
}  // namespace tarnlink
