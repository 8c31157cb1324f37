#pragma once
// Starting a target through the shell, and the German report when it refuses.
#include <string>
#include <string_view>

namespace tarnlink {

// ShellExecute with the default verb. `fileName` is found relative to `folder`.
// A refusal (result 32 or less) is shown once in a message box.
void LaunchTarget(const std::u16string& fileName, const std::u16string& params, const std::u16string& folder);

// Every %NAME% reference replaced by the variable's value; empty when the
// system cannot expand the text.
std::u16string ExpandEnvStrings(const std::u16string& text);

}  // namespace tarnlink
