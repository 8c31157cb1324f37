#include "core/defaultstart/DefaultStartRecord.h"

#include "core/binary/ByteIo.h"

namespace tarnlink {

std::vector<std::uint8_t> EncodeDefaultStartRecord(std::u16string_view path, std::u16string_view escapedParams) {
    ByteWriter writer;
    writer.WriteCountedText(path);
    writer.WriteCountedText(escapedParams);
    return writer.Take();
}

std::optional<DefaultStartRecord> DecodeDefaultStartRecord(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    DefaultStartRecord record;
    if (!reader.ReadCountedText(record.path) || !reader.ReadCountedText(record.escapedParams)) return std::nullopt;
    if (record.path.empty()) return std::nullopt;
    return record;
}

}  // namespace tarnlink
