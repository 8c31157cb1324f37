// How the rows look: under a visual style the expand glyphs, check boxes, the
// hot row and the selection are the theme's parts (Explorer's tree view, sized
// for the window's DPI); in high contrast everything is in system colours with
// the selection in the highlight colours; otherwise the classic drawing.
#include <algorithm>

#include "core/layout/Anchors.h"
#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

namespace {

void Fill(HDC dc, const RECT& rect, int sysColor) { ::FillRect(dc, &rect, ::GetSysColorBrush(sysColor)); }

}  // namespace

void TreeGrid::Impl::OpenThemes() {
    highContrast = HighContrastOn();
    treeTheme = ThemeData::Open(window.Get(), L"TREEVIEW", dpi);
    buttonTheme = ThemeData::Open(window.Get(), L"BUTTON", dpi);
    themesOpened = true;
    Invalidate();
}

void TreeGrid::Impl::SetHot(Node* node, HitPart part) {
    if (node == hotNode && part == hotPart) return;
    hotNode = node;
    hotPart = part;
    if (node && !trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window.Get(), 0};
        trackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    Invalidate();
}

void TreeGrid::Impl::DrawRowBackground(HDC dc, const RECT& row, const Node& node) const {
    const bool selected = node.IsSelected();
    const bool hot = &node == hotNode && !dragging;
    const bool focused = ::GetFocus() == window.Get();
    if (!selected && !hot) return;
    if (highContrast) {
        if (selected) Fill(dc, row, COLOR_HIGHLIGHT);
        return;
    }
    if (treeTheme.HasPart(TVP_TREEITEM)) {
        const int state = selected ? (!focused ? TREIS_SELECTEDNOTFOCUS : hot ? TREIS_HOTSELECTED : TREIS_SELECTED)
                                   : TREIS_HOT;
        if (treeTheme.Draw(dc, TVP_TREEITEM, state, row)) return;
    }
    if (!selected) return;  // the classic look has no hot row
    Fill(dc, row, COLOR_GRADIENTINACTIVECAPTION);
    ::FrameRect(dc, &row, ::GetSysColorBrush(focused ? COLOR_GRADIENTINACTIVECAPTION : COLOR_GRADIENTACTIVECAPTION));
}

COLORREF TreeGrid::Impl::RowTextColor(const Node& node) const {
    if (!::IsWindowEnabled(window.Get())) return ::GetSysColor(COLOR_GRAYTEXT);
    if (highContrast && node.IsSelected()) return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    return ::GetSysColor(COLOR_WINDOWTEXT);
}

namespace {

struct GlyphPart {
    int part;
    int state;
};

// The themed glyph of a node's expand button: the hot one under the pointer.
GlyphPart GlyphOf(const ThemeData& theme, const Node& node, bool hot) {
    const int part = hot && theme.HasPart(TVP_HOTGLYPH) ? TVP_HOTGLYPH : TVP_GLYPH;
    // The hot glyph's states have the same values.
    return GlyphPart{part, node.IsExpanded() ? GLPS_OPENED : GLPS_CLOSED};
}

}  // namespace

RECT TreeGrid::Impl::ExpandButtonRect(HDC dc, const RECT& slot, const Node& node) const {
    if (treeTheme.HasPart(TVP_GLYPH)) {
        const GlyphPart glyph = GlyphOf(treeTheme, node, false);
        return treeTheme.Centred(dc, glyph.part, glyph.state, slot);
    }
    const int half = ScaleToDpi(4, dpi);
    const int cx = (slot.left + slot.right) / 2;
    const int cy = (slot.top + slot.bottom) / 2;
    return RECT{cx - half, cy - half, cx + half + 1, cy + half + 1};
}

void TreeGrid::Impl::DrawExpandButton(HDC dc, const RECT& slot, const Node& node) const {
    const bool expanded = node.IsExpanded();
    if (treeTheme.HasPart(TVP_GLYPH)) {
        const GlyphPart glyph = GlyphOf(treeTheme, node, &node == hotNode && hotPart == HitPart::hpButton);
        if (treeTheme.Draw(dc, glyph.part, glyph.state, treeTheme.Centred(dc, glyph.part, glyph.state, slot))) return;
    }
    // A square with a minus or a plus.
    const RECT box = ExpandButtonRect(dc, slot, node);
    const int half = (box.right - box.left - 1) / 2;
    const int cx = box.left + half;
    const int cy = box.top + half;
    Fill(dc, box, COLOR_WINDOW);
    ::FrameRect(dc, &box, ::GetSysColorBrush(highContrast ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    const int arm = half - ScaleToDpi(2, dpi);
    const int thick = std::max(1, dpi / 96);
    const RECT across{cx - arm, cy - thick / 2, cx + arm + 1, cy - thick / 2 + thick};
    Fill(dc, across, COLOR_WINDOWTEXT);
    if (!expanded) {
        const RECT down{cx - thick / 2, cy - arm, cx - thick / 2 + thick, cy + arm + 1};
        Fill(dc, down, COLOR_WINDOWTEXT);
    }
}

void TreeGrid::Impl::DrawCheckBox(HDC dc, const RECT& slot, const Node& node) const {
    const bool checked = node.IsChecked();
    const bool disabled = !::IsWindowEnabled(window.Get()) || node.Has(nsDisabled);
    const bool pressed = &node == pressedCheck;
    const bool hot = &node == hotNode && hotPart == HitPart::hpCheckBox;
    if (buttonTheme.HasPart(BP_CHECKBOX)) {
        const int base = checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
        const int state = base + (disabled ? 3 : pressed ? 2 : hot ? 1 : 0);
        if (buttonTheme.Draw(dc, BP_CHECKBOX, state, buttonTheme.Centred(dc, BP_CHECKBOX, state, slot))) return;
    }
    const int size = ScaleToDpi(13, dpi);
    const int left = slot.left + (slot.right - slot.left - size) / 2;
    const int top = slot.top + (slot.bottom - slot.top - size) / 2;
    RECT box{left, top, left + size, top + size};
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (checked) state |= DFCS_CHECKED;
    if (disabled) state |= DFCS_INACTIVE;
    else if (pressed) state |= DFCS_PUSHED;
    else if (hot) state |= DFCS_HOT;
    ::DrawFrameControl(dc, &box, DFC_BUTTON, state);
}

}  // namespace tarnlink::win32
