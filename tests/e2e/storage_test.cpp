// Where tarnlink.exe keeps its files when its folder cannot be written (made
// so with chattr +i): the user's local application data folder, which the
// Wine prefix is told to find in a folder of the test's own.
#include <gtest/gtest.h>
#include <windows.h>

#include "../native/tree/TreeText.h"
#include "TarnlinkRun.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/entrylist/EntryListFile.h"
#include "mainform/FormDesign.h"
#include "support/DialogWatcher.h"
#include "support/ImmutableFolder.h"
#include "support/SharedState.h"
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;

using testing::kLocalAppDataValue;
using testing::kUserShellFoldersKey;
using testing::ReadRegistryValue;
using testing::RegistryValueState;
using testing::RestoreRegistryValue;

constexpr wchar_t kWinesDefault[] = L"%USERPROFILE%\\AppData\\Local";
// Beside the value while it is redirected: the value it had, with its type
// (REG_NONE: there was none). A run killed before it put the value back
// leaves this behind, and the next run restores from it before any test.
constexpr wchar_t kValueBeforeRedirect[] = L"Tarnlink e2e: Local AppData before";

RegistryValueState LocalAppData() {
    return ReadRegistryValue(HKEY_CURRENT_USER, kUserShellFoldersKey, kLocalAppDataValue);
}

void SetLocalAppData(const std::wstring& value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(value.c_str());
    const std::vector<BYTE> data(bytes, bytes + (value.size() + 1) * sizeof(wchar_t));
    RestoreRegistryValue(HKEY_CURRENT_USER, kUserShellFoldersKey, kLocalAppDataValue,
                         RegistryValueState{true, true, REG_EXPAND_SZ, data});
}

// Puts back a redirect a killed run left, from the value saved beside it.
void RestoreALeftRedirect() {
    const RegistryValueState saved = ReadRegistryValue(HKEY_CURRENT_USER, kUserShellFoldersKey, kValueBeforeRedirect);
    if (saved.present) {
        RegistryValueState before = saved;
        before.present = saved.type != REG_NONE;
        if (!before.present) before.data.clear();
        RestoreRegistryValue(HKEY_CURRENT_USER, kUserShellFoldersKey, kLocalAppDataValue, before);
        RestoreRegistryValue(HKEY_CURRENT_USER, kUserShellFoldersKey, kValueBeforeRedirect,
                             RegistryValueState{true, false, REG_NONE, {}});
        return;
    }
    // Left by a run from before the saved value existed: a test folder there.
    const RegistryValueState current = LocalAppData();
    const std::wstring text(reinterpret_cast<const wchar_t*>(current.data.data()),
                            current.data.size() / sizeof(wchar_t));
    if (current.present && text.find(L"tarnlink-e2e-") != std::wstring::npos) SetLocalAppData(kWinesDefault);
}

struct LeftRedirectRepair : ::testing::Environment {
    void SetUp() override { RestoreALeftRedirect(); }
};
[[maybe_unused]] ::testing::Environment* const kLeftRedirectRepair =
    ::testing::AddGlobalTestEnvironment(new LeftRedirectRepair);

// Points the prefix's FOLDERID_LocalAppData at `folder` for the object's
// lifetime (the known folder is read from this value, with the environment
// expanded, by every process that asks). The value it had is saved beside it
// first, so a run that is killed meanwhile does not lose it.
class LocalAppDataRedirect {
public:
    explicit LocalAppDataRedirect(const std::u16string& folder) {
        RestoreALeftRedirect();
        RegistryValueState saved = LocalAppData();
        if (!saved.keyPresent) return;
        if (!saved.present) saved.type = REG_NONE;
        RestoreRegistryValue(HKEY_CURRENT_USER, kUserShellFoldersKey, kValueBeforeRedirect,
                             RegistryValueState{true, true, saved.type, saved.data});
        if (!ReadRegistryValue(HKEY_CURRENT_USER, kUserShellFoldersKey, kValueBeforeRedirect).present) return;
        std::wstring path(folder.begin(), folder.end());
        if (!path.empty() && path.back() == L'\\') path.pop_back();
        SetLocalAppData(path);
        active_ = true;
    }
    ~LocalAppDataRedirect() {
        if (active_) RestoreALeftRedirect();
    }
    LocalAppDataRedirect(const LocalAppDataRedirect&) = delete;
    LocalAppDataRedirect& operator=(const LocalAppDataRedirect&) = delete;

