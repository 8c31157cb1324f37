#include "core/entries/DroppedShortcut.h"

#include "core/text/Text.h"

namespace tarnlink {

namespace {

// A folder as the file system compares it: expanded, without trailing
// separators, in upper case.
std::u16string FolderForComparison(std::u16string_view folder, const TextFunction& expand,
                                   const TextFunction& upperCase) {
    std::u16string text = upperCase(expand(std::u16string(folder)));
    for (char16_t& c : text) {
        if (c == u'/') c = u'\\';
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    while (!text.empty() && text.back() == u'\\') text.pop_back();
    return text;
}

bool StartsElsewhere(const ShortcutFields& shortcut, const TextFunction& expand, const TextFunction& upperCase) {
    if (shortcut.workingFolder.empty()) return false;
    return FolderForComparison(shortcut.workingFolder, expand, upperCase) !=
           FolderForComparison(FolderPart(shortcut.target), expand, upperCase);
}

}  // namespace

bool StaysShortcut(const ShortcutFields& shortcut, const TextFunction& expand, const TextFunction& upperCase) {
    return shortcut.advertised || shortcut.shellObjectTarget || shortcut.runAsAdministrator ||
           shortcut.showCommand != kShowNormal || !shortcut.appUserModelId.empty() ||
           StartsElsewhere(shortcut, expand, upperCase);
}

DroppedShortcutUse UseOfDroppedShortcut(bool read, const ShortcutFields& shortcut, const TextFunction& expand,
                                        const TextFunction& upperCase) {
    if (!read) return DroppedShortcutUse::Nothing;
    // Neither a path nor a shell object: the shortcut would start nothing.
    if (shortcut.target.empty() && !shortcut.shellObjectTarget && !shortcut.advertised) {
        return DroppedShortcutUse::Nothing;
    }
    return StaysShortcut(shortcut, expand, upperCase) ? DroppedShortcutUse::Shortcut : DroppedShortcutUse::Target;
}

ShortcutEntry TargetEntry(const ShortcutFields& shortcut) {
    return ShortcutEntry{shortcut.target, shortcut.arguments, shortcut.iconPath};
}

ShortcutEntry ShortcutCopyEntry(std::u16string_view copyPath) {
    return ShortcutEntry{std::u16string(copyPath), {}, std::u16string(copyPath)};
}

}  // namespace tarnlink
