#pragma once
// The icon store: the folder "icons" beside the executable, one icon file per
// entry picture under a random 8-character name, and the index file
// IconInfo.dat that lists those names in image order:
//
//   count     signed 32-bit: number of records (images in the list minus 1)
//   record k  16 bytes: the 8 UTF-16LE characters naming image k + 1's file
//
// Image 0 (the group picture) is never stored. Loading appends one picture per
// record, so image k + 1 always comes from record k.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/iconstore/Random.h"
#include "core/picture/PictureSet.h"

namespace tarnlink {

inline constexpr std::u16string_view kIconFolderName = u"icons";
inline constexpr std::u16string_view kIconIndexFileName = u"IconInfo.dat";
inline constexpr std::u16string_view kIconNameAlphabet = u"1234567890abcdef";
inline constexpr std::size_t kIconNameLength = 8;
inline constexpr std::u16string_view kIconFileExtension = u".ico";

// The icon file base names by image position, as a save hands them to the
// jump-list build: for N images, N + 1 elements; element i names image i's
// file for 1 <= i <= N - 1, elements 0 and N are empty.
using TIconDateiNamen = std::vector<std::u16string>;

// Exactly 8 characters of the alphabet. Any other name is never used as a path.
bool IsIconName(std::u16string_view name);

std::vector<std::uint8_t> EncodeIconIndex(std::span<const std::u16string> names);

// One element per record: its name, or none when the name is not a valid icon
// name (that image gets the fallback picture). A negative count reads no
// record; a count larger than the complete records present reads those present.
std::vector<std::optional<std::u16string>> DecodeIconIndex(std::span<const std::uint8_t> bytes);

// What one save does, in this order, so that a failure at any step leaves the
// previous store whole: write every new icon file, then replace the index file
// whole. The old icon files go only after the build's commit has answered
// (IconFilesToDelete).
struct IconStoreSavePlan {
    struct IconFileWrite {
        std::u16string fileName;  // name + ".ico", inside the icons folder
        std::vector<std::uint8_t> bytes;
    };
    std::vector<IconFileWrite> writes;
    std::vector<std::uint8_t> indexFile;
    TIconDateiNamen names;
};

// A new icon name: RandomName(8, alphabet) from `random`.
std::u16string DrawIconName(LinearCongruentialRandom& random);

// `entryPictures` are images 1 to N - 1 of the list (image 0 is left out).
// `oldIndexFile` is the current IconInfo.dat (empty when there is none).
// `drawName` gives the next random name (the window passes DrawIconName with
// ProgramRandom()). A name drawn already in this save, or named by the old
// index, is drawn again, so no write touches a file the old index still needs.
IconStoreSavePlan PlanIconStoreSave(std::span<const PictureSet> entryPictures, std::span<const std::uint8_t> oldIndexFile,
                                    const std::function<std::u16string()>& drawName);

// The pictures to append behind image 0, one per record of `indexFile`; none
// where the window appends its fallback picture (an invalid name, a file that
// cannot be read or is not an icon). `readIconFile` gets a file name inside the
// icons folder (name + ".ico") and answers its bytes, or none.
using IconFileReader = std::function<std::optional<std::vector<std::uint8_t>>(std::u16string_view fileName)>;
std::vector<std::optional<PictureSet>> LoadIconPictures(std::span<const std::uint8_t> indexFile,
                                                    const IconFileReader& readIconFile);

}  // namespace tarnlink
