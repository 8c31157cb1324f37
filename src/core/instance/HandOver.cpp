#include "core/instance/HandOver.h"

#include "core/binary/ByteIo.h"

namespace tarnlink {

namespace {

void WriteU64(ByteWriter& writer, std::uint64_t value) {
    writer.WriteU32(static_cast<std::uint32_t>(value));
    writer.WriteU32(static_cast<std::uint32_t>(value >> 32));
}

bool ReadU64(ByteReader& reader, std::uint64_t& value) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (!reader.ReadU32(low) || !reader.ReadU32(high)) return false;
    value = (static_cast<std::uint64_t>(high) << 32) | low;
    return true;
}

// No NUL, and every surrogate in a pair of a high one and a low one.
bool IsWellFormedPath(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == 0) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeWindowRecord(const WindowRecord& record) {
    ByteWriter writer;
    writer.WriteU32(kWindowRecordMagic);
    writer.WriteU32(record.processId);
    WriteU64(writer, record.window);
    WriteU64(writer, record.secret);
    return writer.Take();
}

std::optional<WindowRecord> DecodeWindowRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kWindowRecordSize) return std::nullopt;
    ByteReader reader(bytes);
    std::uint32_t magic = 0;
    WindowRecord record;
    if (!reader.ReadU32(magic) || magic != kWindowRecordMagic) return std::nullopt;
    if (!reader.ReadU32(record.processId) || !ReadU64(reader, record.window) || !ReadU64(reader, record.secret)) {
        return std::nullopt;
    }
    return record;
}

std::vector<std::uint8_t> EncodeHandOver(const HandOver& handOver) {
    ByteWriter writer;
    writer.WriteU32(kHandOverMagic);
    writer.WriteU32(static_cast<std::uint32_t>(handOver.request));
    WriteU64(writer, handOver.secret);
    writer.WriteU32(static_cast<std::uint32_t>(handOver.paths.size()));
    for (const std::u16string& path : handOver.paths) {
        writer.WriteU32(static_cast<std::uint32_t>(path.size()));
        writer.WriteUtf16(path);
    }
    return writer.Take();
}

std::optional<HandOver> DecodeHandOver(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxHandOverBytes) return std::nullopt;
    ByteReader reader(bytes);
    std::uint32_t magic = 0;
    std::uint32_t request = 0;
    std::uint32_t count = 0;
    HandOver handOver;
    if (!reader.ReadU32(magic) || magic != kHandOverMagic) return std::nullopt;
    if (!reader.ReadU32(request) || !ReadU64(reader, handOver.secret) || !reader.ReadU32(count)) return std::nullopt;
    if (request == static_cast<std::uint32_t>(HandOverRequest::Show)) {
        if (count != 0) return std::nullopt;
    } else if (request == static_cast<std::uint32_t>(HandOverRequest::Add)) {
        if (count == 0 || count > kMaxHandOverPaths) return std::nullopt;
    } else {
        return std::nullopt;
    }
    handOver.request = static_cast<HandOverRequest>(request);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        std::u16string path;
        if (!reader.ReadU32(length) || length == 0 || length > kMaxHandOverPathLength) return std::nullopt;
        if (!reader.ReadUtf16(length, path) || !IsWellFormedPath(path)) return std::nullopt;
        handOver.paths.push_back(std::move(path));
    }
    if (reader.Remaining() != 0) return std::nullopt;
    return handOver;
}

}  // namespace tarnlink
