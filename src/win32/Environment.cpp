#include "win32/Environment.h"

#include <windows.h>

#include <vector>

#include "win32/WideText.h"

namespace tarnlink::win32 {

std::u16string ExpandEnvironment(const std::u16string& text) {
    std::vector<wchar_t> buffer(32768);
    for (;;) {
        const DWORD needed = ::ExpandEnvironmentStringsW(Wide(text), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (needed == 0) return {};
        // Too small: the answer is the size the system needs, terminator included.
        // (The system caps expansions near 32K units, so this is a safety net.)
        if (needed > buffer.size()) {
            buffer.assign(needed, L'\0');
            continue;
        }
        return FromWide(buffer.data());
    }
}

}  // namespace tarnlink::win32
