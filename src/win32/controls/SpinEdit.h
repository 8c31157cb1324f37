#pragma once
// A number field with up and down arrows: an edit and an up-down control in a
// container of their own. It takes digits, signs and the decimal separator;
// the arrows (and the Up and Down keys) step within the range; leaving it moves
// an out-of-range number to the nearer bound. Text changes reach the parent as
// WM_COMMAND with EN_CHANGE and the container's id.
#include <windows.h>

#include <string>

#include "core/controls/SpinEditRules.h"

namespace tarnlink::win32 {

class SpinEdit {
public:
    // `place`: where it goes in the parent (none: moved there later).
    static HWND Create(HWND parent, int id, SpinRange range, int value, const RECT& place = {});
    static HWND EditOf(HWND spinEdit);
    static std::u16string Text(HWND spinEdit);
    static void SetText(HWND spinEdit, const std::u16string& text);
    // The name screen readers give the number field: an invisible label right
    // before it (the system names a field by the label before it).
    static void SetLabel(HWND spinEdit, const std::u16string& text);
    // Lays out the two parts after a move or a DPI change.
    static void Layout(HWND spinEdit);
};

}  // namespace tarnlink::win32
