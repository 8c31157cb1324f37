#pragma once
// Little-endian reading and writing of the program's binary files.
// The reader never reads past its span: every read reports whether the bytes were there.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnlink {

class ByteWriter {
public:
    void WriteU8(std::uint8_t value) { bytes_.push_back(value); }
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    // UTF-16LE code units, no terminator.
    void WriteUtf16(std::u16string_view text);
    // A signed 32-bit byte count (twice the code units), then the text.
    void WriteCountedText(std::u16string_view text);
    // Overwrites four bytes already written (for sizes known only afterwards).
    void PatchU32(std::size_t offset, std::uint32_t value);

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadBytes(std::size_t count, std::span<const std::uint8_t>& out);
    bool ReadUtf16(std::size_t codeUnits, std::u16string& text);
    // Fails on a negative or odd count and on a count larger than what is left.
    bool ReadCountedText(std::u16string& text);
    bool Skip(std::size_t count);

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace tarnlink
