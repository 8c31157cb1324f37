#include "core/debugwire/DebugWireRecord.h"

#include "core/binary/ByteIo.h"

namespace tarnlink {

std::vector<std::uint8_t> EncodeDebugRecord(std::u16string_view line, std::uint8_t kind) {
    ByteWriter writer;
    writer.WriteU8(line == u"\u0003" ? 3 : 4);
    writer.WriteU8(static_cast<std::uint8_t>(kind + 1));
    writer.WriteUtf16(line);
    writer.WriteU8(0);
    return writer.Take();
}

}  // namespace tarnlink
