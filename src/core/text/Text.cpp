#include "core/text/Text.h"

namespace tarnlink {

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::uint32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > text.size()) {
                len = 1;
            } else {
                c = b & (0x7F >> len);
                for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
        }
        i += len;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::u16string ToDecimal(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string ReplaceAll(std::u16string_view text, char16_t from, char16_t to) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c == from) c = to;
    }
    return out;
}

std::u16string_view TrimControlAndSpace(std::u16string_view text) {
    while (!text.empty() && text.front() <= 32) text.remove_prefix(1);
    while (!text.empty() && text.back() <= 32) text.remove_suffix(1);
    return text;
}

namespace {
std::size_t AfterLastSeparator(std::u16string_view path) {
    const std::size_t pos = path.find_last_of(u"\\:");
    return pos == std::u16string_view::npos ? 0 : pos + 1;
}
}  // namespace

std::u16string_view NamePart(std::u16string_view path) { return path.substr(AfterLastSeparator(path)); }

std::u16string_view FolderPart(std::u16string_view path) { return path.substr(0, AfterLastSeparator(path)); }

namespace {
constexpr bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
constexpr bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

bool IsFullPath(std::u16string_view path) {
    if (StartsWith(path, u"\\\\")) return true;
    return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && path[2] == u'\\';
}

bool IsShellName(std::u16string_view path) {
    if (StartsWith(path, u"::")) return true;
    const std::size_t colon = path.find(u':');
    if (colon == std::u16string_view::npos || colon < 2 || !IsAsciiLetter(path[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char16_t c = path[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.') return false;
    }
    return true;
}

}  // namespace tarnlink
