#include "core/binary/ByteIo.h"

namespace tarnlink {

void ByteWriter::WriteU16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::WriteU32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::WriteUtf16(std::u16string_view text) {
    for (char16_t c : text) WriteU16(c);
}

void ByteWriter::WriteCountedText(std::u16string_view text) {
    WriteI32(static_cast<std::int32_t>(text.size() * 2));
    WriteUtf16(text);
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

bool ByteReader::ReadU8(std::uint8_t& value) {
    if (Remaining() < 1) return false;
    value = bytes_[pos_++];
    return true;
}

bool ByteReader::ReadU16(std::uint16_t& value) {
    if (Remaining() < 2) return false;
    value = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& value) {
    if (Remaining() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
}

bool ByteReader::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::ReadBytes(std::size_t count, std::span<const std::uint8_t>& out) {
    if (Remaining() < count) return false;
    out = bytes_.subspan(pos_, count);
    pos_ += count;
    return true;
}

bool ByteReader::ReadUtf16(std::size_t codeUnits, std::u16string& text) {
    if (Remaining() / 2 < codeUnits) return false;
    text.resize(codeUnits);
    for (std::size_t i = 0; i < codeUnits; ++i) {
        text[i] = static_cast<char16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
    }
    return true;
}

bool ByteReader::ReadCountedText(std::u16string& text) {
    std::int32_t byteCount = 0;
    if (!ReadI32(byteCount)) return false;
    if (byteCount < 0 || byteCount % 2 != 0) return false;
    return ReadUtf16(static_cast<std::size_t>(byteCount) / 2, text);
}

bool ByteReader::Skip(std::size_t count) {
    if (Remaining() < count) return false;
    pos_ += count;
    return true;
}

}  // namespace tarnlink
