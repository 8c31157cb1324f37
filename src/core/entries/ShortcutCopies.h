#pragma once
// The copies of dropped shortcuts that stay shortcuts: kept in the folder
// "shortcuts" of the storage folder, so the entry still starts when the user
// tidies the original away, under names of the icon files' form.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/iconstore/Random.h"

namespace tarnlink {

inline constexpr std::u16string_view kShortcutFolderName = u"shortcuts";
inline constexpr std::u16string_view kShortcutFileExtension = u".lnk";

// A new copy's file name: 8 characters of the icon names' alphabet, ".lnk".
std::u16string DrawShortcutCopyName(LinearCongruentialRandom& random);

// Whether `fileName` has exactly that form (letter case included: a name only
// another case or an 8.3 short name would match is someone else's file).
bool IsShortcutCopyName(std::u16string_view fileName);

// Whether `path` is a copy in `shortcutsFolder` (with its trailing backslash),
// spelled as the window writes it.
bool IsShortcutCopyPath(std::u16string_view path, std::u16string_view shortcutsFolder);

// `existingFiles`: the names of the files in the shortcuts folder; only copies
// (IsShortcutCopyName) are ever answered. `entryPaths`: the paths of every
// node of the list. A copy goes when no path names it; a path names it when
// its name part is the copy's name, letter case aside, so a path the user
// retyped in another case still keeps it.
std::vector<std::u16string> ShortcutCopiesToDelete(std::span<const std::u16string> existingFiles,
                                                   std::span<const std::u16string> entryPaths);

// A list moved with its folder still names the copies by their old full
// paths. When `path` names a copy in a folder "shortcuts" other than
// `shortcutsFolder` (with its trailing backslash), that copy is gone, and one
// of the same name lies in `shortcutsFolder`: the path of that one.
using FileExistsFunction = std::function<bool(const std::u16string&)>;
std::optional<std::u16string> MovedShortcutCopy(std::u16string_view path, std::u16string_view shortcutsFolder,
                                                const FileExistsFunction& fileExists);

}  // namespace tarnlink
