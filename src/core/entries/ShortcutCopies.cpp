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

std::optional<std::u16string> MovedShortcutCopy(std::u16string_view path, std::u16string_view shortcutsFolder,
                                                const FileExistsFunction& fileExists) {
    const std::u16string_view name = NamePart(path);
    const std::u16string_view folder = FolderPart(path);
    const std::u16string inFolderName = u"\\" + std::u16string(kShortcutFolderName) + u"\\";
    if (!IsShortcutCopyName(name) || folder == shortcutsFolder || !EndsWith(AsciiLowerCase(folder), inFolderName)) {
        return std::nullopt;
    }
    std::u16string here = std::u16string(shortcutsFolder) + std::u16string(name);
    if (fileExists(std::u16string(path)) || !fileExists(here)) return std::nullopt;
    return here;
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
