// Dropped shortcuts that carry what their target alone would lose (a start-in
// folder of their own, "Run as administrator", a window state, an app
// identity, a target that is no file) stay shortcuts: a copy in the storage
// folder's "shortcuts", which the entry starts, kept while an entry names it.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../jumplist/FakeDestinationList.h"
#include "FormFixture.h"
#include "ShortcutFiles.h"
#include "core/entries/ShortcutCopies.h"
#include "core/entries/TreeHelpers.h"
#include "core/launch/CommandLine.h"
#include "support/FakeDebugViewer.h"
#include "win32/Handles.h"
#include "win32/Pictures.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::DialogWatcher;
using testing::FormFixture;
using testing::MakeLink;
using testing::ReadAll;

constexpr char16_t kNotepad[] = u"C:\\windows\\notepad.exe";
constexpr char16_t kRegedit[] = u"C:\\windows\\regedit.exe";
constexpr char16_t kWinver[] = u"C:\\windows\\system32\\winver.exe";
constexpr char16_t kShell32[] = u"C:\\windows\\system32\\shell32.dll";
constexpr char16_t kThisPc[] = u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
constexpr char16_t kCommitMessage[] =
    u"Couldnt create the Jumplist.\rThis issue should be fixed by now.\n\rPlease post details about your system in my blog";
constexpr char16_t kWinesRefusal[] = u"EOleException error raised, with message : Not implemented.";

HGLOBAL DropFilesBlock(const std::vector<std::u16string>& paths) {
    std::u16string names;
    for (const auto& path : paths) names += path + u'\0';
    names += u'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(char16_t);
    const HGLOBAL block = ::GlobalAlloc(GHND | GMEM_SHARE, bytes);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size() * sizeof(char16_t));
    ::GlobalUnlock(block);
    return block;
}

struct PidlTraits {
    using Handle = PIDLIST_ABSOLUTE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle pidl) { ::CoTaskMemFree(pidl); }
};
using Pidl = win32::UniqueHandle<PidlTraits>;

Pidl ThisPc() {
    Pidl pidl;
    SFGAOF attributes = 0;
    if (FAILED(::SHParseDisplayName(win32::Wide(kThisPc), nullptr, pidl.Receive(), 0, &attributes))) pidl.Reset();
    return pidl;
}

PictureSet PictureOf(HICON icon) {
    const SIZE size = win32::IconSize(icon);
    return PictureSet::FromIcon(win32::IconPicture(icon, size.cx, size.cy));
}

// The shell's own picture of an ID list, as Explorer shows it without overlays.
PictureSet ShellPicture(PCIDLIST_ABSOLUTE pidl) {
    SHFILEINFOW info{};
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_ICON | SHGFI_LARGEICON);
    const win32::IconHandle icon(info.hIcon);
    return PictureOf(icon.Get());
}

PictureSet PictureAt(const std::u16string& file, int index) {
    HICON large = nullptr;
    ::ExtractIconExW(win32::Wide(file), index, &large, nullptr, 1);
    const win32::IconHandle icon(large);
    return PictureOf(icon.Get());
}

bool HasInk(const PictureSet& picture) {
    const auto& pixels = picture.Small().Pixels();
    return std::any_of(pixels.begin(), pixels.end(), [](Pixel p) { return Alpha(p) != 0; });
}

struct KeptShortcutTest : FormFixture {
    std::u16string At(const std::u16string& name) const { return folder.Path() + name; }
    std::u16string Shortcuts() const { return folder.Path() + u"shortcuts\\"; }
    std::u16string StartIn() const { return folder.Path() + u"start in"; }
    std::vector<std::u16string> FilesInShortcuts() const {
        auto names = win32::FileNamesIn(Shortcuts(), u"*");
        std::sort(names.begin(), names.end());
        return names;
    }

