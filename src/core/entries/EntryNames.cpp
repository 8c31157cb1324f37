#include "core/entries/EntryNames.h"

#include "core/text/Text.h"

namespace tarnlink {

std::u16string FileEntryName(std::u16string_view path) {
    const std::u16string_view name = NamePart(path);
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    return std::u16string(name.substr(0, dot));
}

std::u16string FolderEntryName(std::u16string_view path) {
    if (path.size() < 4) return std::u16string(path);
    const std::size_t slash = path.rfind(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string DroppedPathEntryName(std::u16string_view path, const IFolderQuery& folders) {
    if (!folders.IsExistingFolder(path)) return FileEntryName(path);
    if (path.size() <= 3) return std::u16string(path);
    // The first backslash, unlike the add-folder command: C:\Users\me\Docs gives Users\me\Docs.
    const std::size_t slash = path.find(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tarnlink
