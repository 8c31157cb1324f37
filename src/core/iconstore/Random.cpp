#include "core/iconstore/Random.h"

namespace tarnlink {

LinearCongruentialRandom& ProgramRandom() {
    static LinearCongruentialRandom random;
    return random;
}

std::u16string RandomName(std::size_t length, std::u16string_view alphabet, LinearCongruentialRandom& random) {
    std::u16string name;
    if (alphabet.empty()) return name;
    name.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        name += alphabet[random.Below(static_cast<std::uint32_t>(alphabet.size()))];
    }
    return name;
}

}  // namespace tarnlink