    void SetUp() override {
        FormFixture::SetUp();
        ::CreateDirectoryW(win32::Wide(StartIn()), nullptr);
    }
    void SendDrop(const std::vector<std::u16string>& paths) {
        ::SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropFilesBlock(paths)), 0);
    }
    const TTreeData& Entry(int index) { return FormFixture::Entry(0, index)->Data(); }
    const PictureSet& PictureOfEntry(int index) { return form.Icons().Picture(Entry(index).IconIndex); }

    // The entry is a copy of `original` in the window's "shortcuts", with no parameters.
    void ExpectCopyEntry(int index, const std::u16string& name, const std::u16string& original) {
        const TTreeData& data = Entry(index);
        EXPECT_EQ(data.Name, name);
        EXPECT_TRUE(IsShortcutCopyPath(data.Path, Shortcuts())) << ToUtf8(data.Path);
        EXPECT_EQ(data.Params, u"");
        // Byte for byte: what a re-save might drop stays.
        EXPECT_EQ(ReadAll(data.Path), ReadAll(original)) << ToUtf8(name);
        ASSERT_FALSE(ReadAll(original).empty());
    }

    win32::ComPtr<testing::FakeDestinationList> UseRecordingList() {
        auto recording = testing::FakeDestinationList::Make();
        form.SetJumpListFactory([recording] {
            return std::make_unique<win32::TvzJumpLists>(
                win32::ComPtr<ICustomDestinationList>::Share(recording.Get()));
        });
        return recording;
    }
    void UseWinesList() {
        form.SetJumpListFactory([] { return std::make_unique<win32::TvzJumpLists>(); });
    }
    // Presses the update button; answers the texts of the message boxes it showed.
    std::vector<std::u16string> Build(std::size_t expectedBoxes) {
        DialogWatcher watcher;
        Press(idJumplistErzeugen);
        watcher.WaitForCount(expectedBoxes, 5s);
        std::this_thread::sleep_for(100ms);
        std::vector<std::u16string> texts;
        for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
        return texts;
    }
};

