#pragma once
// Builds settings.dat bytes piece by piece for tests, with every chunk size
// computed here from its body, independently of the writer's size patching.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/binary/ByteIo.h"

namespace tarnlink::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes U32(std::uint32_t value) {
    ByteWriter out;
    out.WriteU32(value);
    return out.Take();
}

inline Bytes Signature(std::uint16_t version = 2, char16_t fifth = u' ') {
    ByteWriter out;
    for (char16_t unit : {u'\u2045', u'V', u'T', static_cast<char16_t>(version), fifth, u'\u2046'}) out.WriteU16(unit);
    return out.Take();
}

// A chunk whose size field says `size` whatever the body holds.
inline Bytes ChunkSized(std::int32_t type, std::int32_t size, const Bytes& body) {
    ByteWriter out;
    out.WriteI32(type);
    out.WriteI32(size);
    out.WriteBytes(body);
    return out.Take();
}

inline Bytes Chunk(std::int32_t type, const Bytes& body) {
    return ChunkSized(type, static_cast<std::int32_t>(body.size()), body);
}

struct BaseFields {
    std::uint32_t children = 0;
    std::uint16_t states = 0x0081;  // initialised, visible
    std::uint8_t checkState = 0;
    std::uint8_t checkType = 0;
    std::uint32_t height = 18;
    std::uint8_t align = 50;
};

inline Bytes BaseBody(const BaseFields& f) {
    ByteWriter out;
    out.WriteU32(f.children);
    out.WriteU32(f.height);
    out.WriteU16(f.states);
    out.WriteU8(f.align);
    out.WriteU8(f.checkState);
    out.WriteU8(f.checkType);
    out.WriteU32(0);
    return out.Take();
}

// The base chunk of version 0 and 1 files: 12 bytes, one byte of flags.
inline Bytes OldBaseBody(std::uint32_t children, std::uint8_t states, std::uint8_t checkState = 0,
                         std::uint8_t checkType = 0) {
    ByteWriter out;
    out.WriteU32(children);
    out.WriteU32(18);
    out.WriteU8(states);
    out.WriteU8(50);
    out.WriteU8(checkState);
    out.WriteU8(checkType);
    return out.Take();
}

inline Bytes Base(const BaseFields& f, const Bytes& childChunks = {}) {
    return Chunk(2, Cat({BaseBody(f), childChunks}));
}

inline Bytes RecordBody(std::u16string_view name, std::u16string_view path = {}, std::u16string_view params = {},
                        std::uint8_t defaultStart = 0, std::int32_t iconIndex = 0) {
    ByteWriter out;
    out.WriteCountedText(name);
    out.WriteCountedText(path);
    out.WriteCountedText(params);
    out.WriteU8(defaultStart);
    out.WriteI32(iconIndex);
    return out.Take();
}

inline Bytes Record(std::u16string_view name, std::u16string_view path = {}, std::u16string_view params = {},
                    std::uint8_t defaultStart = 0, std::int32_t iconIndex = 0) {
    return Chunk(4, RecordBody(name, path, params, defaultStart, iconIndex));
}

inline Bytes Caption(std::u16string_view name) {
    ByteWriter out;
    out.WriteUtf16(name);
    return Chunk(3, out.Take());
}

inline Bytes NodeChunk(std::initializer_list<Bytes> parts) { return Chunk(1, Cat(parts)); }

// A node as the writer makes it: base, record, and a caption for a non-empty name.
inline Bytes Named(std::u16string_view name, const BaseFields& f, const Bytes& childChunks = {},
                   std::u16string_view path = {}, std::u16string_view params = {}, std::int32_t iconIndex = 0) {
    return NodeChunk({Base(f, childChunks), Record(name, path, params, 0, iconIndex),
                      name.empty() ? Bytes{} : Caption(name)});
}

inline Bytes File(std::uint32_t count, std::initializer_list<Bytes> nodes) {
    return Cat({Signature(), U32(count), Cat(nodes)});
}

}  // namespace tarnlink::testing
