#pragma once
// UTF-16 text helpers. Texts are std::u16string throughout, as the files and
// the shell use them; UTF-8 appears only at the edges (tests, what()).
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnlink {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

std::u16string ToDecimal(std::int64_t value);

// True when `text` begins with exactly these code units (case-sensitive).
constexpr bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
constexpr bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Every occurrence of `from` replaced by `to`.
std::u16string ReplaceAll(std::u16string_view text, char16_t from, char16_t to);

// Removes code units 0..32 at both ends.
std::u16string_view TrimControlAndSpace(std::u16string_view text);

// The name part of a path: the text after its last backslash or colon, or the
// whole path when it has neither.
std::u16string_view NamePart(std::u16string_view path);
// The folder part: the text up to and including the last backslash or colon.
std::u16string_view FolderPart(std::u16string_view path);

// A path that names one place whatever the current folder: a drive letter, a
// colon and a backslash (C:\...), or two leading backslashes (a UNC path
// \\server\share\..., also \\?\...).
bool IsFullPath(std::u16string_view path);
// Not a file system path but a name the shell resolves: a URL or shell name
// (a scheme of two or more letters, digits, '+', '-' or '.', beginning with a
// letter, then a colon: "https://...", "shell:Downloads", "mailto:...") or a
// shell namespace name beginning with "::". "C:x" is a drive, not a scheme.
bool IsShellName(std::u16string_view path);

}  // namespace tarnlink
