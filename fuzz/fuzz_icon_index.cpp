// Any IconInfo.dat: decoding never reads past the data, reads no more records
// than the file holds, never hands an invalid name to the file reader, and the
// valid names it finds encode back to the bytes they came from.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/iconstore/IconStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto records = tarnlink::DecodeIconIndex({data, size});
    if (size >= 4 && records.size() > (size - 4) / 16) std::abort();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        if (!tarnlink::IsIconName(*records[i])) std::abort();
        const auto bytes = tarnlink::EncodeIconIndex(std::vector<std::u16string>{*records[i]});
        if (std::memcmp(bytes.data() + 4, data + 4 + 16 * i, 16) != 0) std::abort();
    }
    std::size_t asked = 0;
    const auto pictures = tarnlink::LoadIconPictures({data, size}, [&](std::u16string_view name) {
        if (name.size() != 12 || !tarnlink::IsIconName(name.substr(0, 8))) std::abort();
        ++asked;
        return std::optional<std::vector<std::uint8_t>>();
    });
    if (pictures.size() != records.size() || asked > records.size()) std::abort();
    return 0;
}
