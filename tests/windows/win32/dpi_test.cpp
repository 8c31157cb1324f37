// A window's DPI on every Windows: GetDpiForWindow where the system has it,
// else the effective DPI of the window's monitor (Windows 8.1 and 10 before
// 1607), else the system DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win32/Dpi.h"

namespace tarnlink {
namespace {

struct Recorded {
    static inline int windowCalls = 0;
    static inline int monitorCalls = 0;
    static inline HMONITOR monitor = nullptr;
    static inline int type = -1;
    static inline UINT windowAnswer = 0;
    static inline HRESULT monitorResult = S_OK;
    static inline UINT monitorAnswer = 0;

    static UINT WINAPI ForWindow(HWND) {
        ++windowCalls;
        return windowAnswer;
    }
    static HRESULT WINAPI ForMonitor(HMONITOR m, MONITOR_DPI_TYPE t, UINT* x, UINT* y) {
        ++monitorCalls;
        monitor = m;
        type = t;
        *x = *y = monitorAnswer;
        return monitorResult;
    }
};

class DpiTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ::CreateWindowExW(0, L"STATIC", L"dpi", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        saved_ = win32::ReplaceDpiSources(win32::SystemDpiSources());
    }
    void TearDown() override {
        win32::ReplaceDpiSources(saved_);
        ::DestroyWindow(window_);
    }
    HWND window_ = nullptr;
    win32::DpiSources saved_{};
};

TEST_F(DpiTest, TheWindowsOwnDpiFirstThenItsMonitorsThenTheSystems) {
    struct Case {
        const char* name;
        bool hasForWindow;
        UINT windowAnswer;  // 0: the call failed
        bool hasForMonitor;
        HRESULT monitorResult;
        UINT monitorAnswer;
        int expected;  // 0: the system DPI
        int expectedMonitorCalls;
    };
    const Case cases[] = {
        {"Windows 10 1607 on", true, 120, true, S_OK, 144, 120, 0},
        {"Windows 8.1: the monitor's effective DPI", false, 0, true, S_OK, 144, 144, 1},
        {"GetDpiForWindow failed", true, 0, true, S_OK, 168, 168, 1},
        {"the monitor's call failed", false, 0, true, E_INVALIDARG, 144, 0, 1},
        {"Windows 7: neither call", false, 0, false, S_OK, 144, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded::windowCalls = Recorded::monitorCalls = 0;
        Recorded::monitor = nullptr;
        Recorded::type = -1;
        Recorded::windowAnswer = c.windowAnswer;
        Recorded::monitorResult = c.monitorResult;
        Recorded::monitorAnswer = c.monitorAnswer;
        win32::ReplaceDpiSources({c.hasForWindow ? &Recorded::ForWindow : nullptr,
                                  c.hasForMonitor ? &Recorded::ForMonitor : nullptr});
        EXPECT_EQ(win32::WindowDpi(window_), c.expected ? c.expected : win32::SystemDpi());
        EXPECT_EQ(Recorded::monitorCalls, c.expectedMonitorCalls);
        if (c.expectedMonitorCalls > 0) {
            EXPECT_EQ(Recorded::monitor, ::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST));
            EXPECT_EQ(Recorded::type, MDT_EFFECTIVE_DPI);
        }
    }
}

TEST_F(DpiTest, ShcoreIsLoadedFromTheSystemFolderAndAgreesWithGetDpiForWindow) {
    const int windowsOwn = win32::WindowDpi(window_);
    win32::DpiSources sources = win32::SystemDpiSources();
    ASSERT_NE(sources.forWindow, nullptr) << "this system has GetDpiForWindow";
    sources.forWindow = nullptr;  // as on Windows 8.1
    win32::ReplaceDpiSources(sources);
    EXPECT_EQ(win32::WindowDpi(window_), windowsOwn);
    const HMODULE shcore = ::GetModuleHandleW(L"shcore.dll");
    ASSERT_NE(shcore, nullptr);
    wchar_t path[MAX_PATH] = {};
    wchar_t system[MAX_PATH] = {};
    ::GetModuleFileNameW(shcore, path, MAX_PATH);
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(::CompareStringOrdinal(path, static_cast<int>(length), system, static_cast<int>(length), TRUE),
              CSTR_EQUAL);
}

}  // namespace
}  // namespace tarnlink