    bool Active() const { return active_; }

private:
    bool active_ = false;
};

constexpr char16_t kOleRefusal[] = u"EOleException error raised, with message : Not implemented.";
constexpr char16_t kCommitFailed[] =
    u"Couldnt create the Jumplist.\rThis issue should be fixed by now.\n\rPlease post details about your system in my blog";

class StorageTest : public TarnlinkSandbox {
protected:
    void SetUp() override { ASSERT_TRUE(redirect_.Active()) << "cannot redirect the local application data folder"; }

    std::u16string Local() const { return localAppData_.Path() + u"Tarnlink\\"; }
    std::u16string Recorder() const { return SpacedFolder() + u"recorder.exe"; }
    std::u16string ListBeside() const { return SandboxPath() + u"settings.dat"; }

    std::vector<std::u16string> RunAndDismiss(const std::u16string& arguments) {
        const auto child = Start(arguments);
        testing::DialogWatcher watcher(child->Id());
        child->Resume();
        const auto exitCode = child->WaitForExitWatchingWindows(kHardTimeout);
        EXPECT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
        std::vector<std::u16string> texts;
        for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
        return texts;
    }
    static std::string SavedTree(const std::u16string& path) {
        Tree tree;
        const auto bytes = win32::TryReadWholeFile(path);
        if (!bytes) return "(no file)";
        LoadEntryList(tree, *bytes);
        return testing::Render(tree);
    }

    TempFolder localAppData_;

private:
    LocalAppDataRedirect redirect_{localAppData_.Path()};
};

TEST_F(StorageTest, AddModeInAnUnwritableFolderSavesToTheLocalFolderStartingFromTheFilesBesideIt) {
    Tree tree;
    testing::Build(tree, "G1[a] G2[b*]");
    WriteFileBytes(ListBeside(), SaveEntryList(tree));
    testing::ImmutableFolder readOnly(SandboxPath());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(readOnly);

    EXPECT_EQ(RunAndDismiss(u"\"" + Recorder() + u"\""), (std::vector<std::u16string>{kOleRefusal, kCommitFailed}));
    EXPECT_EQ(SavedTree(Local() + u"settings.dat"), "G1[a] G2[b*,recorder]");
    EXPECT_TRUE(PathExists(Local() + u"icons\\IconInfo.dat"));
    EXPECT_EQ(win32::FileNamesIn(Local() + u"icons\\", u"*.ico").size(), 1u);
    // Beside the executable nothing changed.
    EXPECT_EQ(SavedTree(ListBeside()), "G1[a] G2[b*]");
    EXPECT_FALSE(PathExists(SandboxPath() + u"icons"));
}

TEST_F(StorageTest, AWritableFolderKeepsItsRecordBesideTheExecutable) {
    // The local folder's record is not this installation's: nothing launches.
    ::CreateDirectoryW(win32::Wide(Local()), nullptr);
    WriteFileBytes(Local() + u"settings.dat", std::vector<std::uint8_t>{});
    WriteFileBytes(Local() + u"defaultstart.dat", EncodeDefaultStartRecord(Recorder(), u"-local"));
    const auto child = Start(u"");
    child->Resume();
    ExpectWindowThenCleanExit(*child);
    ExpectNothingLaunched(*child);
}

