#pragma once
// The debug channel: diagnostic lines sent to an external viewer window of
// class "TfmDebug" as WM_COPYDATA records. Without a viewer they are dropped.
#include <windows.h>

#include <cstdint>
#include <string_view>

namespace tarnlink {

// Sends a line with the program's one kind (info). Every sender uses this.
void WriteDebugLine(std::u16string_view line);
void WriteDebugMessage(std::u16string_view line, std::uint8_t kind);
// Finds the viewer, starting it when the registry names it by an absolute
// path to an existing file and it is not running (at most once a run).
HWND LaunchDebugViewer();

// The channel's state for one process. The functions above use one shared
// instance; tests make their own.
class DebugChannel {
public:
    // How long one record may wait for the viewer before it is given up on.
    static constexpr UINT kSendTimeoutMs = 2000;

    void WriteMessage(std::u16string_view line, std::uint8_t kind);
    HWND LaunchViewer();

    bool StartFailed() const { return startFailed_; }
    bool ViewerUnresponsive() const { return viewerUnresponsive_; }

private:
    // Set once starting the viewer failed, or a started viewer showed no
    // window in time: later lines only look for its window.
    bool startFailed_ = false;
    // Set once a start was tried: the viewer is started at most once a run.
    bool started_ = false;
    // Set once the viewer let a record time out: the run's later lines are dropped,
    // so a hung viewer cannot hold up a launch.
    bool viewerUnresponsive_ = false;
};

}  // namespace tarnlink
