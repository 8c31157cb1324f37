#pragma once
// A window's text and font, as controls and the window read them.
#include <windows.h>

#include <string>

namespace tarnlink::win32 {

std::u16string WindowText(HWND window);
// The font set with WM_SETFONT, or the default GUI font when none was set.
HGDIOBJ WindowFont(HWND window);

}  // namespace tarnlink::win32
