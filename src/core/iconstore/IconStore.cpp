#include "core/iconstore/IconStore.h"

#include <algorithm>
#include <set>

#include "core/binary/ByteIo.h"
#include "core/iconstore/IconFile.h"

namespace tarnlink {
namespace {

constexpr std::size_t kRecordSize = kIconNameLength * 2;

}  // namespace

bool IsIconName(std::u16string_view name) {
    return name.size() == kIconNameLength &&
           std::all_of(name.begin(), name.end(),
                       [](char16_t c) { return kIconNameAlphabet.find(c) != std::u16string_view::npos; });
}

std::vector<std::uint8_t> EncodeIconIndex(std::span<const std::u16string> names) {
    ByteWriter out;
    out.WriteI32(static_cast<std::int32_t>(names.size()));
    for (const std::u16string& name : names) out.WriteUtf16(name);
    return out.Take();
}

std::vector<std::optional<std::u16string>> DecodeIconIndex(std::span<const std::uint8_t> bytes) {
    std::vector<std::optional<std::u16string>> records;
    ByteReader in(bytes);
    std::int32_t count = 0;
    if (!in.ReadI32(count) || count <= 0) return records;  // an empty file holds no record
    const std::size_t present = std::min(static_cast<std::size_t>(count), in.Remaining() / kRecordSize);
    records.reserve(present);
    for (std::size_t i = 0; i < present; ++i) {
        std::u16string name;
        in.ReadUtf16(kIconNameLength, name);
        records.push_back(IsIconName(name) ? std::optional<std::u16string>(std::move(name)) : std::nullopt);
    }
    return records;
}

std::u16string DrawIconName(LinearCongruentialRandom& random) {
    return RandomName(kIconNameLength, kIconNameAlphabet, random);
}

IconStoreSavePlan PlanIconStoreSave(std::span<const PictureSet> entryPictures, std::span<const std::uint8_t> oldIndexFile,
                                    const std::function<std::u16string()>& drawName) {
    // Names the old index needs until the new index replaces it, and names
    // drawn so far: none may be drawn again.
    std::set<std::u16string> taken;
    for (const auto& old : DecodeIconIndex(oldIndexFile)) {
        if (old) taken.insert(*old);
    }

    IconStoreSavePlan plan;
    plan.names.assign(entryPictures.size() + 2, std::u16string());
    std::vector<std::u16string> drawn;
    drawn.reserve(entryPictures.size());
    for (std::size_t i = 0; i < entryPictures.size(); ++i) {
        std::u16string name;
        do {
            name = drawName();
        } while (!taken.insert(name).second);
        plan.writes.push_back({name + std::u16string(kIconFileExtension), EncodeIcon(entryPictures[i])});
        plan.names[i + 1] = name;
        drawn.push_back(std::move(name));
    }
    plan.indexFile = EncodeIconIndex(drawn);
    return plan;
}

std::vector<std::optional<PictureSet>> LoadIconPictures(std::span<const std::uint8_t> indexFile,
                                                    const IconFileReader& readIconFile) {
    std::vector<std::optional<PictureSet>> pictures;
    for (const auto& name : DecodeIconIndex(indexFile)) {
        std::optional<PictureSet> picture;
        if (name) {
            if (const auto bytes = readIconFile(*name + std::u16string(kIconFileExtension))) picture = DecodeIcon(*bytes);
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

}  // namespace tarnlink
