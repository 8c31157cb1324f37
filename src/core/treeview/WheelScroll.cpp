#include "core/treeview/WheelScroll.h"

#include <algorithm>

namespace tarnlink {

int WheelRows::Take(int delta, std::uint32_t linesPerNotch, int pageRows) {
    if (linesPerNotch == 0 || delta == 0) return 0;
    const std::int64_t perNotch =
        linesPerNotch == kWheelScrollsPage ? std::max(1, pageRows) : static_cast<std::int64_t>(linesPerNotch);
    if ((remainder_ > 0 && delta < 0) || (remainder_ < 0 && delta > 0)) remainder_ = 0;
    remainder_ += static_cast<std::int64_t>(delta) * perNotch;
    const std::int64_t rows = remainder_ / kWheelNotch;  // whole rows, towards zero
    remainder_ -= rows * kWheelNotch;
    // A forward turn (positive delta) scrolls up.
    return static_cast<int>(std::clamp<std::int64_t>(-rows, -1'000'000, 1'000'000));
}

}  // namespace tarnlink
