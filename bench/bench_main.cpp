// Tarnlink's benchmark, run inside the Wine prefix so that the start of Wine's
// own loader from Linux stays out of the figures. Each figure compares two
// programs in alternating pairs (A B A B ...) and reports the median, minimum
// and maximum of the pair ratios B/A and the 10th percentile of each side:
//   1. open mode (a picked jump-list link) against launch_once.exe, one
//      correct launch (COM in a single-threaded apartment, ShellExecuteExW
//      with SEE_MASK_NOASYNC) of the same target, parameters and folder: from
//      the start of the process to its end;
//   2. default-start mode (a bare start beside a defaultstart.dat naming that
//      target) against the same yardstick;
//   3. window ready: tarnlink.exe /normal with 60 entries in six groups and 60
//      pictures in the icon store against same_controls.exe (the window's
//      controls alone), from the start of the process until its window is
//      visible; with no goal, the same against empty_window.exe, and the
//      controls alone against the empty window.
// Every launch must reach the target (bench_target.exe), which is waited for
// before the next run. One more line gives the in-process jump-list build of
// those 60 entries (median of repeated builds).
//
// Usage: tarnlink_bench.exe [pairs [open|default|window]]
//   (default 41 pairs, every figure; exit code 0 when every ratio meets its
//   goal, 1 when one misses it, 2 when a run failed)
// or:    tarnlink_bench.exe pairs windows|ends "<command A>" "<command B>"
//   two programs against each other (two builds, say): until the window is
//   visible, or until the process ends
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../tests/windows/jumplist/FakeDestinationList.h"
#include "BenchTarget.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/launch/CommandLine.h"
#include "core/text/Text.h"
#include "mainform/MainForm.h"
#include "win32/ComApartment.h"
#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

using namespace tarnlink;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kRunTimeout = std::chrono::seconds(30);
constexpr DWORD kTargetTimeoutMs = 10000;
constexpr char16_t kTargetParams[] = u"-n 7 --quiet";

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Nearest rank: the smallest value with at least `percent` of all at or below it.
double Percentile(std::vector<double> values, double percent) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::wstring Quoted(const std::u16string& text) { return L"\"" + std::wstring(win32::Wide(text)) + L"\""; }

[[noreturn]] void Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    std::fflush(stdout);
    std::exit(2);
}

// Where the target reports: its process id, and an event set once it ran.
class TargetReports {
public:
    TargetReports()
        : block_(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                      bench::kTargetBlockName)),
          ran_(::CreateEventW(nullptr, FALSE, FALSE, bench::kTargetRanEventName)),
          view_(block_ ? ::MapViewOfFile(block_.Get(), FILE_MAP_READ, 0, 0, sizeof(DWORD)) : nullptr) {
        if (!view_ || !ran_) Fail("cannot create the target's report block");
    }
    ~TargetReports() { ::UnmapViewOfFile(view_); }
    TargetReports(const TargetReports&) = delete;
    TargetReports& operator=(const TargetReports&) = delete;

    // Waits until the target has run and ended; false when it never ran.
    bool WaitForTargetEnd() const {
        if (::WaitForSingleObject(ran_.Get(), kTargetTimeoutMs) != WAIT_OBJECT_0) return false;
        const DWORD processId = *static_cast<const volatile DWORD*>(view_);
        // Gone already when it cannot be opened.
        const win32::KernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
        if (process) ::WaitForSingleObject(process.Get(), kTargetTimeoutMs);
        return true;
    }

private:
    win32::KernelHandle block_;
    win32::KernelHandle ran_;
    void* view_;
};

struct Started {
    win32::KernelHandle process;
    DWORD processId = 0;
    Clock::time_point start;
};

Started Start(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    Started started;
    // Under heavy load Wine's CreateProcess now and then fails once for no
    // reason of the program's; a run is timed from the start that worked.
    for (int attempt = 1;; ++attempt) {
        started.start = Clock::now();
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &info)) {
            break;
        }
        const DWORD error = ::GetLastError();
        std::printf("  (CreateProcess failed with error %lu, attempt %d)\n", error, attempt);
        if (attempt == 3) Fail("CreateProcess");
        ::Sleep(500);
    }
    ::CloseHandle(info.hThread);
    started.process.Reset(info.hProcess);
    started.processId = info.dwProcessId;
    return started;
}

