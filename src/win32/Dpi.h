#pragma once
// Per-monitor DPI. Windows before 10 lack these calls, so they are looked up
// at run time: a window's DPI comes from GetDpiForWindow (Windows 10 1607 on),
// else from its monitor's GetDpiForMonitor (shcore, Windows 8.1 on), else it
// is the system DPI.
#include <windows.h>
#include <shellscalingapi.h>

namespace tarnlink::win32 {

int WindowDpi(HWND window);
// The DPI the whole session runs at (the screen's), what a window has without per-monitor DPI.
int SystemDpi();
// AdjustWindowRectEx for a DPI (the frame is thicker at higher DPI).
RECT WindowRectForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);
int SystemMetricForDpi(int index, int dpi);
// A font's height in pixels for a size in points at a DPI (negative: character height).
int FontHeightForPoints(int points, int dpi);

// Where WindowDpi asks, in this order; a null one is a call the system lacks.
// Tests put others in their place to play an older Windows.
struct DpiSources {
    UINT(WINAPI* forWindow)(HWND);
    HRESULT(WINAPI* forMonitor)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
};
// The system's: user32's GetDpiForWindow and shcore's GetDpiForMonitor
// (shcore loaded from the system folder when first asked).
DpiSources SystemDpiSources();
// Answers the sources they replace.
DpiSources ReplaceDpiSources(DpiSources sources);

}  // namespace tarnlink::win32
