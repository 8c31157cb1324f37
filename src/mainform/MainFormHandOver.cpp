// What a later start of the same storage folder hands to the open window: a
// second configuration start brings it to the front, add mode's paths become
// entries here, as edits that the next update publishes.
#include "core/instance/HandOver.h"
#include "mainform/MainForm.h"
#include "win32/DroppedFiles.h"

namespace tarnlink {

LRESULT TForm1::OnCopyData(const COPYDATASTRUCT& data) {
    // Any program may send WM_COPYDATA: only a well-formed request that
    // carries this window's secret, which only the user's own processes can
    // read, is taken; the rest is ignored.
    if (!handOverSecret_ || data.dwData != kHandOverMagic || data.lpData == nullptr ||
        data.cbData > kMaxHandOverBytes) {
        return FALSE;
    }
    const auto handOver =
        DecodeHandOver(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data.lpData), data.cbData));
    if (!handOver || handOver->secret != *handOverSecret_) return FALSE;
    if (handOver->request == HandOverRequest::Add) {
        // Added once no command or message box is running: the sender does
        // not wait for the user.
        handedOver_.insert(handedOver_.end(), handOver->paths.begin(), handOver->paths.end());
        ::PostMessageW(window_, kAddHandedOverMessage, 0, 0);
    } else {
        BringToFront();
    }
    return TRUE;
}

void TForm1::AddHandedOverPaths() {
    // Posted again when the command ends (RunCommand) or the window is enabled again (WM_ENABLE).
    if (handedOver_.empty() || runningCommands_ > 0 || !window_ || !::IsWindowEnabled(window_)) return;
    const std::vector<std::u16string> paths = std::exchange(handedOver_, {});
    bool all = true;
    RunCommand([&] { all = entries_.AddHandedOverPaths(paths, win32::FileSystemFolders()); });
    // The limit said so once: the rest of a flood that arrived meanwhile goes too.
    if (!all) handedOver_.clear();
    BringToFront();
}

void TForm1::BringToFront() {
    if (::IsIconic(window_)) ::ShowWindow(window_, SW_RESTORE);
    // Allowed because the starting process passed its right on (AllowSetForegroundWindow).
    ::SetForegroundWindow(window_);
}

}  // namespace tarnlink
