// Any WM_COPYDATA bytes a program sends the open window: decoding never reads
// past them, and what it accepts is exactly what encoding it gives back, with
// paths the window may add (none empty, none with a NUL, none too long).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/instance/HandOver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto handOver = tarnlink::DecodeHandOver({data, size});
    if (!handOver) return 0;
    if (handOver->paths.size() > tarnlink::kMaxHandOverPaths) std::abort();
    for (const std::u16string& path : handOver->paths) {
        if (path.empty() || path.size() > tarnlink::kMaxHandOverPathLength) std::abort();
        if (path.find(u'\0') != std::u16string::npos) std::abort();
    }
    const auto bytes = tarnlink::EncodeHandOver(*handOver);
    if (bytes.size() != size || std::memcmp(bytes.data(), data, size) != 0) std::abort();
    return 0;
}
