#include "core/launch/LaunchResult.h"

namespace tarnlink {

namespace {

// Win32 error codes and the ShellExecute codes that stand for them.
struct ErrorCode {
    std::uint32_t win32;
    std::int32_t shell;
};
constexpr ErrorCode kCodes[] = {
    {2, 2},        // ERROR_FILE_NOT_FOUND: SE_ERR_FNF
    {3, 3},        // ERROR_PATH_NOT_FOUND: SE_ERR_PNF
    {5, 5},        // ERROR_ACCESS_DENIED: SE_ERR_ACCESSDENIED
    {8, 8},        // ERROR_NOT_ENOUGH_MEMORY: SE_ERR_OOM
    {11, 11},      // ERROR_BAD_FORMAT
    {32, 26},      // ERROR_SHARING_VIOLATION: SE_ERR_SHARE
    {1155, 31},    // ERROR_NO_ASSOCIATION: SE_ERR_NOASSOC
    {1156, 29},    // ERROR_DDE_FAIL: SE_ERR_DDEFAIL
    {1157, 32},    // ERROR_DLL_NOT_FOUND: SE_ERR_DLLNOTFOUND
};

}  // namespace

std::optional<std::int32_t> LaunchFailureCode(bool succeeded, std::intptr_t instApp, std::uint32_t lastError) {
    // Success is the function's answer: hInstApp is only promised on failure.
    if (succeeded) return std::nullopt;
    if (instApp >= 0 && instApp <= 32) return static_cast<std::int32_t>(instApp);
    for (const ErrorCode& code : kCodes) {
        if (code.win32 == lastError) return code.shell;
    }
    return static_cast<std::int32_t>(lastError);
}

}  // namespace tarnlink
