#include "app/Launching.h"

#include <windows.h>
#include <shellapi.h>

#include "core/launch/LaunchMessages.h"
#include "core/launch/LaunchResult.h"
#include "win32/Application.h"
#include "win32/ComApartment.h"
#include "win32/Environment.h"
#include "win32/WideText.h"

namespace tarnlink {

void LaunchTarget(const LaunchRequest& request) {
    const ShellTarget target = ShellTargetFor(request.path, ExpandEnvStrings);
    LaunchTarget(target.file, request.params, target.folder);
}

void LaunchTarget(const std::u16string& file, const std::u16string& params, const std::u16string& folder) {
    // As ShellExecuteEx's documentation asks: COM initialised first, in a
    // single-threaded apartment, which some shell extensions require.
    const win32::ComApartment apartment(win32::ComApartment::Kind::Com);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The process ends right after this call: NOASYNC makes the shell finish
    // the launch (a DDE conversation, an asynchronous handler) before it
    // returns. FLAG_NO_UI keeps ShellExecute's own behaviour, which shows no
    // error box of the shell's: the German message below is the only report.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = win32::ApplicationWindow();
    info.lpVerb = nullptr;  // the target's default verb
    // Empty texts travel as empty strings, never as null pointers.
    info.lpFile = win32::Wide(file);
    info.lpParameters = win32::Wide(params);
    info.lpDirectory = win32::Wide(folder);
    info.nShow = SW_SHOWNORMAL;
    // Not a code (above 32) until the shell stores one on failure, so a failure
    // that stores none is not read as code 0.
    info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
    const bool succeeded = ::ShellExecuteExW(&info) != FALSE;
    const DWORD lastError = succeeded ? 0 : ::GetLastError();
    const auto code = LaunchFailureCode(succeeded, reinterpret_cast<INT_PTR>(info.hInstApp), lastError);
    if (!code) return;
    win32::ShowMessage(LaunchErrorMessage(*code));
}

std::u16string ExpandEnvStrings(const std::u16string& text) { return win32::ExpandEnvironment(text); }

}  // namespace tarnlink
