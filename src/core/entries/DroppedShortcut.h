#pragma once
// What a dropped shortcut (.lnk) becomes: the shortcut as the shell link reads
// it, whether the entry must start the shortcut itself, and the entry made
// from its target otherwise.
#include <functional>
#include <string>
#include <string_view>

namespace tarnlink {

// The show command of a shortcut that opens its window normally (SW_SHOWNORMAL).
inline constexpr int kShowNormal = 1;

struct ShortcutFields {
    std::u16string target;         // the target's path; empty for a target that is no file-system object
    std::u16string arguments;      // whole, however long
    std::u16string workingFolder;  // the start-in folder, as stored (it may name environment variables)
    // The icon file with environment references expanded; where the shortcut
    // names none: the target, or for an advertised shortcut the shortcut itself.
    std::u16string iconPath;
    // A Windows Installer ("advertised") shortcut: its target path names a
    // file under the Installer folder, not the program; only the shell can
    // start it, through the shortcut.
    bool advertised = false;
    // What only the shell applies when it starts the shortcut. Whatever the
    // system cannot read counts as absent.
    bool runAsAdministrator = false;  // "Run as administrator" (SLDF_RUNAS_USER)
    int showCommand = kShowNormal;
    std::u16string appUserModelId;  // the app identity (PKEY_AppUserModel_ID)
    // The target is a shell object with no file-system path ("This PC", a
    // Control Panel item, a Store app): an ID list only.
    bool shellObjectTarget = false;
    bool operator==(const ShortcutFields&) const = default;
};

// How the system spells a folder: `expand` replaces environment references,
// `upperCase` upper-cases the letters beyond ASCII by the system's rules
// (ASCII letters are compared without regard to case here already).
using TextFunction = std::function<std::u16string(const std::u16string&)>;

// Whether a shortcut carries something its target alone would lose: a
// start-in folder other than its target's folder (both expanded, letter case
// and a trailing separator aside), "Run as administrator", a show command
// other than SW_SHOWNORMAL, an app identity, a target with no file-system
// path, or an installer's advertisement.
bool StaysShortcut(const ShortcutFields& shortcut, const TextFunction& expand, const TextFunction& upperCase);

enum class DroppedShortcutUse {
    Nothing,   // unreadable, or it names nothing to start
    Target,    // an entry of its target (TargetEntry)
    Shortcut,  // an entry of a copy of the shortcut (ShortcutCopyEntry)
};
DroppedShortcutUse UseOfDroppedShortcut(bool read, const ShortcutFields& shortcut, const TextFunction& expand,
                                        const TextFunction& upperCase);

struct ShortcutEntry {
    std::u16string path;
    std::u16string params;
    std::u16string iconSource;
    bool operator==(const ShortcutEntry&) const = default;
};

// The target, its arguments and its icon.
ShortcutEntry TargetEntry(const ShortcutFields& shortcut);
// The copy itself, with no parameters of its own (the shortcut carries its
// arguments); its picture is the shortcut's.
ShortcutEntry ShortcutCopyEntry(std::u16string_view copyPath);

}  // namespace tarnlink
