#include "support/UserSid.h"

#include <algorithm>
#include <vector>

#include "core/sid/SidText.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink {

bool SidToText(PSID sid, wchar_t* buffer, DWORD& bufferBytes) {
    if (!sid || !::IsValidSid(sid)) return false;
    SidParts parts;
    parts.revision = kSidRevision;
    const SID_IDENTIFIER_AUTHORITY* authority = ::GetSidIdentifierAuthority(sid);
    std::copy(std::begin(authority->Value), std::end(authority->Value), parts.identifierAuthority.begin());
    const UCHAR count = *::GetSidSubAuthorityCount(sid);
    for (UCHAR i = 0; i < count; ++i) parts.subAuthorities.push_back(*::GetSidSubAuthority(sid, i));

    std::u16string text;
    std::uint32_t size = bufferBytes;
    switch (tarnlink::SidToText(parts, text, size)) {
        case SidTextResult::ok:
            std::copy(text.begin(), text.end(), buffer);
            buffer[text.size()] = L'\0';
            return true;
        case SidTextResult::insufficientBuffer:
            bufferBytes = size;
            ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        case SidTextResult::invalidSid:
            break;
    }
    return false;
}

bool TokenUserSidText(HANDLE token, wchar_t* buffer, DWORD& bufferBytes) {
    DWORD needed = 0;
    // The first call only asks for the size.
    if (::GetTokenInformation(token, TokenUser, nullptr, 0, &needed) ||
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) {
        return false;
    }
    std::vector<BYTE> information(needed, 0);
    if (!::GetTokenInformation(token, TokenUser, information.data(), needed, &needed)) return false;
    return SidToText(reinterpret_cast<TOKEN_USER*>(information.data())->User.Sid, buffer, bufferBytes);
}

std::u16string CurrentUserSidText() {
    win32::KernelHandle token;
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, token.Receive())) {
        token.Release();
        if (::GetLastError() != ERROR_NO_TOKEN ||
            !::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Receive())) {
            token.Release();
            return {};
        }
    }
    std::vector<wchar_t> buffer(kSidTextBufferBytes / sizeof(wchar_t), L'\0');
    DWORD size = kSidTextBufferBytes;
    if (!TokenUserSidText(token.Get(), buffer.data(), size)) return {};
    return win32::FromWide(buffer.data());
}

}  // namespace tarnlink
