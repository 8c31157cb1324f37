// What a download folder may hold beside tarnlink.exe: DLLs named like system
// DLLs that are no KnownDLLs, and a program named like the debug viewer. Wine
// loads its own builtin DLL whatever lies beside the program, unless an
// override (NAME=n,b) prefers the file there, as Windows does for every DLL
// that is no KnownDLL. WINEDLLOVERRIDES in a child's environment does not
// reach a program that a Wine process starts, so the tests set the same
// override as Wine's per-program registry value (AppDefaults\<exe>\DllOverrides)
// for the runs' programs; a control program that sets no search path shows
// that the planted DLLs are then loaded. Each planted DLL marks its loading
// (planted_dll.cpp); the planted viewer marks its start.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../native/tree/TreeText.h"
#include "TarnlinkRun.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/entrylist/EntryListFile.h"
#include "core/launch/CommandLine.h"
#include "support/DialogWatcher.h"
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;

// Loaded by Tarnlink itself or by the system DLLs it uses, in one mode or another.
const std::vector<std::u16string> kPlantedDlls = {u"msimg32", u"uxtheme", u"oleacc", u"dwmapi", u"propsys",
                                                  u"comctl32", u"windowscodecs", u"userenv", u"winmm"};

constexpr const wchar_t* kOverriddenPrograms[] = {L"tarnlink.exe", L"dll_loader.exe"};

std::wstring AppDefaultsKey(const wchar_t* program) { return std::wstring(L"Software\\Wine\\AppDefaults\\") + program; }

class PlantingTest : public TarnlinkSandbox {
protected:
    void SetUp() override {
        for (const std::u16string& name : kPlantedDlls) {
            ASSERT_TRUE(::CopyFileW(win32::Wide(BuildOutputFolder() + u"planted_dll.dll"),
                                    win32::Wide(SandboxPath() + name + u".dll"), FALSE));
        }
        ASSERT_TRUE(::CopyFileW(win32::Wide(BuildOutputFolder() + u"start_marker.exe"), win32::Wide(Viewer()), FALSE));
        for (const wchar_t* program : kOverriddenPrograms) {
            win32::RegistryKey key;
            ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (AppDefaultsKey(program) + L"\\DllOverrides").c_str(), 0,
                                        nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(), nullptr),
                      ERROR_SUCCESS);
            const wchar_t order[] = L"native,builtin";
            for (const std::u16string& name : kPlantedDlls) {
                ASSERT_EQ(::RegSetValueExW(key.Get(), win32::Wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                                           sizeof(order)),
                          ERROR_SUCCESS);
            }
        }
        // No viewer named in the registry: nothing may take its place.
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\GExperts");
    }
    void TearDown() override {
        for (const wchar_t* program : kOverriddenPrograms) {
            ::RegDeleteTreeW(HKEY_CURRENT_USER, AppDefaultsKey(program).c_str());
        }
    }

    std::u16string Viewer() const { return SandboxPath() + u"GExpertsDebugWindow.exe"; }
    // The planted DLLs whose mark is there, in the order planted.
    std::vector<std::u16string> Loaded() const {
        std::vector<std::u16string> loaded;
        for (const std::u16string& name : kPlantedDlls) {
            if (PathExists(SandboxPath() + name + u".dll.loaded")) loaded.push_back(name);
        }
        return loaded;
    }
    void ExpectNothingPlantedRan() const {
        EXPECT_EQ(Loaded(), std::vector<std::u16string>{});
        EXPECT_FALSE(PathExists(Viewer() + u".started")) << "the planted debug viewer was started";
    }
    // Runs the copy with `arguments`, answering its message boxes; their texts.
    std::vector<std::u16string> RunToEnd(const std::u16string& arguments, DWORD expectedExitCode = 0) {
        const auto child = Start(arguments);
        testing::DialogWatcher watcher(child->Id());
        child->Resume();
        const auto exitCode = child->WaitForExitWatchingWindows(kHardTimeout);
        EXPECT_TRUE(exitCode.has_value()) << "tarnlink.exe did not end";
        if (exitCode) {
            EXPECT_EQ(*exitCode, expectedExitCode);
        }
        std::vector<std::u16string> texts;
        for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
        return texts;
    }
    std::u16string Recorder() const { return SpacedFolder() + u"recorder.exe"; }
};

// Without this, the other tests here would show nothing.
TEST_F(PlantingTest, AProgramThatSetsNoSearchPathLoadsEveryPlantedDll) {
    CopyBuiltFile(u"dll_loader.exe", SandboxPath());
    std::u16string arguments;
    for (const std::u16string& name : kPlantedDlls) arguments += name + u".dll ";
    ChildProcess loader(SandboxPath() + u"dll_loader.exe", arguments, {});
    loader.Resume();
    const auto exitCode = loader.WaitForExitWatchingWindows(kHardTimeout);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_EQ(Loaded(), kPlantedDlls);
}

TEST_F(PlantingTest, WindowModeOpensItsWindowWithNoneOfThem) {
    // A list without icons folder: start-up sends a debug line.
    Tree tree;
    testing::Build(tree, "G1[a]");
    WriteFileBytes(SandboxPath() + u"settings.dat", SaveEntryList(tree));
    const auto child = Start(u"/normal");
    child->Resume();
    ExpectWindowThenCleanExit(*child);
    ExpectNothingPlantedRan();
}

TEST_F(PlantingTest, AddModeAddsThePathWithNoneOfThem) {
    const std::vector<std::u16string> messages = RunToEnd(u"\"" + Recorder() + u"\"");
    // Wine refuses the commit: its two messages are all the run shows.
    EXPECT_EQ(messages.size(), 2u);
    Tree saved;
    const auto bytes = win32::TryReadWholeFile(SandboxPath() + u"settings.dat");
    ASSERT_TRUE(bytes.has_value());
    LoadEntryList(saved, *bytes);
    EXPECT_EQ(testing::Render(saved), "Group 1[recorder]");
    ExpectNothingPlantedRan();
}

TEST_F(PlantingTest, OpenModeLaunchesWithNoneOfThem) {
    const auto child = Start(EntryLinkArguments(Recorder(), u"-x"));
    ExpectQuietExit(*child);
    ExpectRecorderRan(SpacedFolder(), u"-x");
    ExpectNothingPlantedRan();
}

TEST_F(PlantingTest, DefaultStartModeLaunchesWithNoneOfThem) {
    WriteFileBytes(DefaultStartPath(), EncodeDefaultStartRecord(Recorder(), u"-d"));
    const auto child = Start(u"");
    ExpectQuietExit(*child);
    ExpectRecorderRan(SpacedFolder(), u"-d");
    ExpectNothingPlantedRan();
}

}  // namespace
}  // namespace tarnlink::e2e
