#include "core/entries/DroppedShortcut.h"

namespace tarnlink {

std::optional<ShortcutEntry> EntryFromShortcut(std::u16string_view shortcutPath, bool read,
                                               const ShortcutFields& shortcut) {
    if (!read) return std::nullopt;
    if (shortcut.advertised) return ShortcutEntry{std::u16string(shortcutPath), {}, shortcut.iconPath};
    // An entry without a path would launch nothing.
    if (shortcut.target.empty()) return std::nullopt;
    return ShortcutEntry{shortcut.target, shortcut.arguments, shortcut.iconPath};
}

}  // namespace tarnlink
