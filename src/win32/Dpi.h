#pragma once
// Per-monitor DPI. Windows before 10 lack these calls, so they are looked up
// at run time; without them everything runs at the system DPI.
#include <windows.h>

namespace tarnlink::win32 {

int WindowDpi(HWND window);
// The DPI the whole session runs at (the screen's), what a window has without per-monitor DPI.
int SystemDpi();
// AdjustWindowRectEx for a DPI (the frame is thicker at higher DPI).
RECT WindowRectForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);
int SystemMetricForDpi(int index, int dpi);
// A font's height in pixels for a size in points at a DPI (negative: character height).
int FontHeightForPoints(int points, int dpi);

}  // namespace tarnlink::win32
