#pragma once
// The number field with up and down arrows: which characters it takes, how
// the arrows step, and what leaving it does to an out-of-range number.
#include <optional>
#include <string>
#include <string_view>

namespace tarnlink {

struct SpinRange {
    int minimum;
    int maximum;
};

// Digits, signs and the decimal separator; control characters (backspace,
// clipboard keys) always pass.
bool IsSpinEditCharacter(char16_t character, char16_t decimalSeparator);

// A whole number: optional blanks, an optional sign, decimal digits, within
// 32 bits. Anything else is none.
std::optional<int> ParseWholeNumber(std::u16string_view text);

// The text after one arrow step: the current number (the minimum when the text
// is not a number) plus `delta`, kept within the range.
std::u16string SpinStepText(std::u16string_view text, int delta, SpinRange range);

// Leaving the field moves a whole number outside the range to the nearer
// bound; other text stays as it is (none: leave the text unchanged).
std::optional<std::u16string> SpinExitText(std::u16string_view text, SpinRange range);

}  // namespace tarnlink
