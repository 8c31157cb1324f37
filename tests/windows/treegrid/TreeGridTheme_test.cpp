// The tree's look: theme parts under a visual style, classic drawing without,
// system colours in high contrast. Rendered through WM_PRINTCLIENT.
#include <vector>

#include "GridFixture.h"
#include "win32/Gdi.h"
#include "support/SkipOutsideCi.h"
#include "win32/VisualStyles.h"

namespace tarnlink::testing {
namespace {

// The grid's client area as 0x00RRGGBB pixels, rows top to bottom.
class Shot {
public:
    explicit Shot(HWND window) {
        ::GetClientRect(window, &client_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = client_.right;
        info.bmiHeader.biHeight = -client_.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        const win32::WindowDc screen(window);
        const win32::MemoryDc dc(::CreateCompatibleDC(screen.Get()));
        const win32::BitmapHandle canvas(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        const win32::SelectScope select(dc.Get(), canvas.Get());
        ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        ::GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        pixels_.assign(pixels, pixels + client_.right * client_.bottom);
    }
    COLORREF At(int x, int y) const {
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y * client_.right + x)] & 0xFFFFFF;
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    std::vector<COLORREF> Region(const RECT& rect) const {
        std::vector<COLORREF> region;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) region.push_back(At(x, y));
        }
        return region;
    }

private:
    RECT client_{};
    std::vector<std::uint32_t> pixels_;
};

struct HighContrastFor {
    HighContrastFor() { win32::OverrideHighContrast(true); }
    ~HighContrastFor() { win32::OverrideHighContrast(std::nullopt); }
    HighContrastFor(const HighContrastFor&) = delete;
    HighContrastFor& operator=(const HighContrastFor&) = delete;
};

TEST_F(GridTest, ThemedClassicAndHighContrastLooksDiffer) {
    if (HTHEME theme = ::OpenThemeData(Grid(), L"TREEVIEW")) {
        ::CloseThemeData(theme);
    } else {
        TARNLINK_SKIP_OUTSIDE_CI("visual styles are off in this prefix");
    }
    Click(At("b"));
    ::SetFocus(Grid());
    const RECT glyph = grid_->PartRect(N("G1"), HitPart::hpButton);
    const RECT box = grid_->PartRect(N("a"), HitPart::hpCheckBox);
    const RECT row = grid_->RowRect(N("b"));
    const POINT inSelection{500, (row.top + row.bottom) / 2};  // the empty parameters cell

    const Shot themed(Grid());
    ::SetWindowTheme(Grid(), L" ", L" ");  // visual styles off for this window (sends WM_THEMECHANGED)
    const Shot classic(Grid());
    EXPECT_NE(themed.Region(glyph), classic.Region(glyph));
    EXPECT_NE(themed.Region(box), classic.Region(box));
    EXPECT_EQ(classic.At(inSelection.x, inSelection.y), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
    EXPECT_NE(themed.At(inSelection.x, inSelection.y), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));

    ::SetWindowTheme(Grid(), nullptr, nullptr);  // back to the application's theme
    ::SetWindowTheme(Grid(), L"Explorer", nullptr);
    EXPECT_EQ(Shot(Grid()).Region(glyph), themed.Region(glyph));
    {
        const HighContrastFor highContrast;
        ::SendMessageW(Grid(), WM_SYSCOLORCHANGE, 0, 0);
        const Shot contrast(Grid());
        EXPECT_EQ(contrast.At(inSelection.x, inSelection.y), ::GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(contrast.Region(box), classic.Region(box));  // no theme parts
    }
    ::SendMessageW(Grid(), WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(Shot(Grid()).Region(box), themed.Region(box));
}

// SetWindowTheme as the system answers with visual styles off: it takes the
// theme name and sends no WM_THEMECHANGED.
HRESULT WINAPI SetThemeQuietly(HWND, LPCWSTR, LPCWSTR) { return S_OK; }

struct QuietSetWindowTheme {
    QuietSetWindowTheme() : previous(win32::ReplaceSetWindowTheme(&SetThemeQuietly)) {}
    ~QuietSetWindowTheme() { win32::ReplaceSetWindowTheme(previous); }
    QuietSetWindowTheme(const QuietSetWindowTheme&) = delete;
    QuietSetWindowTheme& operator=(const QuietSetWindowTheme&) = delete;
    win32::SetWindowThemeFunction previous;
};

TEST_F(GridTest, TheThemesAndHighContrastAreReadAtCreationWithoutAThemeChangeMessage) {
    if (HTHEME theme = ::OpenThemeData(Grid(), L"TREEVIEW")) {
        ::CloseThemeData(theme);
    } else {
        GTEST_SKIP() << "visual styles are off in this prefix";
    }
    const auto remake = [this] {
        grid_.reset();
        tree.Clear();
        const QuietSetWindowTheme quiet;
        Make("G1[a,b] G2[c] G3[]");
        Click(At("b"));
    };
    const auto glyph = [this] { return grid_->PartRect(N("G1"), HitPart::hpButton); };
    const auto inSelection = [this] {
        const RECT row = grid_->RowRect(N("b"));
        return POINT{500, (row.top + row.bottom) / 2};
    };
    remake();
    const Shot themed(Grid());
    ::SetWindowTheme(Grid(), L" ", L" ");  // the real call, with its message: classic drawing
    EXPECT_NE(themed.Region(glyph()), Shot(Grid()).Region(glyph()));
    {
        const HighContrastFor highContrast;
        remake();
        const Shot contrast(Grid());
        const POINT at = inSelection();
        EXPECT_EQ(contrast.At(at.x, at.y), ::GetSysColor(COLOR_HIGHLIGHT));
    }
}

TEST_F(GridTest, ThemedPartsAreSizedForTheWindowsDpi) {
    if (HTHEME theme = ::OpenThemeData(Grid(), L"BUTTON")) {
        ::CloseThemeData(theme);
    } else {
        TARNLINK_SKIP_OUTSIDE_CI("visual styles are off in this prefix");
    }
    // The ink of a's check box (anything not the window colour) at 96 and 144 DPI.
    const auto inkWidth = [this] {
        const RECT box = grid_->PartRect(N("a"), HitPart::hpCheckBox);
        const Shot shot(Grid());
        const int y = (box.top + box.bottom) / 2;
        int left = box.right;
        int right = box.left;
        for (int x = box.left; x < box.right; ++x) {
            if (shot.At(x, y) != ::GetSysColor(COLOR_WINDOW)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        return right - left;
    };
    const int at96 = inkWidth();
    grid_->SetDpi(144);
    const int at144 = inkWidth();
    EXPECT_GE(at96, 11);
    EXPECT_LE(at96, 14);
    EXPECT_GE(at144, at96 * 3 / 2 - 1);
}

}  // namespace
}  // namespace tarnlink::testing
