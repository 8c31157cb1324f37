#pragma once
// What the end-to-end tests need to run tarnlink.exe as a user would: a fresh
// folder of its own with a copy of the program (so defaultstart.dat and every
// other file beside it belong to one test), the recorder as a launch target, and
// a child process that is watched for visible windows while it runs.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "win32/Handles.h"

namespace tarnlink::e2e {

// Every wait in these tests ends at the latest after this long.
inline constexpr std::chrono::milliseconds kHardTimeout{20000};

// Waits until `condition` holds (true) or the hard timeout passes (false).
template <typename Condition>
bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kHardTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The folder of the running test binary, where the build puts tarnlink.exe and
// recorder.exe too; trailing backslash.
std::u16string BuildOutputFolder();

// A new empty folder under the system's temporary folder, removed with all its
// content when the object goes (retrying while a just-ended child still holds a file).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With trailing backslash.
    const std::u16string& Path() const { return path_; }
    // Creates the subfolder `name` and returns its path with trailing backslash.
    std::u16string MakeSubfolder(const std::u16string& name) const;

private:
    std::u16string path_;
};

void CopyBuiltFile(const std::u16string& fileName, const std::u16string& toFolder);
void WriteFileBytes(const std::u16string& path, std::span<const std::uint8_t> bytes);
bool PathExists(const std::u16string& path);

// What the recorder wrote about its start.
struct Recording {
    std::u16string commandLine;
    std::u16string currentFolder;
};
// Waits for the recorder's file; nothing when it does not appear in time.
std::optional<Recording> WaitForRecording(const std::u16string& path, std::chrono::milliseconds timeout);

// A command line taken apart into the program's own path (its quotes removed)
// and the arguments: everything after the path and the one blank behind it,
// exactly as it stands.
struct ProgramAndArguments {
    std::u16string program;
    std::u16string arguments;
};
ProgramAndArguments SplitCommandLine(const std::u16string& commandLine);

struct SeenWindow {
    std::u16string className;
    std::u16string title;
    bool operator==(const SeenWindow&) const = default;
};

using EnvironmentOverrides = std::vector<std::pair<std::u16string, std::u16string>>;

// A started program. It starts suspended, so watchers can be set up for its
// process id before it runs; the destructor ends it if it is still running.
// It runs in a job of its own, which every process it starts joins too.
class ChildProcess {
public:
    // `currentFolder`: the child's current folder; empty: this process's.
    ChildProcess(const std::u16string& program, const std::u16string& arguments, const EnvironmentOverrides& environment,
                 const std::u16string& currentFolder = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    DWORD Id() const { return id_; }
    void Resume();

    // Waits for the end, looking at the process's visible top-level windows
    // every 10 ms. The exit code, or nothing when the time ran out.
    std::optional<DWORD> WaitForExitWatchingWindows(std::chrono::milliseconds timeout);
    // Visible top-level windows seen so far, each distinct one once, in order.
    const std::vector<SeenWindow>& WindowsSeen() const { return seen_; }
    // How many processes it has started so far, ended ones included. A start
    // is counted as soon as CreateProcess returns in the program, so once the
    // program has ended this is final, however slowly a started one runs.
    DWORD ProcessesStarted() const;

    // Waits until the process shows a visible top-level window of this class
    // and title; null when it does not in time.
    HWND WaitForVisibleWindow(const std::u16string& className, const std::u16string& title,
                              std::chrono::milliseconds timeout);

private:
    void LookAtWindows();

    win32::KernelHandle job_;
    win32::KernelHandle process_;
    win32::KernelHandle thread_;
    DWORD id_ = 0;
    std::vector<SeenWindow> seen_;
};

}  // namespace tarnlink::e2e
