#include "core/entrylist/EntryListFile.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/errors/Errors.h"

namespace tarnlink {
namespace {

enum ChunkType : std::int32_t { kNodeChunk = 1, kBaseChunk = 2, kCaptionChunk = 3, kRecordChunk = 4 };

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kBaseBodySize = 17;        // version 2
constexpr std::size_t kOldBaseBodySize = 12;     // versions 0 and 1
constexpr std::uint16_t kCurrentVersion = 2;
constexpr std::array<char16_t, 6> kSignature = {u'\u2045', u'V', u'T', kCurrentVersion, u' ', u'\u2046'};

[[noreturn]] void Fail(std::u16string_view message) { throw EReadError(std::u16string(message)); }

// ---- Writing ----

// Writes (end - start - 8) into the size field of the chunk that starts at `start`.
void PatchChunkSize(ByteWriter& out, std::size_t start) {
    out.PatchU32(start + 4, static_cast<std::uint32_t>(out.Size() - start - kChunkHeaderSize));
}

void WriteNodeChunk(Tree& tree, Node& node, ByteWriter& out, int depth) {
    if (depth > kMaxEntryListDepth) throw EWriteError(std::u16string(kEntryListSaveTooDeep));
    tree.InitializeNode(node);

    const std::size_t nodeStart = out.Size();
    out.WriteI32(kNodeChunk);
    out.WriteI32(0);

    const std::size_t baseStart = out.Size();
    out.WriteI32(kBaseChunk);
    out.WriteI32(0);
    out.WriteU32(static_cast<std::uint32_t>(node.ChildCount()));
    out.WriteU32(node.NodeHeight());
    // Every written node is initialised and visible, whatever a loaded file said.
    out.WriteU16(static_cast<std::uint16_t>((node.States() & ~kTransientStateBits) | nsInitialized | nsVisible));
    out.WriteU8(node.Align());
    out.WriteU8(static_cast<std::uint8_t>(node.CheckState()));
    out.WriteU8(static_cast<std::uint8_t>(node.CheckType()));
    out.WriteU32(0);
    for (Node* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
        WriteNodeChunk(tree, *child, out, depth + 1);
    }
    PatchChunkSize(out, baseStart);

    // The record is never empty (three counts, a byte and an index), so the
    // record chunk is always there.
    const std::size_t recordStart = out.Size();
    out.WriteI32(kRecordChunk);
    out.WriteI32(0);
    VSTSaveNode(node, out);
    PatchChunkSize(out, recordStart);

    const std::u16string& caption = node.Data().Name;  // the first column's text
    if (!caption.empty()) {
        out.WriteI32(kCaptionChunk);
        out.WriteI32(static_cast<std::int32_t>(caption.size() * 2));
        out.WriteUtf16(caption);
    }
    PatchChunkSize(out, nodeStart);
}

// ---- Reading ----

// One record text: a byte count, then that many bytes. An odd count keeps
// count / 2 code units. Answers false when the chunk ended inside the text.
bool ReadRecordText(ByteReader& in, std::u16string& text) {
    std::int32_t count = 0;
    if (!in.ReadI32(count)) return false;
    if (count < 0) Fail(kEntryListNegativeTextLength);
    const std::size_t available = std::min(static_cast<std::size_t>(count), in.Remaining());
    in.ReadUtf16(available / 2, text);
    in.Skip(available % 2);
    return available == static_cast<std::size_t>(count);
}

// The record chunk's body; `isEntry` for a level-1 node.
void ReadRecord(Node& node, bool isEntry, ByteReader& in) {
    if (isEntry) node.SetCheckType(TCheckType::ctCheckBox);
    TTreeData& data = node.Data();
    if (!ReadRecordText(in, data.Name) || !ReadRecordText(in, data.Path) || !ReadRecordText(in, data.Params)) return;
    if (!in.ReadU8(data.DefaultStart)) return;
    if (data.DefaultStart == 1) node.SetCheckState(TCheckState::csCheckedNormal);
    in.ReadI32(data.IconIndex);
}

// Leaves every node as the window expects it after loading, also after a
// failed load: initialised and visible, a check box exactly at level 1, ticked
// when its record says DefaultStart 1 (even when a base chunk stood behind the
// record), and the has-children and expanded flags only on nodes that have
// children. Files the program writes come through unchanged.
void SettleLoadedNodes(Tree& tree, Node& node, int level) {
    tree.InitializeNode(node);
    node.SetCheckType(level == 1 ? TCheckType::ctCheckBox : TCheckType::ctNone);
    if (node.Data().DefaultStart == 1) node.SetCheckState(TCheckState::csCheckedNormal);
    std::uint16_t states = node.States() | nsVisible;
    if (node.ChildCount() > 0) {
        states |= nsHasChildren;
    } else {
        states &= static_cast<std::uint16_t>(~(nsHasChildren | nsExpanded));
    }
    node.SetStates(states);
    // The loader never nests deeper than kMaxEntryListDepth.
    for (Node* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
        SettleLoadedNodes(tree, *child, level + 1);
    }
}

void SettleLoadedNodes(Tree& tree) {
    for (Node* node = tree.GetFirst(); node != nullptr; node = node->NextSibling()) SettleLoadedNodes(tree, *node, 0);
}

class Loader {
public:
    Loader(Tree& tree, std::span<const std::uint8_t> bytes) : tree_(tree), bytes_(bytes), in_(bytes) {}

