#pragma once
// What a launch through ShellExecuteEx answered, read as the result code of
// the older ShellExecute, whose numbers the launch messages are keyed by.
#include <cstdint>
#include <optional>

namespace tarnlink {

// `succeeded` is ShellExecuteEx's answer, `instApp` the structure's hInstApp
// after the call (an SE_ERR_ code of 32 or less on failure), `lastError` the
// thread's last error. None: the launch succeeded. Otherwise the code to
// report: hInstApp when it holds one; else the thread's error turned into the
// code ShellExecute would have answered for it (an unknown error is answered
// as itself, so the message shows its number).
std::optional<std::int32_t> LaunchFailureCode(bool succeeded, std::intptr_t instApp, std::uint32_t lastError);

}  // namespace tarnlink
