#pragma once
// Environment references in texts the system hands out (shortcut icon paths,
// folders in link arguments).
#include <string>

namespace tarnlink::win32 {

// Every %NAME% reference replaced by the variable's value, as
// ExpandEnvironmentStringsW does (unknown references stay as they are);
// empty when the system cannot expand the text.
std::u16string ExpandEnvironment(const std::u16string& text);

}  // namespace tarnlink::win32
