#pragma once
// Visual styles for the controls the program draws itself. uxtheme.dll is
// loaded on first use (only the window draws), and OpenThemeDataForDpi is
// looked up at run time: where the system lacks it, parts sized for the
// system's DPI are scaled to the window's.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <optional>

namespace tarnlink::win32 {

// High contrast is on: system colours only, no theme parts.
bool HighContrastOn();
// Fixes HighContrastOn's answer (none: ask the system again). Wine refuses
// SPI_SETHIGHCONTRAST, so its tests and screenshots set the answer here.
void OverrideHighContrast(std::optional<bool> on);

// A window's theme data for a class list, closed when this goes.
class ThemeData {
public:
    ThemeData() = default;
    // Empty when the application is not themed, visual styles are off for the
    // window, high contrast is on, or the theme has nothing for the classes.
    static ThemeData Open(HWND window, const wchar_t* classList, int dpi);
    ~ThemeData() { Reset(); }
    ThemeData(const ThemeData&) = delete;
    ThemeData& operator=(const ThemeData&) = delete;
    ThemeData(ThemeData&& other) noexcept;
    ThemeData& operator=(ThemeData&& other) noexcept;

    explicit operator bool() const { return theme_ != nullptr; }
    bool HasPart(int part) const;
    // The size a part is drawn at, for the DPI the data was opened for.
    SIZE PartSize(HDC dc, int part, int state) const;
    // Draws a part's background into `rect`; false when nothing was drawn.
    bool Draw(HDC dc, int part, int state, const RECT& rect) const;
    // The part's size centred in `slot`.
    RECT Centred(HDC dc, int part, int state, const RECT& slot) const;

private:
    void Reset();

    HTHEME theme_ = nullptr;
    int sizedFor_ = 96;  // the DPI the theme's sizes are for
    int dpi_ = 96;       // the DPI they are wanted at
};

// Gives the window the look of Explorer's own lists (a translucent selection
// and hot row, where the theme has them). True when the system took it. The
// window may or may not have been sent WM_THEMECHANGED (with visual styles off
// it is not): a control opens its theme data itself.
bool UseExplorerStyle(HWND window);
// How UseExplorerStyle sets the window's theme (SetWindowTheme). Tests put a
// stand-in in its place; answers the one it replaces.
using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
SetWindowThemeFunction ReplaceSetWindowTheme(SetWindowThemeFunction function);

}  // namespace tarnlink::win32
