#pragma once
// The payload of one WM_COPYDATA message to the external debug viewer.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnlink {

// Every line the program sends is of this kind.
inline constexpr std::uint8_t kDebugKindInfo = 2;

// marker (3 for the lone character U+0003, else 4), kind + 1, the text in
// UTF-16LE, a terminating zero byte: 2n + 3 bytes.
std::vector<std::uint8_t> EncodeDebugRecord(std::u16string_view line, std::uint8_t kind);

}  // namespace tarnlink
