#pragma once
// The record every node of the entry tree carries: a group's title, or an
// entry's display name, target, parameters and picture.
#include <cstdint>
#include <string>

namespace tarnlink {

struct TTreeData {
    std::u16string Name;
    std::u16string Path;
    std::u16string Params;
    std::uint8_t DefaultStart = 0;  // only ever read from settings.dat; the program writes 0
    std::int32_t IconIndex = 0;     // position in the image list; groups always show image 0

    bool operator==(const TTreeData&) const = default;
};

}  // namespace tarnlink
