// Any .ico file: reading never reads past the data; what it reads is a 16x16
// picture that the writer stores and the reader gives back unchanged.
#include <cstdint>
#include <cstdlib>

#include "core/iconstore/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = tarnlink::DecodeIcon({data, size});
    if (!picture) return 0;
    if (picture->Width() != 16 || picture->Height() != 16) std::abort();
    const auto again = tarnlink::DecodeIcon(tarnlink::EncodeIcon(*picture));
    if (!again || *again != *picture) std::abort();
    return 0;
}
