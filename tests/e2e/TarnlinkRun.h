#pragma once
// A test's own copy of tarnlink.exe with the recorder beside it in a folder
// whose name has a space, and the runs of that copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Sandbox.h"

namespace tarnlink::e2e {

inline constexpr char16_t kFormClass[] = u"TForm1";
inline constexpr char16_t kFormTitle[] = u"Tarnlink v7.2 ";
// Set in the child's environment only; the folder "env dir" of the sandbox.
inline constexpr char16_t kFolderVariable[] = u"TARNLINK_E2E_FOLDER";
// The recorder in that folder, as an entry path that names the variable.
inline constexpr char16_t kVariableRecorderPath[] = u"%TARNLINK_E2E_FOLDER%\\recorder.exe";

class TarnlinkSandbox : public ::testing::Test {
protected:
    TarnlinkSandbox();

    // Starts the copy with `arguments` after its quoted path; suspended until
    // Resume, so watchers can be given its process id first.
    // `currentFolder`: where it starts (empty: where the tests run).
    std::unique_ptr<ChildProcess> Start(const std::u16string& arguments, const std::u16string& currentFolder = {}) const;

    // The recorder's copies: "<sandbox>rec dir\recorder.exe" and
    // "<sandbox>env dir\recorder.exe" (reached as %TARNLINK_E2E_FOLDER%\recorder.exe).
    std::u16string SpacedFolder() const { return spacedFolder_; }
    std::u16string EnvFolder() const { return envFolder_; }
    // Where the recorder writes (set in the copy's environment): in the sandbox
    // unless a test that makes the sandbox read-only names another place.
    std::u16string RecordingPath() const { return recordingPath_.empty() ? folder_.Path() + u"recording.bin" : recordingPath_; }
    std::u16string DefaultStartPath() const { return folder_.Path() + u"defaultstart.dat"; }
    std::u16string SandboxPath() const { return folder_.Path(); }

    // Waits for the end of a launch-mode run, which must show no window: exit code 0.
    void ExpectQuietExit(ChildProcess& child) const;
    // Expects the recorder to have run in `folder` (trailing backslash) with exactly `arguments`.
    void ExpectRecorderRan(const std::u16string& folder, const std::u16string& arguments) const;
    // Expects that no recorder started: nothing recorded after a grace period
    // long enough for a launched recorder to have written.
    void ExpectNoRecording() const;

    // More variables for the copy's environment.
    EnvironmentOverrides extraEnvironment_;
    std::u16string recordingPath_;

private:
    TempFolder folder_;
    std::u16string spacedFolder_;
    std::u16string envFolder_;
};

// The configuration window shows; closing it ends the process with code 0.
void ExpectWindowThenCleanExit(ChildProcess& child);

// Drops a trailing backslash, as a process reports its current folder.
std::u16string WithoutTrailingBackslash(std::u16string folder);

}  // namespace tarnlink::e2e
