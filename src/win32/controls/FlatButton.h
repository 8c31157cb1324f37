#pragma once
// A flat picture button that never takes the keyboard focus: flat until the
// pointer is over it, sunken while pressed, a click sends WM_COMMAND
// (BN_CLICKED) to the parent like a push button, and so does BM_CLICK.
// Screen readers see a push button (FlatButtonAccessible.cpp, FlatButtonAutomation.cpp).
#include <windows.h>
#include <oleacc.h>
#include <uiautomationcore.h>

#include <optional>
#include <string>

#include "core/picture/Bitmap.h"
#include "core/picture/PictureSet.h"

namespace tarnlink::win32 {

class FlatButton {
public:
    // `place`: where it goes in the parent (none: moved there later).
    static HWND Create(HWND parent, int id, const std::u16string& caption, const RECT& place = {});

    // `transparent`: the glyph's colour that shows the button's face.
    static void SetGlyph(HWND button, std::optional<Bitmap> glyph, std::optional<Pixel> transparent);
    static const std::optional<Bitmap>& Glyph(HWND button);
    // An entry picture as the glyph instead, drawn with its transparency at
    // the size the DPI asks for (from its larger images above 96 dpi).
    static void SetPicture(HWND button, std::optional<PictureSet> picture);
    static const std::optional<PictureSet>& Picture(HWND button);
    // Scales the glyph for the window's DPI.
    static void SetDpi(HWND button, int dpi);
    // A longer description of what the button does, for screen readers.
    static void SetHint(HWND button, const std::u16string& hint);
    static std::u16string Hint(HWND button);
    // The pointer is over it; the mouse button is held down on it.
    static bool IsHot(HWND button);
    static bool IsPressed(HWND button);
    // Its object for screen readers (what WM_GETOBJECT hands over for OBJID_CLIENT).
    static IAccessible* Accessible(HWND button);
    // Its UI Automation provider (for UiaRootObjectId): a Button with Invoke.
    static IRawElementProviderSimple* Automation(HWND button);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Draws a 16x16 picture scaled to `size`, with `transparent` pixels (if any)
// showing `background`.
void DrawPicture(HDC dc, int x, int y, int size, const Bitmap& picture, std::optional<Pixel> transparent,
                 COLORREF background);

}  // namespace tarnlink::win32
