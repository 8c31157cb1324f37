#include "core/iconstore/IconCleanup.h"

#include <cstdint>
#include <set>

#include "core/iconstore/IconStore.h"

namespace tarnlink {

namespace {

// Windows compares file names without regard to case; icon names are
// lower-case ASCII, so folding ASCII letters is enough to match them.
std::u16string FoldCase(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return folded;
}

void AddFileNames(std::set<std::u16string>& kept, std::span<const std::uint8_t> index) {
    for (const auto& name : DecodeIconIndex(index)) {
        if (name) kept.insert(*name + std::u16string(kIconFileExtension));
    }
}

}  // namespace

std::vector<std::u16string> IconFilesToDelete(std::span<const std::u16string> existingFiles,
                                              std::span<const std::uint8_t> newIndex,
                                              std::span<const std::uint8_t> previousIndex, bool committed) {
    std::set<std::u16string> kept;
    AddFileNames(kept, newIndex);
    if (!committed) AddFileNames(kept, previousIndex);
    std::vector<std::u16string> doomed;
    for (const std::u16string& file : existingFiles) {
        if (!kept.count(FoldCase(file))) doomed.push_back(file);
    }
    return doomed;
}

}  // namespace tarnlink
