#pragma once
// What a second Tarnlink process hands to the open configuration window of
// its storage folder, and the record through which it finds that window.
//
// The window record (24 bytes, little-endian), kept by the window in a named
// block only the user's own processes can open:
//   u32 'TLW1' (0x31574C54), u32 process id, u64 window handle, u64 secret
// The hand-over (WM_COPYDATA's bytes, little-endian):
//   u32 'TLH1' (0x31484C54), u32 request (1 show, 2 add), u64 secret,
//   u32 path count, then per path: u32 length in code units, UTF-16LE units.
// The secret, drawn afresh by each window, is what tells the window that the
// sender could read its record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnlink {

inline constexpr std::uint32_t kWindowRecordMagic = 0x31574C54;
inline constexpr std::size_t kWindowRecordSize = 24;
inline constexpr std::uint32_t kHandOverMagic = 0x31484C54;
// Paths in one hand-over; a longer command line is handed over in several.
inline constexpr std::size_t kMaxHandOverPaths = 256;
// The longest path the system takes: 32,767 code units with the terminator.
inline constexpr std::size_t kMaxHandOverPathLength = 32766;
inline constexpr std::size_t kMaxHandOverBytes = 4u << 20;

struct WindowRecord {
    std::uint32_t processId = 0;
    std::uint64_t window = 0;
    std::uint64_t secret = 0;
    bool operator==(const WindowRecord&) const = default;
};

std::vector<std::uint8_t> EncodeWindowRecord(const WindowRecord& record);
// Nothing unless exactly a record of this form.
std::optional<WindowRecord> DecodeWindowRecord(std::span<const std::uint8_t> bytes);

enum class HandOverRequest : std::uint32_t {
    Show = 1,  // a second configuration start: come to the front
    Add = 2,   // add mode: add these paths, then come to the front
};

struct HandOver {
    HandOverRequest request = HandOverRequest::Show;
    std::uint64_t secret = 0;
    std::vector<std::u16string> paths;
    bool operator==(const HandOver&) const = default;
};

std::vector<std::uint8_t> EncodeHandOver(const HandOver& handOver);
// Nothing for anything that is not exactly a well-formed hand-over: a wrong
// magic or request, a show with paths or an add without, more than
// kMaxHandOverPaths paths, an empty or over-long path, a NUL or an unpaired
// surrogate in a path, a truncated message, bytes left over, more than
// kMaxHandOverBytes in all. The secret is the receiver's to compare.
std::optional<HandOver> DecodeHandOver(std::span<const std::uint8_t> bytes);

}  // namespace tarnlink
