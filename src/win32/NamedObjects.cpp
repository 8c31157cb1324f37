#include "win32/NamedObjects.h"

#include <ntsecapi.h>

#include <cstring>

#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

// The process's user SID, copied out of its token.
std::vector<std::uint8_t> ProcessUserSid() {
    KernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return {};
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<std::uint8_t> buffer(size);
    if (!::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    if (!::IsValidSid(sid)) return {};
    const DWORD length = ::GetLengthSid(sid);
    std::vector<std::uint8_t> copy(length);
    if (!::CopySid(length, copy.data(), sid)) return {};
    return copy;
}

}  // namespace

OwnUserSecurity::OwnUserSecurity() : sid_(ProcessUserSid()) {
    if (sid_.empty()) return;
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + static_cast<DWORD>(sid_.size());
    acl_.resize(aclSize);
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    if (!::InitializeAcl(acl, aclSize, ACL_REVISION)) return;
    if (!::AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid_.data())) return;
    if (!::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)) return;
    if (!::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE)) return;
    attributes_.nLength = sizeof(attributes_);
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
    valid_ = true;
}

NamedMutex::NamedMutex(const std::u16string& name) {
    OwnUserSecurity security;
    handle_.Reset(::CreateMutexW(security.Attributes(), FALSE, Wide(name)));
}

NamedMutex::~NamedMutex() { Release(); }

bool NamedMutex::TryTake(DWORD milliseconds) {
    if (!handle_) return false;
    if (held_) return true;
    const DWORD result = ::WaitForSingleObject(handle_.Get(), milliseconds);
    // WAIT_ABANDONED: its holder died; the folder's files are as that process
    // left them, which every writer keeps whole.
    held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return held_;
}

void NamedMutex::Release() {
    if (held_) ::ReleaseMutex(handle_.Get());
    held_ = false;
}

SharedBlock::SharedBlock(const std::u16string& name, std::span<const std::uint8_t> bytes) {
    OwnUserSecurity security;
    KernelHandle mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, security.Attributes(), PAGE_READWRITE, 0,
                                              static_cast<DWORD>(bytes.size()), Wide(name)));
    if (!mapping) return;
    void* view = ::MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, bytes.size());
    if (!view) return;
    std::memcpy(view, bytes.data(), bytes.size());
    ::UnmapViewOfFile(view);
    handle_ = std::move(mapping);
}

std::optional<std::vector<std::uint8_t>> SharedBlock::Read(const std::u16string& name, std::size_t size) {
    const KernelHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, Wide(name)));
    if (!mapping) return std::nullopt;
    const void* view = ::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, size);
    if (!view) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    std::memcpy(bytes.data(), view, size);
    ::UnmapViewOfFile(view);
    return bytes;
}

std::uint64_t RandomSecret() {
    std::uint64_t secret = 0;
    if (::RtlGenRandom(&secret, sizeof(secret)) && secret != 0) return secret;
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    return (static_cast<std::uint64_t>(counter.QuadPart) << 16) ^ ::GetCurrentProcessId() ^ 0x9E3779B97F4A7C15ull;
}

}  // namespace tarnlink::win32
