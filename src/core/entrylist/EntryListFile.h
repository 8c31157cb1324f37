#pragma once
// settings.dat: the whole entry tree as a chunked little-endian stream.
//
//   signature  12 bytes: U+2045 'V' 'T' version ' ' U+2046 (UTF-16LE)
//   count       4 bytes: number of top-level nodes (version 2 only)
//   node chunks, one per top-level node, depth-first
//
// Every chunk is an 8-byte header (signed 32-bit type, signed 32-bit size of
// what follows) and its body. A node chunk (1) holds a base chunk (2: child
// count, row height, state flags, alignment, check state and type, and the
// children's node chunks), a record chunk (4: the TTreeData) and, for a
// non-empty name, a caption chunk (3: the name again).
//
// The functions work on bytes; the window reads and writes the file whole
// (a failed write leaves the previous file in place).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/binary/ByteIo.h"
#include "core/tree/Tree.h"

namespace tarnlink {

inline constexpr std::u16string_view kEntryListFileName = u"settings.dat";

// Node chunks nested deeper than this are refused on reading (a corrupt file,
// not a stack overflow) and on writing (never write what cannot be read back).
inline constexpr int kMaxEntryListDepth = 256;

inline constexpr std::u16string_view kEntryListNotEnoughData =
    u"Unable to load tree structure, not enough data available.";
inline constexpr std::u16string_view kEntryListWrongFormat = u"Unable to load tree structure, the format is wrong.";
inline constexpr std::u16string_view kEntryListUnknownVersion =
    u"Unable to load tree structure, the version is unknown.";
inline constexpr std::u16string_view kEntryListAnchorMissing = u"Stream data corrupt. A node's anchor chunk is missing.";
inline constexpr std::u16string_view kEntryListDataAfterEnd =
    u"Stream data corrupt. Unexpected data after node's end position.";
// The file ends inside something it announced.
inline constexpr std::u16string_view kStreamReadError = u"Stream read error";
// Damage that older readers did not check for.
inline constexpr std::u16string_view kEntryListBadChunkSize = u"Stream data corrupt. A chunk's size is invalid.";
inline constexpr std::u16string_view kEntryListNegativeTextLength =
    u"Stream data corrupt. A text's length is negative.";
inline constexpr std::u16string_view kEntryListNestedTooDeeply = u"Stream data corrupt. Nodes are nested too deeply.";
inline constexpr std::u16string_view kEntryListSaveTooDeep =
    u"Unable to save tree structure, the nodes are nested too deeply.";

// State bits that only mean something while the control runs; never stored.
inline constexpr std::uint16_t kTransientStateBits = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 9) | (1u << 13);

// The record chunk's body: Name, Path, Params as counted texts, the
// DefaultStart byte, IconIndex.
void VSTSaveNode(const Node& node, ByteWriter& out);

// Reads a record chunk's body, which `in` holds and nothing more. A level-1
// node gets its check box; DefaultStart 1 ticks it. A text whose count reaches
// past the chunk keeps what the chunk holds and ends the record there (the
// fields after it keep their defaults). Raises EReadError for a negative count.
void VSTLoadNode(const Tree& tree, Node& node, ByteReader& in);

// The whole file. Initialises nodes not initialised yet (which gives a level-1
// node its check box through the tree's init event). Raises EWriteError when
// the tree is nested deeper than kMaxEntryListDepth; nothing is written then.
std::vector<std::uint8_t> SaveEntryList(Tree& tree);

// Replaces the tree's contents with the file's, inside one update batch.
// Reads versions 0, 1 and 2. Every failure raises EReadError with one of the
// texts above; the tree then keeps the nodes read before the failure. In every
// case each node left in the tree is initialised and visible, has a check box
// exactly when it is at level 1, is ticked when its record says DefaultStart 1,
// and shows an expand state only when it has children.
void LoadEntryList(Tree& tree, std::span<const std::uint8_t> bytes);

}  // namespace tarnlink
