#pragma once
#include <cstdint>
#include <string>

namespace tarnlink {

// The German text shown when the shell refuses to start a target, chosen by
// ShellExecute's result code (32 or less).
std::u16string LaunchErrorMessage(std::int32_t code);

}  // namespace tarnlink
