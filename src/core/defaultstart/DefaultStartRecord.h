#pragma once
// defaultstart.dat: the entry a bare start launches. Two length-prefixed
// UTF-16LE texts, the path and the escaped parameters, and nothing else.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnlink {

inline constexpr std::u16string_view kDefaultStartFileName = u"defaultstart.dat";

struct DefaultStartRecord {
    std::u16string path;
    std::u16string escapedParams;  // as stored: double quotes already turned into single quotes
};

std::vector<std::uint8_t> EncodeDefaultStartRecord(std::u16string_view path, std::u16string_view escapedParams);

// No record for a damaged file (odd, negative or oversized counts, a short
// file) and for one whose path is empty: both mean "open the window".
// Bytes behind the parameters are ignored.
std::optional<DefaultStartRecord> DecodeDefaultStartRecord(std::span<const std::uint8_t> bytes);

}  // namespace tarnlink
