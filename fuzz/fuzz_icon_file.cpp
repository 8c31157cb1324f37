// Any .ico file: reading never reads past the data; what it reads is a picture
// set with a 16x16 image first and only larger images of the entry picture
// sizes after it, which the writer stores and the reader gives back unchanged.
#include <cstdint>
#include <cstdlib>

#include "core/iconstore/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pictures = tarnlink::DecodeIcon({data, size});
    if (!pictures) return 0;
    const auto& images = pictures->Images();
    if (images.empty() || images.front().Width() != 16 || images.front().Height() != 16) std::abort();
    for (std::size_t i = 1; i < images.size(); ++i) {
        const int side = images[i].Width();
        if (images[i].Height() != side || side <= images[i - 1].Width() || side > tarnlink::kLargestPictureSize) {
            std::abort();
        }
    }
    const auto again = tarnlink::DecodeIcon(tarnlink::EncodeIcon(*pictures));
    if (!again || *again != *pictures) std::abort();
    return 0;
}