TEST_F(KeptShortcutTest, ShortcutsCarryingMoreThanTheirTargetBecomeCopiesAndPlainOnesTheirTarget) {
    const Pidl computer = ThisPc();
    ASSERT_TRUE(computer);
    MakeLink(At(u"Tool.lnk"), {.target = kNotepad, .arguments = u"-x \"a b\"", .workingFolder = StartIn()});
    // The target's own folder, spelled otherwise: no folder of its own.
    MakeLink(At(u"same.lnk"), {.target = kNotepad, .arguments = u"-y", .workingFolder = u"c:\\WINDOWS\\"});
    MakeLink(At(u"env.lnk"), {.target = kRegedit, .workingFolder = u"%SystemRoot%"});
    MakeLink(At(u"Flags.lnk"), {.target = kWinver, .workingFolder = StartIn()});
    testing::SetLinkHeader(At(u"Flags.lnk"), SLDF_RUNAS_USER, SW_SHOWMINNOACTIVE);
    MakeLink(At(u"This PC.lnk"), {.idList = computer.Get()});
    // An icon location names its icon by index.
    MakeLink(At(u"Icon.lnk"), {.target = kRegedit, .workingFolder = StartIn(), .iconFile = kShell32, .iconIndex = 3});
    ASSERT_NE(PictureAt(kShell32, 3), win32::EntryPictures(kShell32));

    testing::FakeDebugViewer viewer;
    SendDrop({At(u"Tool.lnk"), At(u"same.lnk"), At(u"env.lnk"), At(u"Flags.lnk"), At(u"This PC.lnk"), At(u"Icon.lnk")});
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 6u);

    // Named as dropped; the picture is the target's exactly, with no arrow.
    ExpectCopyEntry(0, u"Tool", At(u"Tool.lnk"));
    EXPECT_EQ(PictureOfEntry(0), win32::EntryPictures(kNotepad));
    EXPECT_EQ(Entry(1).Path, kNotepad);
    EXPECT_EQ(Entry(1).Params, u"-y");
    EXPECT_EQ(Entry(1).Name, u"notepad");
    EXPECT_EQ(Entry(2).Path, kRegedit);
    EXPECT_EQ(PictureOfEntry(2), win32::EntryPictures(kRegedit));
    ExpectCopyEntry(3, u"Flags", At(u"Flags.lnk"));
    // Read back from the copy: the header holds what the shell applies.
    const auto copied = ReadAll(Entry(3).Path);
    EXPECT_EQ(testing::HeaderField(copied, testing::kLinkFlagsOffset) & SLDF_RUNAS_USER, DWORD{SLDF_RUNAS_USER});
    EXPECT_EQ(testing::HeaderField(copied, testing::kShowCommandOffset), std::uint32_t{SW_SHOWMINNOACTIVE});
    // No file system path: the copy names "This PC", with the shell's picture of it.
    ExpectCopyEntry(4, u"This PC", At(u"This PC.lnk"));
    EXPECT_TRUE(HasInk(PictureOfEntry(4)));
    EXPECT_EQ(PictureOfEntry(4), ShellPicture(computer.Get()));
    {
        win32::ComPtr<IShellLinkW> link;
        ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                    link.ReceiveVoid()));
        ASSERT_HRESULT_SUCCEEDED(link.Query<IPersistFile>()->Load(win32::Wide(Entry(4).Path), STGM_READ));
        Pidl target;
        ASSERT_HRESULT_SUCCEEDED(link->GetIDList(target.Receive()));
        EXPECT_TRUE(::ILIsEqual(target.Get(), computer.Get()));
    }
    ExpectCopyEntry(5, u"Icon", At(u"Icon.lnk"));
    EXPECT_EQ(PictureOfEntry(5), PictureAt(kShell32, 3));

    // Every copy under a name of its own, in the window's storage folder only.
    std::vector<std::u16string> copies;
    for (int i : {0, 3, 4, 5}) copies.push_back(std::u16string(NamePart(Entry(i).Path)));
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(FilesInShortcuts(), copies);
    EXPECT_EQ(std::unique(copies.begin(), copies.end()), copies.end());
    EXPECT_FALSE(win32::FolderExists(win32::ExecutableFolder() + u"shortcuts"));
    // The shortcut's four lines, then the copy it became.
    const auto lines = viewer.Lines();
    ASSERT_EQ(lines.size(), 6u * 4 + 4);
    EXPECT_EQ(lines[1], u"lnkArguments -x \"a b\"");
    EXPECT_EQ(lines[2], u"lnkDirectory " + StartIn());
    EXPECT_EQ(lines[4], u"lnkKept " + Entry(0).Path);
}

// "Run as administrator", a minimised window or an app identity alone keeps
// the shortcut where the system's shell link reports it; what a system cannot
// read counts as absent, and the shortcut becomes its target.
TEST_F(KeptShortcutTest, EachPropertyAloneKeepsTheShortcutWhereTheSystemReadsIt) {
    MakeLink(At(u"Admin.lnk"), {.target = kNotepad});
    testing::SetLinkHeader(At(u"Admin.lnk"), SLDF_RUNAS_USER, SW_SHOWNORMAL);
    MakeLink(At(u"Minimised.lnk"), {.target = kNotepad});
    testing::SetLinkHeader(At(u"Minimised.lnk"), 0, SW_SHOWMINNOACTIVE);
    MakeLink(At(u"Web app.lnk"), {.target = kNotepad, .appUserModelId = u"Tarnlink.Test.WebApp"});
    const bool readsRunAs = (testing::ReadBack(At(u"Admin.lnk")).flags & SLDF_RUNAS_USER) != 0;
    const bool readsShow = testing::ReadBack(At(u"Minimised.lnk")).showCommand == SW_SHOWMINNOACTIVE;
    const bool readsIdentity = testing::ReadBack(At(u"Web app.lnk")).appUserModelId == u"Tarnlink.Test.WebApp";
    ::testing::Test::RecordProperty("reads SLDF_RUNAS_USER", readsRunAs);
    ::testing::Test::RecordProperty("reads the show command", readsShow);
    ::testing::Test::RecordProperty("reads PKEY_AppUserModel_ID", readsIdentity);

    SendDrop({At(u"Admin.lnk"), At(u"Minimised.lnk"), At(u"Web app.lnk")});
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 3u);
    const struct {
        const char16_t* name;
        bool read;
    } cases[] = {{u"Admin", readsRunAs}, {u"Minimised", readsShow}, {u"Web app", readsIdentity}};
    for (int i = 0; i < 3; ++i) {
        if (cases[i].read) {
            ExpectCopyEntry(i, cases[i].name, At(std::u16string(cases[i].name) + u".lnk"));
        } else {
            EXPECT_EQ(Entry(i).Path, kNotepad) << ToUtf8(cases[i].name);
            EXPECT_EQ(Entry(i).Name, u"notepad");
        }
    }
}