// A read-only installation: the window keeps its files in the local folder,
// and the bare start follows what the window last published there.
TEST_F(StorageTest, UntickingTheDefaultInAReadOnlyInstallationStopsTheBareStartFromLaunchingIt) {
    // As a build beside the executable left it, before the folder was made read-only.
    Tree tree;
    testing::Build(tree, "G1[a+*]");
    tree.SetExpanded(*tree.GetFirst(), true);
    testing::Find(tree, "a")->Data().Path = Recorder();
    recordingPath_ = localAppData_.Path() + u"recording.bin";
    WriteFileBytes(ListBeside(), SaveEntryList(tree));
    WriteFileBytes(DefaultStartPath(), EncodeDefaultStartRecord(Recorder(), u""));
    testing::ImmutableFolder readOnly(SandboxPath());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(readOnly);

    // Before the window's first use: the record beside the executable.
    ExpectQuietExit(*Start(u""));
    ExpectRecorderRan(SpacedFolder(), u"");
    ::DeleteFileW(win32::Wide(RecordingPath()));

    // The window: untick the entry (the second row; Space ticks and unticks)
    // and publish. Wine refuses the commit with its two messages.
    {
        const auto child = Start(u"/normal");
        testing::DialogWatcher watcher(child->Id());
        child->Resume();
        const HWND form = child->WaitForVisibleWindow(kFormClass, kFormTitle, kHardTimeout);
        ASSERT_NE(form, nullptr) << "no configuration window";
        const HWND tree = testing::FindChildOfClass(form, L"TarnlinkTreeGrid");
        ASSERT_NE(tree, nullptr);
        for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_SPACE}) ::SendMessageW(tree, WM_KEYDOWN, key, 0);
        ::SendMessageW(form, WM_COMMAND, MAKEWPARAM(idJumplistErzeugen, BN_CLICKED), 0);
        EXPECT_TRUE(watcher.WaitForCount(2, kHardTimeout));
        ::PostMessageW(form, WM_CLOSE, 0, 0);
        const auto exitCode = child->WaitForExitWatchingWindows(kHardTimeout);
        ASSERT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
        std::vector<std::u16string> texts;
        for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
        EXPECT_EQ(texts, (std::vector<std::u16string>{kOleRefusal, kCommitFailed}));
    }
    ASSERT_EQ(SavedTree(Local() + u"settings.dat"), "G1[a*]");
    EXPECT_FALSE(PathExists(Local() + u"defaultstart.dat"));
    // Beside the executable the old record is still there, and no longer counts.
    EXPECT_TRUE(PathExists(DefaultStartPath()));
    const auto child = Start(u"");
    child->Resume();
    ExpectWindowThenCleanExit(*child);
    ExpectNothingLaunched(*child);
}

TEST_F(StorageTest, ARecordBesideTheExecutableComesFirst) {
    ::CreateDirectoryW(win32::Wide(Local()), nullptr);
    WriteFileBytes(Local() + u"defaultstart.dat", EncodeDefaultStartRecord(Recorder(), u"-local"));
    WriteFileBytes(DefaultStartPath(), EncodeDefaultStartRecord(Recorder(), u"-beside"));
    const auto child = Start(u"");
    ExpectQuietExit(*child);
    ExpectRecorderRan(SpacedFolder(), u"-beside");
}

TEST_F(StorageTest, ReadOnlyCopiesThatShareTheLocalFolderShareItsWindow) {
    TempFolder otherFolder;
    CopyBuiltFile(u"tarnlink.exe", otherFolder.Path());
    testing::ImmutableFolder readOnly(SandboxPath());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(readOnly);
    testing::ImmutableFolder otherReadOnly(otherFolder.Path());
    TARNLINK_SKIP_UNLESS_IMMUTABLE(otherReadOnly);

    const auto first = Start(u"/normal");
    testing::DialogWatcher watcher(first->Id());
    first->Resume();
    const HWND form = first->WaitForVisibleWindow(kFormClass, kFormTitle, kHardTimeout);
    ASSERT_NE(form, nullptr);
    ChildProcess second(otherFolder.Path() + u"tarnlink.exe", u"/normal", {});
    second.Resume();
    const auto exitCode = second.WaitForExitWatchingWindows(kHardTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "the second copy did not end";
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_TRUE(second.WindowsSeen().empty()) << "the second copy showed a window of its own";
    EXPECT_TRUE(::IsWindow(form));
    EXPECT_TRUE(watcher.Seen().empty());
    ExpectWindowThenCleanExit(*first);
}

TEST_F(StorageTest, AWritableFolderWithoutARecordOpensTheWindowAndCreatesNothingInTheLocalFolder) {
    const auto child = Start(u"");
    child->Resume();
    ExpectWindowThenCleanExit(*child);
    EXPECT_FALSE(PathExists(Local()));
    EXPECT_FALSE(PathExists(SandboxPath() + u"settings.dat"));
}

}  // namespace
}  // namespace tarnlink::e2e
