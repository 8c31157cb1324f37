#pragma once
// Control placement: design rectangles at 96 DPI, scaled to the monitor's DPI,
// and moved or stretched with their parent by the sides they are anchored to.
#include <cstdint>

namespace tarnlink {

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct LayoutSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

enum Anchor : std::uint8_t {
    akLeft = 1,
    akTop = 2,
    akRight = 4,
    akBottom = 8,
};
inline constexpr std::uint8_t akLeftTop = akLeft | akTop;
inline constexpr std::uint8_t akAll = akLeft | akTop | akRight | akBottom;

inline constexpr int kDesignDpi = 96;

// value * dpi / 96, rounded half away from zero (as MulDiv rounds).
int ScaleToDpi(int value, int dpi);
LayoutRect ScaleToDpi(const LayoutRect& rect, int dpi);

// Where a control designed at `design` inside a parent of client size
// `designParent` goes when the parent's client size is `parent`. Anchored to
// both sides of an axis it stretches; to the far side only it moves; to the
// near side (or none) it stays.
LayoutRect Anchored(const LayoutRect& design, LayoutSize designParent, LayoutSize parent, std::uint8_t anchors);

}  // namespace tarnlink