// From the start of a launcher to its end; the target it started must run
// and is waited for, so it never overlaps the next run.
double TimeLaunch(const std::wstring& commandLine, const TargetReports& target) {
    Started run = Start(commandLine);
    if (::WaitForSingleObject(run.process.Get(), static_cast<DWORD>(kRunTimeout.count() * 1000)) != WAIT_OBJECT_0) {
        ::TerminateProcess(run.process.Get(), 1);
        Fail("a launcher did not end (a message box?)");
    }
    const double elapsed = Milliseconds(Clock::now() - run.start);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(run.process.Get(), &exitCode);
    if (exitCode != 0) Fail("a launcher ended with an exit code other than 0");
    if (!target.WaitForTargetEnd()) Fail("a launcher did not start the target");
    return elapsed;
}

// From the start of a program to its end, whatever it does.
double TimeToEnd(const std::wstring& commandLine) {
    Started run = Start(commandLine);
    if (::WaitForSingleObject(run.process.Get(), static_cast<DWORD>(kRunTimeout.count() * 1000)) != WAIT_OBJECT_0) {
        ::TerminateProcess(run.process.Get(), 1);
        Fail("a program did not end");
    }
    return Milliseconds(Clock::now() - run.start);
}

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

// From the start of a window program until its window is visible; then it is
// closed and waited for.
double TimeWindow(const std::wstring& commandLine) {
    Started run = Start(commandLine);
    HWND window = nullptr;
    while (!(window = VisibleWindowOf(run.processId)) && Clock::now() - run.start < kRunTimeout) ::Sleep(1);
    const double elapsed = Milliseconds(Clock::now() - run.start);
    if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(run.process.Get(), 10000) != WAIT_OBJECT_0) ::TerminateProcess(run.process.Get(), 1);
    if (!window) Fail("a window program showed no window");
    return elapsed;
}

struct Comparison {
    const char* title;
    const char* nameA;
    const char* nameB;
    std::optional<double> goal;  // the largest median ratio B/A that meets it; none: a figure for information
};

// Runs `pairs` alternating pairs after two unmeasured ones; prints the
// figures and answers whether the median ratio meets the goal.
bool Compare(const Comparison& what, int pairs, const std::function<double()>& runA,
             const std::function<double()>& runB) {
    for (int i = 0; i < 2; ++i) {
        runA();
        runB();
    }
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        a.push_back(runA());
        b.push_back(runB());
        ratios.push_back(b.back() / a.back());
    }
    const double median = Median(ratios);
    const bool met = !what.goal || median <= *what.goal;
    std::printf("%s, %d pairs\n", what.title, pairs);
    std::printf("  ratio %s/%s: median %.2f (min %.2f, max %.2f)", what.nameB, what.nameA, median,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    if (what.goal) {
        std::printf(", goal <= %.2f: %s\n", *what.goal, met ? "met" : "MISSED");
    } else {
        std::printf(" (no goal)\n");
    }
    std::printf("  %s: 10th percentile %.1f ms, median %.1f ms\n", what.nameA, Percentile(a, 10), Median(a));
    std::printf("  %s: 10th percentile %.1f ms, median %.1f ms\n", what.nameB, Percentile(b, 10), Median(b));
    std::fflush(stdout);
    return met;
}

// A fresh folder: no file of an earlier run.
std::u16string FreshFolder(const std::u16string& folder) {
    win32::DeleteFiles(folder + u"icons\\", u"*");
    win32::DeleteFiles(folder, u"*");
    ::CreateDirectoryW(win32::Wide(folder), nullptr);
    return folder;
}

void CopyInto(const std::u16string& from, const std::u16string& to) {
    if (!::CopyFileW(win32::Wide(from), win32::Wide(to), FALSE)) Fail("cannot copy a program into the bench folder");
}