// The recorder (built beside the tests) writes its command line and current
// folder: the kept copy, started as a picked jump-list link starts it, starts
// the target in the shortcut's own start-in folder.
TEST_F(KeptShortcutTest, TheCopysLinkStartsTheTargetInTheShortcutsStartInFolder) {
    const std::u16string recorder = win32::ExecutableFolder() + u"recorder.exe";
    const std::u16string tarnlink = win32::ExecutableFolder() + u"tarnlink.exe";
    ASSERT_TRUE(win32::FileExists(recorder));
    ASSERT_TRUE(win32::FileExists(tarnlink));
    MakeLink(At(u"Recorder.lnk"), {.target = recorder, .arguments = u"-a \"b c\"", .workingFolder = StartIn()});
    SendDrop({At(u"Recorder.lnk")});
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 1u);
    const std::u16string copy = Entry(0).Path;
    ASSERT_TRUE(IsShortcutCopyPath(copy, Shortcuts())) << ToUtf8(copy);

    const auto recording = UseRecordingList();
    EXPECT_EQ(Build(0), std::vector<std::u16string>{});
    const std::u16string link = EntryLinkArguments(copy, u"");
    EXPECT_EQ(recording->calls[1], u"AppendCategory(Group 1: link " + link + u")");

    const std::u16string out = At(u"recording.bin");
    ::SetEnvironmentVariableW(L"TARNLINK_RECORDER_OUT", win32::Wide(out));
    std::wstring commandLine = L"\"" + std::wstring(win32::Wide(tarnlink)) + L"\" " + win32::Wide(link);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    const BOOL created = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                          nullptr, nullptr, &startup, &started);
    ::SetEnvironmentVariableW(L"TARNLINK_RECORDER_OUT", nullptr);
    ASSERT_TRUE(created) << ::GetLastError();
    const win32::KernelHandle process(started.hProcess);
    const win32::KernelHandle thread(started.hThread);
    DialogWatcher watcher(started.dwProcessId);
    ::ResumeThread(thread.Get());
    ASSERT_EQ(::WaitForSingleObject(process.Get(), 20000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(watcher.Seen().empty()) << ToUtf8(watcher.Seen().front().text);

    std::vector<std::uint8_t> bytes;
    for (int waited = 0; waited < 200 && bytes.empty(); ++waited) {
        bytes = ReadAll(out);
        if (bytes.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(bytes.empty()) << "the recorder did not start";
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    const std::size_t split = text.find(u'\0');
    ASSERT_NE(split, std::u16string::npos);
    EXPECT_EQ(text.substr(split + 1), StartIn());
    EXPECT_TRUE(EndsWith(text.substr(0, split), u" -a \"b c\"")) << ToUtf8(text.substr(0, split));
}

TEST_F(KeptShortcutTest, ACopyGoesAfterItsEntryIsDeletedAndACommitSucceedsAndStaysAfterAFailedOne) {
    MakeLink(At(u"A.lnk"), {.target = kNotepad, .workingFolder = StartIn()});
    MakeLink(At(u"B.lnk"), {.target = kRegedit, .workingFolder = StartIn()});
    SendDrop({At(u"A.lnk"), At(u"B.lnk")});
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 2u);
    const std::u16string a(NamePart(Entry(0).Path));
    const std::u16string b(NamePart(Entry(1).Path));
    // Not Tarnlink's: another name, another letter case, another extension.
    const std::vector<std::u16string> others = {u"notes.lnk", u"ABCDEF12.lnk", u"0a1b2c3d.lnk.bak"};
    for (const auto& name : others) win32::WriteWholeFile(Shortcuts() + name, std::vector<std::uint8_t>{1, 2, 3});
    const auto expect = [&](std::vector<std::u16string> names) {
        names.insert(names.end(), others.begin(), others.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(FilesInShortcuts(), names);
    };

    UseRecordingList();
    EXPECT_EQ(Build(0), std::vector<std::u16string>{});
    expect({a, b});

    ClickRow(*FormFixture::Entry(0, 0));
    Press(iddeleteSelected);
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 1u);
    // Failed: the jump list still shown may start the deleted entry's copy.
    UseWinesList();
    EXPECT_EQ(Build(2), (std::vector<std::u16string>{kWinesRefusal, kCommitMessage}));
    expect({a, b});

    UseRecordingList();
    EXPECT_EQ(Build(0), std::vector<std::u16string>{});
    expect({b});
}

TEST_F(KeptShortcutTest, AtTheLimitARefusedShortcutLeavesNoCopy) {
    for (int i = 0; i < 59; ++i) form.Entries().eintragHinzufuegen(u"e", kNotepad, u"", u"");
    MakeLink(At(u"A.lnk"), {.target = kNotepad, .workingFolder = StartIn()});
    MakeLink(At(u"B.lnk"), {.target = kRegedit, .workingFolder = StartIn()});
    DialogWatcher watcher;
    SendDrop({At(u"A.lnk"), At(u"B.lnk")});
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].text, u"The Jumplist can only contain 60 entries");
    EXPECT_EQ(CountNodesAtLevel(tree(), 1), 60);
    const std::u16string kept = tree().GetFirst()->LastChild()->Data().Path;
    EXPECT_EQ(FilesInShortcuts(), std::vector<std::u16string>{std::u16string(NamePart(kept))});
}

