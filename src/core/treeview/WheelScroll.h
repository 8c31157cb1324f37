#pragma once
// Mouse-wheel deltas turned into whole rows. A notch is 120; precision
// touchpads send many smaller deltas, so the part of each that makes no whole
// row yet is kept for the next one (and dropped when the direction turns),
// and slow scrolling still moves the list.
#include <cstdint>

namespace tarnlink {

// The wheel setting "one screen at a time" (the system reports it as the
// largest unsigned number of lines).
inline constexpr std::uint32_t kWheelScrollsPage = 0xFFFFFFFFu;
inline constexpr int kWheelNotch = 120;

class WheelRows {
public:
    // Rows to scroll for one wheel message: positive down the list (the wheel
    // turned towards the user, a negative delta), negative up. `linesPerNotch`
    // is the user's setting (0: the wheel does not scroll), `pageRows` the rows
    // one screen shows.
    int Take(int delta, std::uint32_t linesPerNotch, int pageRows);
    void Reset() { remainder_ = 0; }

private:
    std::int64_t remainder_ = 0;  // in delta units times rows per notch
};

}  // namespace tarnlink