// 60 entries in six groups with 60 pictures, built and saved through the
// window's own update button into `folder`; answers the median time of `runs`
// builds.
double BuildSixtyEntries(const std::u16string& folder, int runs) {
    TForm1 form(StandardDialogs(), folder);
    form.Create();
    const char16_t* targets[] = {u"C:\\windows\\notepad.exe", u"C:\\windows\\regedit.exe",
                                 u"C:\\windows\\system32\\winver.exe", u"C:\\windows\\system32\\cmd.exe"};
    for (int i = 0; i < 60; ++i) {
        if (i % 10 == 0 && i > 0) form.AddGroupClick();
        form.Entries().VST.ClearSelection();
        form.Entries().eintragHinzufuegen(u"entry " + ToDecimal(i), targets[i % 4], u"-n \"" + ToDecimal(i) + u"\"",
                                          u"");
    }
    form.Entries().VST.GetFirst()->FirstChild()->SetCheckState(TCheckState::csCheckedNormal);
    form.SetJumpListFactory([] {
        return std::make_unique<win32::TvzJumpLists>(
            win32::ComPtr<ICustomDestinationList>::Share(testing::FakeDestinationList::Make().Get()));
    });
    std::vector<double> builds;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        form.JumplistErzeugenClick();
        builds.push_back(Milliseconds(Clock::now() - start));
    }
    return Median(builds);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int pairs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 41;
    const std::wstring only = argc > 2 ? argv[2] : L"";
    const auto wanted = [&](const wchar_t* figure) { return only.empty() || only == figure; };
    if ((only == L"windows" || only == L"ends") && argc == 5) {
        const std::wstring a = argv[3];
        const std::wstring b = argv[4];
        const auto time = [&](const std::wstring& command) {
            return only == L"windows" ? TimeWindow(command) : TimeToEnd(command);
        };
        const bool met = Compare({"B against A", "A", "B", 1.0}, pairs, [&] { return time(a); }, [&] { return time(b); });
        return met ? 0 : 1;
    }
    const win32::ComApartment apartment(win32::ComApartment::Kind::Ole);
    const TargetReports target;

    const std::u16string bin = win32::ExecutableFolder();
    // The target sits in a folder whose name has a space, as user folders do.
    const std::u16string targetFolder = FreshFolder(bin + u"bench target\\");
    const std::u16string targetName = u"bench_target.exe";
    CopyInto(bin + targetName, targetFolder + targetName);

    // A copy of tarnlink.exe whose defaultstart.dat names the target.
    const std::u16string launchFolder = FreshFolder(bin + u"bench-launch\\");
    CopyInto(bin + u"tarnlink.exe", launchFolder + u"tarnlink.exe");
    win32::WriteWholeFile(launchFolder + std::u16string(kDefaultStartFileName),
                          EncodeDefaultStartRecord(targetFolder + targetName, EscapeParams(kTargetParams)));

    // The yardstick gets what Tarnlink hands the shell: the full path,
    // parameters, folder part with its backslash (doubled before the closing
    // quote, as CommandLineToArgvW reads it).
    const std::wstring oneCall = Quoted(bin + u"launch_once.exe") + L" " + Quoted(targetFolder + targetName) + L" " +
                                 Quoted(kTargetParams) + L" " + Quoted(targetFolder + u"\\");
    const std::wstring tarnlinkLaunch = Quoted(launchFolder + u"tarnlink.exe");
    const std::wstring openMode =
        tarnlinkLaunch + L" " + std::wstring(win32::Wide(EntryLinkArguments(targetFolder + targetName, kTargetParams)));
    const std::wstring defaultStart = tarnlinkLaunch;

    bool met = true;
    const auto launch = [&](const std::wstring& commandLine) { return [&] { return TimeLaunch(commandLine, target); }; };
    if (wanted(L"open")) {
        met &= Compare({"open mode against one correct launch", "one-call", "open", 1.05}, pairs, launch(oneCall),
                       launch(openMode));
    }
    if (wanted(L"default")) {
        met &= Compare({"default-start mode against one correct launch", "one-call", "default-start", 1.05}, pairs,
                       launch(oneCall), launch(defaultStart));
    }
    if (!wanted(L"window")) return met ? 0 : 1;

    const std::u16string windowFolder = FreshFolder(bin + u"bench-60\\");
    CopyInto(bin + u"tarnlink.exe", windowFolder + u"tarnlink.exe");
    const double build = BuildSixtyEntries(windowFolder, 9);
    const std::wstring emptyWindow = Quoted(bin + u"empty_window.exe");
    const std::wstring configure = Quoted(windowFolder + u"tarnlink.exe") + L" /normal";
    // The folder without its last backslash, which would escape the closing quote.
    const std::wstring sameControls = Quoted(bin + u"same_controls.exe") + L" " +
                                      Quoted(windowFolder.substr(0, windowFolder.size() - 1));
    Compare({"window ready with 60 entries and 60 pictures against an empty window", "empty", "tarnlink", std::nullopt},
            pairs, [&] { return TimeWindow(emptyWindow); }, [&] { return TimeWindow(configure); });
    // The window figure split in two: what the window's controls cost by
    // themselves, and what tarnlink adds to them (the goal).
    Compare({"the same controls alone against an empty window", "empty", "controls", std::nullopt}, pairs,
            [&] { return TimeWindow(emptyWindow); }, [&] { return TimeWindow(sameControls); });
    met &= Compare({"window ready with 60 entries and 60 pictures against the same controls alone", "controls",
                    "tarnlink", 1.10},
                   pairs, [&] { return TimeWindow(sameControls); }, [&] { return TimeWindow(configure); });

    std::printf("jump-list build of 60 entries with 60 pictures (in process): %.1f ms (median of 9)\n", build);
    return met ? 0 : 1;
}
