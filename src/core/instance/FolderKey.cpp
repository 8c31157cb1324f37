#include "core/instance/FolderKey.h"

namespace tarnlink {

namespace {

constexpr std::u16string_view kUncPrefix = u"\\\\?\\UNC\\";
constexpr std::u16string_view kLongPrefix = u"\\\\?\\";

std::u16string HexDigits(std::uint64_t value) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text(16, u'0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

std::u16string ObjectName(std::u16string_view key, std::u16string_view suffix) {
    std::u16string name = u"Local\\Tarnlink-";
    name += HexDigits(FolderKeyHash(key));
    name += suffix;
    return name;
}

}  // namespace

std::u16string FolderKey(std::u16string_view finalPath) {
    std::u16string key;
    if (finalPath.starts_with(kUncPrefix)) {
        key = u"\\\\";
        key += finalPath.substr(kUncPrefix.size());
    } else if (finalPath.starts_with(kLongPrefix)) {
        key = finalPath.substr(kLongPrefix.size());
    } else {
        key = finalPath;
    }
    for (char16_t& c : key) {
        if (c == u'/') c = u'\\';
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    while (!key.empty() && key.back() == u'\\') key.pop_back();
    return key;
}

std::uint64_t FolderKeyHash(std::u16string_view key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char16_t unit : key) {
        for (const auto byte : {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)}) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::u16string FolderLockName(std::u16string_view key) { return ObjectName(key, u""); }

std::u16string WindowRecordName(std::u16string_view key) { return ObjectName(key, u"-window"); }

}  // namespace tarnlink
