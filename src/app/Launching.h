#pragma once
// Starting a target through the shell, and the German report when it refuses.
#include <string>
#include <string_view>

namespace tarnlink {

// ShellExecuteEx with the default verb, waiting for the launch to complete
// (the process ends right after). `fileName` is found relative to `folder`.
// A refusal is shown once in a message box, keyed by the ShellExecute code.
void LaunchTarget(const std::u16string& fileName, const std::u16string& params, const std::u16string& folder);

// Every %NAME% reference replaced by the variable's value; empty when the
// system cannot expand the text.
std::u16string ExpandEnvStrings(const std::u16string& text);

}  // namespace tarnlink
