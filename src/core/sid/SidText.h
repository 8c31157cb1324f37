#pragma once
// The textual form of a security identifier, "S-1-5-21-...", as the window
// uses it to reach the current user's hive under HKEY_USERS. The Win32 side
// takes the parts out of the token's SID; the text is made here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnlink {

struct SidParts {
    std::uint8_t revision = 1;
    std::array<std::uint8_t, 6> identifierAuthority{};
    std::vector<std::uint32_t> subAuthorities;
};

inline constexpr std::uint8_t kSidRevision = 1;
inline constexpr std::size_t kSidMaxSubAuthorities = 15;
inline constexpr unsigned long kErrorInsufficientBuffer = 122;
// The buffer the program hands over: 261 characters.
inline constexpr std::uint32_t kSidTextBufferBytes = 522;

// As the system judges it: revision 1 and at most 15 sub-authorities.
bool IsValidSid(const SidParts& sid);

// The buffer size in bytes the text of a SID with `subAuthorityCount`
// sub-authorities is given: (12 n + 28) x 2, always room for the text and its NUL.
std::uint32_t SidTextBufferBytesFor(std::size_t subAuthorityCount);

enum class SidTextResult {
    ok,
    invalidSid,
    insufficientBuffer,  // bufferBytes now holds the size needed; the caller sets ERROR_INSUFFICIENT_BUFFER
};

// "S-1-" (the revision is always written as 1), the identifier authority
// (decimal from its last four bytes, big-endian; or "0x" and all six bytes as
// lower-case hex when its first or second byte is not 0), then "-" and each
// sub-authority in decimal. `bufferBytes` is the caller's buffer size in bytes.
SidTextResult SidToText(const SidParts& sid, std::u16string& text, std::uint32_t& bufferBytes);

}  // namespace tarnlink
