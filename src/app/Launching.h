#pragma once
// Starting a target through the shell, and the German report when it refuses.
#include <string>
#include <string_view>

#include "core/launch/CommandLine.h"

namespace tarnlink {

// Launches what a link or the default-start record names: the shell gets the
// full, expanded path of a file system target (ShellTargetFor), the
// parameters, and the expanded folder.
void LaunchTarget(const LaunchRequest& request);

// ShellExecuteEx with the default verb in a COM apartment of its own, waiting
// for the launch to complete (the process ends right after). A refusal is
// shown once in a message box, keyed by the ShellExecute code.
void LaunchTarget(const std::u16string& file, const std::u16string& params, const std::u16string& folder);

// Every %NAME% reference replaced by the variable's value; empty when the
// system cannot expand the text.
std::u16string ExpandEnvStrings(const std::u16string& text);

}  // namespace tarnlink
