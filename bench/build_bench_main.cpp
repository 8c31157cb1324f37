// Figures for the jump-list build and the window's start with a full list:
//   1. the update button's work for 60 entries with 60 pictures (icon store,
//      entry list, default-start record, commit into a recording destination
//      list), in-process, median of repeated builds;
//   2. "window ready": from starting the process to its window being visible,
//      tarnlink.exe /normal on that 60-entry folder against an empty window
//      program of the same toolchain, medians and their ratio.
// Usage: build_bench.exe [runs]   (prints one line per figure)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/windows/jumplist/FakeDestinationList.h"
#include "core/text/Text.h"
#include "mainform/MainForm.h"
#include "win32/ComApartment.h"
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

using namespace tarnlink;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The visible top-level window of a process, if it has one yet.
HWND VisibleWindowOf(DWORD processId) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId || !::IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Starts `commandLine` and answers the milliseconds until its window shows;
// then closes it and waits for the process to end.
double TimeToWindow(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const auto start = Clock::now();
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return -1;
    }
    const win32::KernelHandle processHandle(process.hProcess);
    const win32::KernelHandle threadHandle(process.hThread);
    HWND window = nullptr;
    while (!(window = VisibleWindowOf(process.dwProcessId)) && Clock::now() - start < std::chrono::seconds(30)) {
        ::Sleep(1);
    }
    const double elapsed = Milliseconds(Clock::now() - start);
    if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(processHandle.Get(), 10000) != WAIT_OBJECT_0) ::TerminateProcess(processHandle.Get(), 1);
    return window ? elapsed : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 9;
    const win32::ComApartment apartment(win32::ComApartment::Kind::Ole);

    // A folder of its own beside the benchmark, holding a copy of tarnlink.exe.
    const std::u16string binFolder = win32::ExecutableFolder();
    const std::u16string folder = binFolder + u"bench-60\\";
    // Fresh every run: no list of an earlier run.
    win32::DeleteFiles(folder + u"icons\\", u"*");
    win32::DeleteFiles(folder, u"*");
    ::CreateDirectoryW(win32::Wide(folder), nullptr);
    ::CopyFileW(win32::Wide(binFolder + u"tarnlink.exe"), win32::Wide(folder + u"tarnlink.exe"), FALSE);

    std::vector<double> builds;
    {
        TForm1 form(StandardDialogs(), folder);
        form.Create();
        const char16_t* targets[] = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe",
                                     u"C:\\windows\\system32\\winver.exe", u"C:\\windows\\system32\\cmd.exe"};
        for (int i = 0; i < 60; ++i) {
            if (i % 15 == 0 && i > 0) form.AddGroupClick();
            form.Entries().VST.ClearSelection();
            form.Entries().eintragHinzufuegen(u"entry " + ToDecimal(i), targets[i % 4], u"-n \"" + ToDecimal(i) + u"\"",
                                              u"");
        }
        form.Entries().VST.GetFirst()->FirstChild()->SetCheckState(TCheckState::csCheckedNormal);
        form.SetJumpListFactory([] {
            return std::make_unique<win32::TvzJumpLists>(
                win32::ComPtr<ICustomDestinationList>::Share(testing::FakeDestinationList::Make().Get()));
        });
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            form.JumplistErzeugenClick();
            builds.push_back(Milliseconds(Clock::now() - start));
        }
    }

    std::vector<double> emptyWindow;
    std::vector<double> tarnlinkWindow;
    const std::wstring emptyCommand = L"\"" + std::wstring(win32::Wide(binFolder + u"empty_window.exe")) + L"\"";
    const std::wstring tarnlinkCommand =
        L"\"" + std::wstring(win32::Wide(folder + u"tarnlink.exe")) + L"\" /normal";
    TimeToWindow(emptyCommand);  // warm the caches once
    TimeToWindow(tarnlinkCommand);
    for (int i = 0; i < runs; ++i) {
        emptyWindow.push_back(TimeToWindow(emptyCommand));
        tarnlinkWindow.push_back(TimeToWindow(tarnlinkCommand));
    }

    std::printf("runs each:                               %d\n", runs);
    std::printf("build of 60 entries with 60 pictures:    %.1f ms (median)\n", Median(builds));
    std::printf("empty window program, window shown:      %.1f ms (median)\n", Median(emptyWindow));
    std::printf("tarnlink.exe /normal, 60 entries shown:  %.1f ms (median)\n", Median(tarnlinkWindow));
    std::printf("ratio window ready tarnlink/empty:       %.2f\n", Median(tarnlinkWindow) / Median(emptyWindow));
    return 0;
}
