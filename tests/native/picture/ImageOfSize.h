#pragma once
// A picture set's image of one size, for assertions: a set without it fails
// the test (an exception the test runner reports) instead of crashing the run.
#include <stdexcept>
#include <string>

#include "core/picture/PictureSet.h"

namespace tarnlink::testing {

inline const AlphaBitmap& ImageOfSize(const PictureSet& set, int size) {
    if (const AlphaBitmap* image = set.Find(size)) return *image;
    throw std::runtime_error("the picture set holds no " + std::to_string(size) + " pixel image");
}

}  // namespace tarnlink::testing
