#include "win32/VisualStyles.h"

#include <utility>

#include "win32/Dpi.h"
#include "win32/SystemModule.h"

namespace tarnlink::win32 {

namespace {

// uxtheme's functions, bound once on first use.
struct UxTheme {
    SystemModule module{L"uxtheme.dll"};
    decltype(&::IsAppThemed) isAppThemed = module.Find<decltype(&::IsAppThemed)>("IsAppThemed");
    decltype(&::OpenThemeData) openThemeData = module.Find<decltype(&::OpenThemeData)>("OpenThemeData");
    HTHEME(WINAPI* openThemeDataForDpi)(HWND, LPCWSTR, UINT) =
        module.Find<HTHEME(WINAPI*)(HWND, LPCWSTR, UINT)>("OpenThemeDataForDpi");
    decltype(&::CloseThemeData) closeThemeData = module.Find<decltype(&::CloseThemeData)>("CloseThemeData");
    decltype(&::IsThemePartDefined) isThemePartDefined =
        module.Find<decltype(&::IsThemePartDefined)>("IsThemePartDefined");
    decltype(&::GetThemePartSize) getThemePartSize = module.Find<decltype(&::GetThemePartSize)>("GetThemePartSize");
    decltype(&::DrawThemeBackground) drawThemeBackground =
        module.Find<decltype(&::DrawThemeBackground)>("DrawThemeBackground");
    decltype(&::SetWindowTheme) setWindowTheme = module.Find<decltype(&::SetWindowTheme)>("SetWindowTheme");

    bool Usable() const {
        return isAppThemed && openThemeData && closeThemeData && isThemePartDefined && getThemePartSize &&
               drawThemeBackground;
    }
};

const UxTheme& Ux() {
    static const UxTheme ux;
    return ux;
}

}  // namespace

namespace {
std::optional<bool> g_highContrastOverride;
}  // namespace

void OverrideHighContrast(std::optional<bool> on) { g_highContrastOverride = on; }

bool HighContrastOn() {
    if (g_highContrastOverride) return *g_highContrastOverride;
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

ThemeData ThemeData::Open(HWND window, const wchar_t* classList, int dpi) {
    ThemeData data;
    const UxTheme& ux = Ux();
    if (!ux.Usable() || !ux.isAppThemed() || HighContrastOn()) return data;
    data.dpi_ = dpi;
    if (ux.openThemeDataForDpi) {
        data.theme_ = ux.openThemeDataForDpi(window, classList, static_cast<UINT>(dpi));
        data.sizedFor_ = dpi;
    } else {
        data.theme_ = ux.openThemeData(window, classList);
        data.sizedFor_ = SystemDpi();
    }
    return data;
}

ThemeData::ThemeData(ThemeData&& other) noexcept
    : theme_(std::exchange(other.theme_, nullptr)), sizedFor_(other.sizedFor_), dpi_(other.dpi_) {}

ThemeData& ThemeData::operator=(ThemeData&& other) noexcept {
    if (this != &other) {
        Reset();
        theme_ = std::exchange(other.theme_, nullptr);
        sizedFor_ = other.sizedFor_;
        dpi_ = other.dpi_;
    }
    return *this;
}

void ThemeData::Reset() {
    if (theme_) Ux().closeThemeData(theme_);
    theme_ = nullptr;
}

bool ThemeData::HasPart(int part) const {
    // The state is not looked at: 0 asks whether the part exists at all.
    return theme_ && Ux().isThemePartDefined(theme_, part, 0);
}

SIZE ThemeData::PartSize(HDC dc, int part, int state) const {
    SIZE size{};
    if (!theme_ || FAILED(Ux().getThemePartSize(theme_, dc, part, state, nullptr, TS_DRAW, &size))) return SIZE{};
    if (sizedFor_ != dpi_) size = SIZE{::MulDiv(size.cx, dpi_, sizedFor_), ::MulDiv(size.cy, dpi_, sizedFor_)};
    return size;
}

bool ThemeData::Draw(HDC dc, int part, int state, const RECT& rect) const {
    return theme_ && SUCCEEDED(Ux().drawThemeBackground(theme_, dc, part, state, &rect, nullptr));
}

RECT ThemeData::Centred(HDC dc, int part, int state, const RECT& slot) const {
    const SIZE size = PartSize(dc, part, state);
    const int left = slot.left + (slot.right - slot.left - size.cx) / 2;
    const int top = slot.top + (slot.bottom - slot.top - size.cy) / 2;
    return RECT{left, top, left + size.cx, top + size.cy};
}

namespace {
SetWindowThemeFunction g_setWindowTheme = nullptr;  // none: uxtheme's
}  // namespace

SetWindowThemeFunction ReplaceSetWindowTheme(SetWindowThemeFunction function) {
    return std::exchange(g_setWindowTheme, function);
}

bool UseExplorerStyle(HWND window) {
    const auto setWindowTheme = g_setWindowTheme ? g_setWindowTheme : Ux().setWindowTheme;
    return setWindowTheme && SUCCEEDED(setWindowTheme(window, L"Explorer", nullptr));
}

}  // namespace tarnlink::win32