// The folder moved (copied elsewhere, the old one deleted): the list still
// names the copies in the old place, and the start finds them here.
TEST_F(KeptShortcutTest, AListMovedWithItsFolderNamesTheCopiesInTheNewPlace) {
    const std::u16string old = u"C:\\tarnlink-gone\\shortcuts\\";
    form.Entries().eintragHinzufuegen(u"moved", old + u"0a1b2c3d.lnk", u"", kNotepad);
    form.Entries().eintragHinzufuegen(u"lost", old + u"33333333.lnk", u"", kNotepad);
    form.SaveEntryListFile();
    ::CreateDirectoryW(win32::Wide(Shortcuts()), nullptr);
    win32::WriteWholeFile(Shortcuts() + u"0a1b2c3d.lnk", std::vector<std::uint8_t>{1, 2, 3});

    const auto next = MakeForm();
    next->Create();
    const Node* group = next->Entries().VST.GetFirst();
    ASSERT_EQ(group->ChildCount(), 2u);
    EXPECT_EQ(group->FirstChild()->Data().Path, Shortcuts() + u"0a1b2c3d.lnk");
    // None of that name here: left as it was, for the user to see.
    EXPECT_EQ(group->LastChild()->Data().Path, old + u"33333333.lnk");
}

// Add mode takes the path as given: a shortcut is not read, and nothing is copied.
TEST_F(KeptShortcutTest, AddModeAddsTheShortcutItselfAndCopiesNothing) {
    MakeLink(At(u"Tool.lnk"), {.target = kNotepad, .workingFolder = StartIn()});
    UseRecordingList();
    DialogWatcher watcher;
    const std::vector<std::u16string> paths = {At(u"Tool.lnk")};
    form.AddAfterDragStart(paths);
    EXPECT_TRUE(watcher.Seen().empty());
    ASSERT_EQ(tree().GetFirst()->ChildCount(), 1u);
    EXPECT_EQ(Entry(0).Path, At(u"Tool.lnk"));
    EXPECT_EQ(Entry(0).Name, u"Tool");
    EXPECT_FALSE(win32::FolderExists(Shortcuts()));
}

