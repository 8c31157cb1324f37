#include "core/controls/SpinEditRules.h"

#include <algorithm>
#include <cstdint>

#include "core/text/Text.h"

namespace tarnlink {

bool IsSpinEditCharacter(char16_t character, char16_t decimalSeparator) {
    return character < u' ' || (character >= u'0' && character <= u'9') || character == u'+' || character == u'-' ||
           character == decimalSeparator;
}

std::optional<int> ParseWholeNumber(std::u16string_view text) {
    text = TrimControlAndSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::u16string SpinStepText(std::u16string_view text, int delta, SpinRange range) {
    const std::int64_t current = ParseWholeNumber(text).value_or(range.minimum);
    const std::int64_t next = std::clamp<std::int64_t>(current + delta, range.minimum, range.maximum);
    return ToDecimal(next);
}

std::optional<std::u16string> SpinExitText(std::u16string_view text, SpinRange range) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value || (*value >= range.minimum && *value <= range.maximum)) return std::nullopt;
    return ToDecimal(std::clamp(*value, range.minimum, range.maximum));
}

}  // namespace tarnlink
