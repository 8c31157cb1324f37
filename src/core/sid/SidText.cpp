#include "core/sid/SidText.h"

#include "core/text/Text.h"

namespace tarnlink {

bool IsValidSid(const SidParts& sid) {
    return sid.revision == kSidRevision && sid.subAuthorities.size() <= kSidMaxSubAuthorities;
}

std::uint32_t SidTextBufferBytesFor(std::size_t subAuthorityCount) {
    return static_cast<std::uint32_t>((12 * subAuthorityCount + 28) * 2);
}

SidTextResult SidToText(const SidParts& sid, std::u16string& text, std::uint32_t& bufferBytes) {
    if (!IsValidSid(sid)) return SidTextResult::invalidSid;
    const std::uint32_t needed = SidTextBufferBytesFor(sid.subAuthorities.size());
    if (bufferBytes < needed) {
        bufferBytes = needed;
        return SidTextResult::insufficientBuffer;
    }
    const auto& a = sid.identifierAuthority;
    text = u"S-1-";
    if (a[0] != 0 || a[1] != 0) {
        static constexpr char16_t kHex[] = u"0123456789abcdef";
        text += u"0x";
        for (std::uint8_t byte : a) {
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        }
    } else {
        const std::uint32_t value = (std::uint32_t{a[2]} << 24) | (std::uint32_t{a[3]} << 16) |
                                    (std::uint32_t{a[4]} << 8) | std::uint32_t{a[5]};
        text += ToDecimal(value);
    }
    for (std::uint32_t sub : sid.subAuthorities) {
        text += u'-';
        text += ToDecimal(sub);
    }
    return SidTextResult::ok;
}

}  // namespace tarnlink
