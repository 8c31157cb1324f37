#pragma once
// Kernel objects that Tarnlink processes of one user share by name: a mutex
// that can be waited for, and a small block of bytes. Both are made with a
// DACL that lets in the process's own user alone, so another user's process
// in the same session can neither take the lock nor read the block.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win32/Handles.h"

namespace tarnlink::win32 {

// A security descriptor that grants every right to the process's user and
// nothing to anyone else; empty (the default security) when the token cannot
// be read.
class OwnUserSecurity {
public:
    OwnUserSecurity();
    OwnUserSecurity(const OwnUserSecurity&) = delete;
    OwnUserSecurity& operator=(const OwnUserSecurity&) = delete;
    SECURITY_ATTRIBUTES* Attributes() { return valid_ ? &attributes_ : nullptr; }

private:
    std::vector<std::uint8_t> sid_;
    std::vector<std::uint8_t> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool valid_ = false;
};

// A named mutex, released when the object goes if it was taken.
class NamedMutex {
public:
    // Opens the mutex of that name or makes it; an invalid object when neither works.
    explicit NamedMutex(const std::u16string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Waits up to `milliseconds` to take it. A mutex left by a process that
    // died counts as free and is taken. True when this thread holds it now.
    bool TryTake(DWORD milliseconds);
    bool Held() const { return held_; }
    void Release();

private:
    KernelHandle handle_;
    bool held_ = false;
};

// A named block of bytes in the paging file; it exists while any process
// holds it open, so it vanishes with the process that wrote it.
class SharedBlock {
public:
    // Makes the block (or opens it, when it exists) and writes `bytes` to it;
    // an invalid object when that fails.
    SharedBlock(const std::u16string& name, std::span<const std::uint8_t> bytes);
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // The first `size` bytes of the block of that name, or nothing when no
    // such block exists or it cannot be read.
    static std::optional<std::vector<std::uint8_t>> Read(const std::u16string& name, std::size_t size);

private:
    KernelHandle handle_;
};

// 64 bits from the system's random number generator (RtlGenRandom); from the
// clock and the process id when that fails.
std::uint64_t RandomSecret();

}  // namespace tarnlink::win32
