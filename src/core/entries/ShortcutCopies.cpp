#include "core/entries/ShortcutCopies.h"

#include <set>

#include "core/iconstore/IconStore.h"
#include "core/text/Text.h"

namespace tarnlink {

namespace {

std::u16string AsciiLowerCase(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lower;
}

}  // namespace

std::u16string DrawShortcutCopyName(LinearCongruentialRandom& random) {
    return DrawIconName(random) + std::u16string(kShortcutFileExtension);
}

bool IsShortcutCopyName(std::u16string_view fileName) {
    return fileName.size() == kIconNameLength + kShortcutFileExtension.size() &&
           fileName.substr(kIconNameLength) == kShortcutFileExtension &&
           IsIconName(fileName.substr(0, kIconNameLength));
}

bool IsShortcutCopyPath(std::u16string_view path, std::u16string_view shortcutsFolder) {
    return FolderPart(path) == shortcutsFolder && IsShortcutCopyName(NamePart(path));
}

std::vector<std::u16string> ShortcutCopiesToDelete(std::span<const std::u16string> existingFiles,
                                                   std::span<const std::u16string> entryPaths) {
    // The copies' names are lower case; so are the names kept.
    std::set<std::u16string> named;
    for (const std::u16string& path : entryPaths) named.insert(AsciiLowerCase(NamePart(path)));
    std::vector<std::u16string> doomed;
    for (const std::u16string& file : existingFiles) {
        if (IsShortcutCopyName(file) && !named.count(file)) doomed.push_back(file);
    }
    return doomed;
}

}  // namespace tarnlink
