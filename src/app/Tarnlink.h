#pragma once
// The program entry: picks the mode from the first argument and runs it.
#include <string_view>

namespace tarnlink {

// Runs one start of the program for this command line; returns the exit code.
int RunTarnlink(std::u16string_view commandLine);

}  // namespace tarnlink
