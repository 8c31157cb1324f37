#include "app/Launching.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "core/launch/LaunchMessages.h"
#include "win32/Application.h"
#include "win32/WideText.h"

namespace tarnlink {

void LaunchTarget(const std::u16string& fileName, const std::u16string& params, const std::u16string& folder) {
    // No COM apartment of our own: the launch modes create no COM objects,
    // and the shell sets up the apartment it needs for its extensions for the
    // length of the call. Joining one here would cost the launch a hidden
    // window (the apartment's) for nothing.
    // Empty texts travel as empty strings, never as null pointers.
    const HINSTANCE result = ::ShellExecuteW(win32::ApplicationWindow(), nullptr, win32::Wide(fileName),
                                             win32::Wide(params), win32::Wide(folder), SW_SHOWNORMAL);
    const auto code = static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
    if (code > 32) return;
    win32::ShowMessage(LaunchErrorMessage(code));
}

std::u16string ExpandEnvStrings(const std::u16string& text) {
    std::vector<wchar_t> buffer(32768);
    for (;;) {
        const DWORD needed =
            ::ExpandEnvironmentStringsW(win32::Wide(text), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (needed == 0) return {};
        // Too small: the answer is the size the system needs, terminator included.
        // (The system caps expansions near 32K units, so this is a safety net.)
        if (needed > buffer.size()) {
            buffer.assign(needed, L'\0');
            continue;
        }
        return win32::FromWide(buffer.data());
    }
}

}  // namespace tarnlink
