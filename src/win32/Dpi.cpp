#include "win32/Dpi.h"

#include <utility>

#include "win32/SystemModule.h"

namespace tarnlink::win32 {

namespace {

template <typename Function>
Function LookUp(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

using ForMonitorFn = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);

// shcore is not loaded until a window on a system without GetDpiForWindow asks.
HRESULT WINAPI ShcoreDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* x, UINT* y) {
    static const SystemModule shcore(L"shcore.dll");
    static const auto function = shcore.Find<ForMonitorFn>("GetDpiForMonitor");
    return function ? function(monitor, type, x, y) : E_NOTIMPL;
}

DpiSources& Sources() {
    static DpiSources sources = SystemDpiSources();
    return sources;
}

}  // namespace

DpiSources SystemDpiSources() {
    using ForWindowFn = UINT(WINAPI*)(HWND);
    return DpiSources{LookUp<ForWindowFn>("GetDpiForWindow"), &ShcoreDpiForMonitor};
}

DpiSources ReplaceDpiSources(DpiSources sources) { return std::exchange(Sources(), sources); }

int SystemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window) {
    const DpiSources& sources = Sources();
    if (window && sources.forWindow) {
        if (const UINT dpi = sources.forWindow(window)) return static_cast<int>(dpi);
    }
    // Windows 8.1 and 10 before 1607: the effective DPI of the window's monitor.
    if (window && sources.forMonitor) {
        UINT x = 0;
        UINT y = 0;
        const HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
        if (monitor && SUCCEEDED(sources.forMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && y > 0) {
            return static_cast<int>(y);
        }
    }
    return SystemDpi();
}

RECT WindowRectForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = LookUp<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, clientWidth, clientHeight};
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return rect;
}

int SystemMetricForDpi(int index, int dpi) {
    using MetricForDpiFn = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = LookUp<MetricForDpiFn>("GetSystemMetricsForDpi");
    return metricForDpi ? metricForDpi(index, static_cast<UINT>(dpi)) : ::GetSystemMetrics(index);
}

int FontHeightForPoints(int points, int dpi) { return -::MulDiv(points, dpi, 72); }

}  // namespace tarnlink::win32
