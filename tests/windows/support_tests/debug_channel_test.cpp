#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "core/debugwire/DebugWireRecord.h"
#include "core/text/Text.h"
#include "support/DbugIntf.h"
#include "support/FakeDebugViewer.h"
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using testing::FakeDebugViewer;

constexpr wchar_t kGExpertsKey[] = L"Software\\GExperts";

void SetViewerPath(const std::u16string& path) {
    win32::RegistryKey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\GExperts\\Debug", 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key.Get(), L"FilePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                               static_cast<DWORD>((path.size() + 1) * 2)),
              ERROR_SUCCESS);
}

bool KeyExists(const wchar_t* path) {
    win32::RegistryKey key;
    return ::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

class DebugChannelTest : public ::testing::Test {
protected:
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kGExpertsKey); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kGExpertsKey); }
};

TEST_F(DebugChannelTest, RunningViewerReceivesTheExactRecordsInOrder) {
    FakeDebugViewer viewer;
    DebugChannel channel;
    channel.WriteMessage(u"Ordner erschaffen", kDebugKindInfo);
    channel.WriteMessage(u"", 2);
    channel.WriteMessage(u"\u0003", 2);
    channel.WriteMessage(u"\u00e4\u4e2d", 2);
    ASSERT_TRUE(viewer.WaitForCount(4, 2s));
    const auto received = viewer.Received();
    ASSERT_EQ(received[0].bytes.size(), 37u);
    EXPECT_EQ(received[0].dataWord, 0u);
    EXPECT_EQ((Bytes(received[0].bytes.begin(), received[0].bytes.begin() + 6)), (Bytes{4, 3, 'O', 0, 'r', 0}));
    EXPECT_EQ(received[1].bytes, (Bytes{4, 3, 0}));
    EXPECT_EQ(received[2].bytes, (Bytes{3, 3, 3, 0, 0}));
    EXPECT_EQ(received[3].bytes, (Bytes{4, 3, 0xe4, 0x00, 0x2d, 0x4e, 0}));
    EXPECT_FALSE(channel.StartFailed());
}

TEST_F(DebugChannelTest, WithoutViewerTheFirstLineCreatesTheKeyAndMarksTheStartFailed) {
    ASSERT_FALSE(KeyExists(kGExpertsKey));
    DebugChannel channel;
    channel.WriteMessage(u"lost", 2);
    EXPECT_TRUE(KeyExists(kGExpertsKey));
    // The subkey is only read, never created.
    EXPECT_FALSE(KeyExists(L"Software\\GExperts\\Debug"));
    EXPECT_TRUE(channel.StartFailed());
}

TEST_F(DebugChannelTest, MissingViewerProgramIsNotTriedAgainInTheSameRun) {
    SetViewerPath(u"C:\\no-such-folder\\viewer.exe");
    DebugChannel channel;
    channel.WriteMessage(u"first", 2);
    ASSERT_TRUE(channel.StartFailed());
    // Even once the registry names a real viewer, this run starts nothing.
    SetViewerPath(win32::ExecutableFolder() + u"fake_debug_viewer.exe");
    channel.WriteMessage(u"second", 2);
    EXPECT_EQ(channel.LaunchViewer(), nullptr);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(::FindWindowW(L"TfmDebug", nullptr), nullptr);
}

TEST_F(DebugChannelTest, StartsTheInstalledViewerOnceAndSendsToIt) {
    const std::u16string folder = win32::ExecutableFolder();
    const std::u16string received = folder + u"fake_viewer_received.txt";
    ::DeleteFileW(win32::Wide(received));
    SetViewerPath(folder + u"fake_debug_viewer.exe");
    DebugChannel channel;
    channel.WriteMessage(u"Hi", 2);
    HWND viewer = ::FindWindowW(L"TfmDebug", nullptr);
    ASSERT_NE(viewer, nullptr);
    ::SendMessageW(viewer, WM_CLOSE, 0, 0);
    const auto bytes = win32::TryReadWholeFile(received);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "04034800690000\n");
    EXPECT_FALSE(channel.StartFailed());
    // Closed by the user: this run does not start it again.
    for (int i = 0; i < 50 && ::FindWindowW(L"TfmDebug", nullptr); ++i) std::this_thread::sleep_for(20ms);
    channel.WriteMessage(u"again", 2);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(::FindWindowW(L"TfmDebug", nullptr), nullptr);
}

// start_marker.exe leaves "<its path>.started" when run and shows no window.
class ViewerStartTest : public DebugChannelTest {
protected:
    void SetUp() override {
        DebugChannelTest::SetUp();
        ClearMarks();
    }
    void TearDown() override {
        ClearMarks();
        ::DeleteFileW(win32::Wide(Planted()));
        DebugChannelTest::TearDown();
    }
    static std::u16string Marker() { return win32::ExecutableFolder() + u"start_marker.exe"; }
    static std::u16string Planted() { return win32::ExecutableFolder() + u"GExpertsDebugWindow.exe"; }
    static bool Started(const std::u16string& program) { return win32::FileExists(program + u".started"); }
    static void ClearMarks() {
        ::DeleteFileW(win32::Wide(Marker() + u".started"));
        ::DeleteFileW(win32::Wide(Planted() + u".started"));
    }
};

// Only a viewer the registry names by an absolute path is ever started: never
// a program of the viewer's name beside the executable (a download folder),
// nor a name the system would look for.
TEST_F(ViewerStartTest, OnlyTheRegistrysAbsolutePathIsStarted) {
    ASSERT_TRUE(::CopyFileW(win32::Wide(Marker()), win32::Wide(Planted()), FALSE));
    const std::u16string relative[] = {u"", u"   ", u"start_marker.exe", u".\\start_marker.exe",
                                       u" " + Marker(), u"GExpertsDebugWindow.exe"};
    ASSERT_TRUE(::SetCurrentDirectoryW(win32::Wide(win32::ExecutableFolder())));
    for (const std::u16string& value : relative) {
        if (value.empty()) {
            ::RegDeleteTreeW(HKEY_CURRENT_USER, kGExpertsKey);
        } else {
            SetViewerPath(value);
        }
        DebugChannel channel;
        channel.WriteMessage(u"line", 2);
        EXPECT_TRUE(channel.StartFailed()) << ToUtf8(value);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(Started(Planted()));
    EXPECT_FALSE(Started(Marker()));
}

// A started viewer that shows no window within the wait is not started again
// for every later line, each time after another wait.
TEST_F(ViewerStartTest, AViewerThatShowsNoWindowIsStartedOnceAndCountsAsFailed) {
    SetViewerPath(Marker());
    DebugChannel channel;
    channel.WriteMessage(u"first", 2);
    for (int i = 0; i < 100 && !Started(Marker()); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(Started(Marker()));
    EXPECT_TRUE(channel.StartFailed());
    ClearMarks();
    channel.WriteMessage(u"second", 2);
    EXPECT_EQ(channel.LaunchViewer(), nullptr);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(Started(Marker()));
}

TEST_F(DebugChannelTest, HungViewerHoldsUpOneLineAtMostAndTheRestAreDropped) {
    FakeDebugViewer viewer(3000ms);
    DebugChannel channel;
    const auto start = std::chrono::steady_clock::now();
    channel.WriteMessage(u"one", 2);
    channel.WriteMessage(u"two", 2);
    channel.WriteMessage(u"three", 2);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(channel.ViewerUnresponsive());
    EXPECT_LT(spent, 2900ms);
    std::this_thread::sleep_for(3500ms);
    EXPECT_EQ(viewer.Received().size(), 1u);
}

}  // namespace
}  // namespace tarnlink