    void Run() {
        std::array<char16_t, 6> signature{};
        for (char16_t& unit : signature) {
            std::uint16_t value = 0;
            if (!in_.ReadU16(value)) Fail(kEntryListNotEnoughData);
            unit = value;
        }
        // The fifth code unit (a space) is not looked at: files that differ there load.
        if (signature[0] != kSignature[0] || signature[1] != kSignature[1] || signature[2] != kSignature[2] ||
            signature[5] != kSignature[5]) {
            Fail(kEntryListWrongFormat);
        }
        version_ = signature[3];
        if (version_ > kCurrentVersion) Fail(kEntryListUnknownVersion);

        std::uint32_t count = 0x7FFFFFFF;  // older files hold no count: read to the end
        if (version_ == kCurrentVersion && !in_.ReadU32(count)) Fail(kStreamReadError);

        // Nodes are made one by one as their chunks are met; a large count
        // reserves nothing.
        while (in_.Remaining() > 0 && count != 0) {
            --count;
            ReadNodeChunk(*tree_.AddChild(nullptr), bytes_.size(), 1);
        }
    }

private:
    // The end of a chunk of `size` bytes starting here, inside [.., parentEnd).
    std::size_t ChunkEnd(std::int32_t size, std::size_t parentEnd) const {
        if (size < 0) Fail(kEntryListBadChunkSize);
        const std::size_t end = in_.Position() + static_cast<std::size_t>(size);
        if (end > bytes_.size()) Fail(kStreamReadError);
        if (end > parentEnd) Fail(kEntryListDataAfterEnd);
        return end;
    }

    void SkipTo(std::size_t end) { in_.Skip(end - in_.Position()); }

    void ReadNodeChunk(Node& node, std::size_t parentEnd, int depth) {
        if (in_.Remaining() < kChunkHeaderSize) Fail(kStreamReadError);
        if (in_.Position() + kChunkHeaderSize > parentEnd) Fail(kEntryListAnchorMissing);
        std::int32_t type = 0;
        std::int32_t size = 0;
        in_.ReadI32(type);
        in_.ReadI32(size);
        if (type != kNodeChunk) Fail(kEntryListAnchorMissing);
        const std::size_t nodeEnd = ChunkEnd(size, parentEnd);

        while (in_.Position() < nodeEnd) {
            if (in_.Position() + kChunkHeaderSize > nodeEnd) Fail(kEntryListDataAfterEnd);
            in_.ReadI32(type);
            in_.ReadI32(size);
            const std::size_t chunkEnd = ChunkEnd(size, nodeEnd);
            switch (type) {
                case kBaseChunk: ReadBaseChunk(node, chunkEnd, depth); break;
                case kRecordChunk: {
                    // The record reader sees its chunk and nothing more; whatever
                    // it leaves unread is skipped.
                    ByteReader record(bytes_.subspan(in_.Position(), chunkEnd - in_.Position()));
                    if (size > 0) ReadRecord(node, depth == 2, record);
                    break;
                }
                case kCaptionChunk: {
                    std::u16string caption;
                    in_.ReadUtf16(static_cast<std::size_t>(size) / 2, caption);
                    node.Data().Name = std::move(caption);  // the new first-column text
                    break;
                }
                default: break;  // a chunk this reader does not know
            }
            SkipTo(chunkEnd);
        }
        // Unreachable with the checks above; kept as the format's own rule.
        if (in_.Position() != nodeEnd) Fail(kEntryListDataAfterEnd);
    }

