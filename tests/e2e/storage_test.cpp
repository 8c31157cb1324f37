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
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;

constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kLocalAppData[] = L"Local AppData";
constexpr wchar_t kWinesDefault[] = L"%USERPROFILE%\\AppData\\Local";

// Points the prefix's FOLDERID_LocalAppData at `folder` for the object's
// lifetime (the known folder is read from this value, with the environment
// expanded, by every process that asks).
class LocalAppDataRedirect {
public:
    explicit LocalAppDataRedirect(const std::u16string& folder) {
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key_.Receive()) !=
            ERROR_SUCCESS) {
            key_.Release();
            return;
        }
        wchar_t value[MAX_PATH * 2] = {};
        DWORD size = sizeof(value) - sizeof(wchar_t);
        DWORD type = 0;
        if (::RegQueryValueExW(key_.Get(), kLocalAppData, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS) {
            original_ = value;
        }
        // A run that ended without restoring it left a test folder there.
        if (original_.empty() || original_.find(L"tarnlink-e2e-") != std::wstring::npos) original_ = kWinesDefault;
        std::wstring path(folder.begin(), folder.end());
        if (!path.empty() && path.back() == L'\\') path.pop_back();
        Set(path);
    }
    ~LocalAppDataRedirect() {
        if (key_) Set(original_);
    }
    LocalAppDataRedirect(const LocalAppDataRedirect&) = delete;
    LocalAppDataRedirect& operator=(const LocalAppDataRedirect&) = delete;

    bool Active() const { return static_cast<bool>(key_); }

private:
    void Set(const std::wstring& value) {
        ::RegSetValueExW(key_.Get(), kLocalAppData, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    win32::RegistryKey key_;
    std::wstring original_;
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
    ExpectNoRecording();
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
    ExpectNoRecording();
}

TEST_F(StorageTest, ARecordBesideTheExecutableComesFirst) {
    ::CreateDirectoryW(win32::Wide(Local()), nullptr);
    WriteFileBytes(Local() + u"defaultstart.dat", EncodeDefaultStartRecord(Recorder(), u"-local"));
    WriteFileBytes(DefaultStartPath(), EncodeDefaultStartRecord(Recorder(), u"-beside"));
    const auto child = Start(u"");
    ExpectQuietExit(*child);
    ExpectRecorderRan(SpacedFolder(), u"-beside");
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
