#pragma once
// What a dropped shortcut (.lnk) becomes: the shortcut as the shell link reads
// it, and the entry's path, parameters and picture source made from it.
#include <optional>
#include <string>
#include <string_view>

namespace tarnlink {

struct ShortcutFields {
    std::u16string target;         // the target's path; empty for a target that is no file-system object
    std::u16string arguments;      // whole, however long
    std::u16string workingFolder;
    // The icon file with environment references expanded; where the shortcut
    // names none: the target, or for an advertised shortcut the shortcut itself.
    std::u16string iconPath;
    // A Windows Installer ("advertised") shortcut: its target path names a
    // file under the Installer folder, not the program; only the shell can
    // start it, through the shortcut.
    bool advertised = false;
    bool operator==(const ShortcutFields&) const = default;
};

struct ShortcutEntry {
    std::u16string path;
    std::u16string params;
    std::u16string iconSource;
    bool operator==(const ShortcutEntry&) const = default;
};

// The entry a dropped shortcut at `shortcutPath` makes. An advertised shortcut
// launches the shortcut file itself (it carries its own arguments), with the
// shortcut's picture; any other gives its target, arguments and icon. None
// when the shortcut could not be read or names no target.
std::optional<ShortcutEntry> EntryFromShortcut(std::u16string_view shortcutPath, bool read,
                                               const ShortcutFields& shortcut);

}  // namespace tarnlink