    void ReadBaseChunk(Node& node, std::size_t baseEnd, int depth) {
        const bool old = version_ < kCurrentVersion;
        if (baseEnd - in_.Position() < (old ? kOldBaseBodySize : kBaseBodySize)) Fail(kEntryListBadChunkSize);
        std::uint32_t childCount = 0;
        std::uint32_t height = 0;
        std::uint16_t states = 0;
        std::uint8_t align = 0;
        std::uint8_t checkState = 0;
        std::uint8_t checkType = 0;
        in_.ReadU32(childCount);
        in_.ReadU32(height);
        if (old) {
            // One byte of flags whose bit 7 meant "selected"; visible was implied.
            std::uint8_t oldStates = 0;
            in_.ReadU8(oldStates);
            states = static_cast<std::uint16_t>(oldStates | ((oldStates & 0x80) != 0 ? nsSelected : nsVisible));
        } else {
            in_.ReadU16(states);
        }
        in_.ReadU8(align);
        in_.ReadU8(checkState);
        in_.ReadU8(checkType);
        if (!old) in_.Skip(4);  // reserved

        node.SetStates(states);
        node.SetNodeHeight(static_cast<std::uint16_t>(height));
        node.SetAlign(align);
        node.SetCheckState(static_cast<TCheckState>(checkState));
        node.SetCheckType(static_cast<TCheckType>(checkType));
        // Refused before the child exists, so a failed load never leaves a tree
        // deeper than the writer accepts.
        if (childCount > 0 && depth >= kMaxEntryListDepth) Fail(kEntryListNestedTooDeeply);
        for (std::uint32_t i = 0; i < childCount; ++i) {
            ReadNodeChunk(*tree_.AddChild(&node), baseEnd, depth + 1);
        }
    }

    Tree& tree_;
    std::span<const std::uint8_t> bytes_;
    ByteReader in_;
    std::uint16_t version_ = 0;
};

}  // namespace

void VSTSaveNode(const Node& node, ByteWriter& out) {
    const TTreeData& data = node.Data();
    out.WriteCountedText(data.Name);
    out.WriteCountedText(data.Path);
    out.WriteCountedText(data.Params);
    out.WriteU8(data.DefaultStart);
    out.WriteI32(data.IconIndex);
}

void VSTLoadNode(const Tree& tree, Node& node, ByteReader& in) { ReadRecord(node, tree.Level(node) == 1, in); }

std::vector<std::uint8_t> SaveEntryList(Tree& tree) {
    ByteWriter out;
    for (char16_t unit : kSignature) out.WriteU16(unit);
    out.WriteU32(static_cast<std::uint32_t>(tree.TopLevelCount()));
    for (Node* node = tree.GetFirst(); node != nullptr; node = node->NextSibling()) {
        WriteNodeChunk(tree, *node, out, 1);
    }
    return out.Take();
}

void LoadEntryList(Tree& tree, std::span<const std::uint8_t> bytes) {
    UpdateBatch batch(tree);
    tree.Clear();
    try {
        Loader(tree, bytes).Run();
    } catch (...) {
        SettleLoadedNodes(tree);
        throw;
    }
    SettleLoadedNodes(tree);
}

}  // namespace tarnlink
