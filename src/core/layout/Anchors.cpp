#include "core/layout/Anchors.h"

#include <cstdint>

namespace tarnlink {

int ScaleToDpi(int value, int dpi) {
    const std::int64_t product = static_cast<std::int64_t>(value) * dpi;
    const std::int64_t half = kDesignDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

LayoutRect ScaleToDpi(const LayoutRect& rect, int dpi) {
    // Scale the edges, not the sizes, so neighbouring controls stay flush.
    const int left = ScaleToDpi(rect.left, dpi);
    const int top = ScaleToDpi(rect.top, dpi);
    return LayoutRect{left, top, ScaleToDpi(rect.left + rect.width, dpi) - left,
                      ScaleToDpi(rect.top + rect.height, dpi) - top};
}

namespace {
void AnchorAxis(int designStart, int designLength, int designParent, int parent, bool nearSide, bool farSide,
                int& start, int& length) {
    const int delta = parent - designParent;
    start = designStart;
    length = designLength;
    if (nearSide && farSide) {
        length = designLength + delta;
        if (length < 0) length = 0;
    } else if (farSide) {
        start = designStart + delta;
    }
}
}  // namespace

LayoutRect Anchored(const LayoutRect& design, LayoutSize designParent, LayoutSize parent, std::uint8_t anchors) {
    LayoutRect placed;
    AnchorAxis(design.left, design.width, designParent.width, parent.width, anchors & akLeft, anchors & akRight,
               placed.left, placed.width);
    AnchorAxis(design.top, design.height, designParent.height, parent.height, anchors & akTop, anchors & akBottom,
               placed.top, placed.height);
    return placed;
}

}  // namespace tarnlink
