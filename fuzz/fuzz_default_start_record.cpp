// Any defaultstart.dat: decoding never reads past the data, and whatever it
// accepts encodes back to the same leading bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/defaultstart/DefaultStartRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = tarnlink::DecodeDefaultStartRecord({data, size});
    if (!record) return 0;
    const auto bytes = tarnlink::EncodeDefaultStartRecord(record->path, record->escapedParams);
    if (bytes.size() > size || std::memcmp(bytes.data(), data, bytes.size()) != 0) std::abort();
    return 0;
}