// A "shortcuts" that is a link to another place is not used: the clean-up would delete there.
TEST_F(KeptShortcutTest, AShortcutsFolderThatIsALinkIsRefusedAndNothingIsDeletedThere) {
    testing::ScratchFolder elsewhere;
    win32::WriteWholeFile(elsewhere.Path() + u"0a1b2c3d.lnk", std::vector<std::uint8_t>{1, 2, 3});
    std::u16string target = elsewhere.Path();
    target.pop_back();
    std::u16string link = Shortcuts();
    link.pop_back();
    if (!::CreateSymbolicLinkW(win32::Wide(link), win32::Wide(target), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
        GTEST_SKIP() << "cannot make a directory link here (error " << ::GetLastError() << ")";
    }
    if (!win32::IsReparsePoint(link)) {
        ::RemoveDirectoryW(win32::Wide(link));
        GTEST_SKIP() << "the system does not report the link as a reparse point";
    }
    MakeLink(At(u"A.lnk"), {.target = kNotepad, .workingFolder = StartIn()});
    DialogWatcher watcher;
    SendDrop({At(u"A.lnk")});
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    EXPECT_EQ(watcher.Seen()[0].text,
              u"The folder \"" + link +
                  u"\" is a link to another place (a junction or a symbolic link). Tarnlink keeps its shortcuts "
                  u"only in a folder of its own and does not use it: put a plain folder in its place.");
    EXPECT_EQ(tree().GetFirst()->ChildCount(), 0u);
    UseRecordingList();
    EXPECT_EQ(Build(0), std::vector<std::u16string>{});
    EXPECT_EQ(win32::FileNamesIn(elsewhere.Path(), u"*"), std::vector<std::u16string>{u"0a1b2c3d.lnk"});
    ::RemoveDirectoryW(win32::Wide(link));
}

// A list that could not be read at start-up may have named copies: they stay
// until a start that reads the list saved since.
TEST_F(KeptShortcutTest, NoCopyIsDeletedInAWindowThatCouldNotReadTheList) {
    ::CreateDirectoryW(win32::Wide(Shortcuts()), nullptr);
    const std::u16string copy = u"0a1b2c3d.lnk";
    win32::WriteWholeFile(Shortcuts() + copy, std::vector<std::uint8_t>{1, 2, 3});
    win32::WriteWholeFile(At(u"settings.dat"), std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 's', 't'});
    const auto buildIn = [&](TForm1& window) {
        auto recording = testing::FakeDestinationList::Make();
        window.SetJumpListFactory([recording] {
            return std::make_unique<win32::TvzJumpLists>(
                win32::ComPtr<ICustomDestinationList>::Share(recording.Get()));
        });
        DialogWatcher watcher;
        window.JumplistErzeugenClick();
        return recording->calls.back();
    };
    {
        DialogWatcher watcher;
        auto damaged = MakeForm();
        damaged->Create();
        ASSERT_TRUE(damaged->StartupLoadFailed());
        EXPECT_EQ(buildIn(*damaged), u"CommitList");
        EXPECT_EQ(FilesInShortcuts(), std::vector<std::u16string>{copy});
    }
    auto next = MakeForm();
    next->Create();
    ASSERT_FALSE(next->StartupLoadFailed());
    EXPECT_EQ(buildIn(*next), u"CommitList");
    EXPECT_EQ(FilesInShortcuts(), std::vector<std::u16string>{});
}

}  // namespace
}  // namespace tarnlink
