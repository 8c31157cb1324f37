#include "core/controls/FolderChooserRules.h"

#include "core/text/Text.h"

namespace tarnlink {

std::optional<std::u16string> TypedFolder(std::u16string_view boxText, bool edited, std::u16string_view selected) {
    if (!edited) return std::nullopt;
    std::u16string_view typed = boxText;
    while (!typed.empty() && typed.front() == u' ') typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == u' ') typed.remove_suffix(1);
    if (typed.empty() || typed == selected || typed == NamePart(selected)) return std::nullopt;
    const bool absolute = typed.find(u':') != std::u16string_view::npos || StartsWith(typed, u"\\\\");
    if (absolute) return std::u16string(typed);
    std::u16string path(selected);
    if (!path.empty() && path.back() != u'\\') path += u'\\';
    path += typed;
    return path;
}

}  // namespace tarnlink
