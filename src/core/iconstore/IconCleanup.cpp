#include "core/iconstore/IconCleanup.h"

#include <cstdint>
#include <set>

#include "core/iconstore/IconStore.h"

namespace tarnlink {

namespace {

void AddFileNames(std::set<std::u16string>& kept, std::span<const std::uint8_t> index) {
    for (const auto& name : DecodeIconIndex(index)) {
        if (name) kept.insert(*name + std::u16string(kIconFileExtension));
    }
}

}  // namespace

bool IsIconFileName(std::u16string_view fileName) {
    return fileName.size() == kIconNameLength + kIconFileExtension.size() &&
           fileName.substr(kIconNameLength) == kIconFileExtension && IsIconName(fileName.substr(0, kIconNameLength));
}

std::vector<std::u16string> IconFilesToDelete(std::span<const std::u16string> existingFiles,
                                              std::span<const std::uint8_t> newIndex,
                                              std::span<const std::uint8_t> previousIndex, bool committed) {
    std::set<std::u16string> kept;
    AddFileNames(kept, newIndex);
    if (!committed) AddFileNames(kept, previousIndex);
    std::vector<std::u16string> doomed;
    for (const std::u16string& file : existingFiles) {
        if (IsIconFileName(file) && !kept.count(file)) doomed.push_back(file);
    }
    return doomed;
}

}  // namespace tarnlink
