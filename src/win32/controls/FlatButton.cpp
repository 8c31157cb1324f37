#include "win32/controls/FlatButton.h"

#include <memory>

#include "core/layout/Anchors.h"
#include "core/picture/ScaleBitmap.h"
#include "win32/Gdi.h"
#include "win32/Accessibility.h"
#include "win32/Pictures.h"
#include "win32/UiAutomation.h"
#include "win32/controls/FlatButtonAccessible.h"
#include "win32/VisualStyles.h"
#include "win32/WideText.h"
#include "win32/WindowClass.h"
#include "win32/WindowText.h"

namespace tarnlink::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TarnlinkFlatButton";

struct State {
    std::optional<Bitmap> glyph;
    std::optional<Pixel> transparent;
    std::optional<PictureSet> picture;
    int dpi = 96;
    HFONT font = nullptr;  // as given by WM_SETFONT; none: the default GUI font
    ThemeData theme;       // TOOLBAR: the hot and pressed looks under a visual style
    bool hot = false;
    bool pressed = false;
    std::u16string hint;
    ComPtr<IAccessible> accessible;  // made on the first request
    ComPtr<IRawElementProviderSimple> automation;  // the same for UI Automation
    bool destroyed = false;          // WM_DESTROY came: no new object
};

// Tells the parent of a click, and UI Automation that the button was invoked.
void Clicked(HWND button, const State* state) {
    if (state && state->automation) RaiseUiaEvent(state->automation.Get(), kUiaInvokeInvokedEvent);
    ::SendMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

State* StateOf(HWND window) { return reinterpret_cast<State*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

void Paint(HWND window, const State& state, HDC target) {
    RECT client{};
    ::GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    // Draw off-screen first so hovering never flickers.
    const MemoryDc dc(::CreateCompatibleDC(target));
    const BitmapHandle canvas(::CreateCompatibleBitmap(target, width, height));
    const SelectScope selectCanvas(dc.Get(), canvas.Get());
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    ::FillRect(dc.Get(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // Hot and pressed: a toolbar button's face under a visual style, else a raised or sunken edge.
    const bool down = state.pressed && state.hot;
    const bool lit = (state.hot || state.pressed) && ::IsWindowEnabled(window);
    const bool themed = lit && state.theme.HasPart(TP_BUTTON) &&
                        state.theme.Draw(dc.Get(), TP_BUTTON, down ? TS_PRESSED : TS_HOT, client);

    const int size = ScaleToDpi(16, state.dpi);
    const int shift = state.pressed && state.hot ? 1 : 0;
    const std::u16string text = WindowText(window);
    const int textLength = static_cast<int>(text.size());
    const SelectScope selectFont(dc.Get(), WindowFont(window));
    SIZE textSize{};
    if (!text.empty()) ::GetTextExtentPoint32W(dc.Get(), Wide(text), textLength, &textSize);
    const bool hasGlyph = state.glyph || state.picture;
    const int gap = text.empty() || !hasGlyph ? 0 : ScaleToDpi(4, state.dpi);
    const int contentWidth = (hasGlyph ? size : 0) + gap + textSize.cx;
    int x = (width - contentWidth) / 2 + shift;
    if (state.glyph) {
        DrawPicture(dc.Get(), x, (height - size) / 2 + shift, size, *state.glyph, state.transparent, face);
    } else if (state.picture) {
        BlendPicture(dc.Get(), x, (height - size) / 2 + shift, state.picture->At(size));
    }
    if (hasGlyph) x += size + gap;
    if (!text.empty()) {
        ::SetBkMode(dc.Get(), TRANSPARENT);
        ::SetTextColor(dc.Get(), ::GetSysColor(::IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT textRect{x, shift, x + textSize.cx, height + shift};
        ::DrawTextW(dc.Get(), Wide(text), textLength, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    if (lit && !themed) {
        RECT edge = client;
        ::DrawEdge(dc.Get(), &edge, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    ::BitBlt(target, 0, 0, width, height, dc.Get(), 0, 0, SRCCOPY);
}

}  // namespace

void DrawPicture(HDC dc, int x, int y, int size, const Bitmap& picture, std::optional<Pixel> transparent,
                 COLORREF background) {
    Bitmap scaled = ScaleNearest(picture, size, size);
    if (transparent) {
        const Pixel face = MakePixel(GetRValue(background), GetGValue(background), GetBValue(background));
        for (int py = 0; py < scaled.Height(); ++py) {
            for (int px = 0; px < scaled.Width(); ++px) {
                if (scaled.At(px, py) == *transparent) scaled.Set(px, py, face);
            }
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(size), static_cast<DWORD>(size), 0, 0, 0,
                        static_cast<UINT>(size), scaled.Pixels().data(), &info, DIB_RGB_COLORS);
}

HWND FlatButton::Create(HWND parent, int id, const std::u16string& caption, const RECT& place) {
    RegisterWindowClassOnce(kClassName, &FlatButton::WindowProc, nullptr, CS_HREDRAW | CS_VREDRAW);
    return ::CreateWindowExW(0, kClassName, Wide(caption), WS_CHILD | WS_VISIBLE, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

void FlatButton::SetGlyph(HWND button, std::optional<Bitmap> glyph, std::optional<Pixel> transparent) {
    if (State* state = StateOf(button)) {
        state->glyph = std::move(glyph);
        state->transparent = transparent;
        state->picture.reset();
        ::InvalidateRect(button, nullptr, FALSE);
    }
}

const std::optional<Bitmap>& FlatButton::Glyph(HWND button) {
    static const std::optional<Bitmap> kNone;
    const State* state = StateOf(button);
    return state ? state->glyph : kNone;
}

void FlatButton::SetPicture(HWND button, std::optional<PictureSet> picture) {
    if (State* state = StateOf(button)) {
        state->glyph.reset();
        state->picture = std::move(picture);
        ::InvalidateRect(button, nullptr, FALSE);
    }
}

const std::optional<PictureSet>& FlatButton::Picture(HWND button) {
    static const std::optional<PictureSet> kNone;
    const State* state = StateOf(button);
    return state ? state->picture : kNone;
}

void FlatButton::SetDpi(HWND button, int dpi) {
    State* state = StateOf(button);
    // Made at 96 dpi with the theme opened for it: only another DPI reopens it.
    if (!state || state->dpi == dpi) return;
    state->dpi = dpi;
    state->theme = ThemeData::Open(button, L"TOOLBAR", dpi);
    ::InvalidateRect(button, nullptr, FALSE);
}

void FlatButton::SetHint(HWND button, const std::u16string& hint) {
    if (State* state = StateOf(button)) state->hint = hint;
}

std::u16string FlatButton::Hint(HWND button) {
    const State* state = StateOf(button);
    return state ? state->hint : std::u16string();
}

bool FlatButton::IsHot(HWND button) {
    const State* state = StateOf(button);
    return state && state->hot;
}

bool FlatButton::IsPressed(HWND button) {
    const State* state = StateOf(button);
    return state && state->pressed && state->hot;
}

IAccessible* FlatButton::Accessible(HWND button) {
    State* state = StateOf(button);
    if (!state || state->destroyed) return nullptr;
    if (!state->accessible) state->accessible = MakeFlatButtonAccessible(button);
    return state->accessible.Get();
}

IRawElementProviderSimple* FlatButton::Automation(HWND button) {
    State* state = StateOf(button);
    if (!state || state->destroyed) return nullptr;
    if (!state->automation) state->automation = MakeFlatButtonAutomation(button);
    return state->automation.Get();
}

LRESULT CALLBACK FlatButton::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = ControlState<State>(window, message);
    if (message == UiaCallMessage()) {
        RunUiaCall(wParam);  // a UI Automation call from another thread
        return 0;
    }
    switch (message) {
        case WM_PAINT: {
            const PaintScope paint(window);
            if (state) Paint(window, *state, paint.Dc());
            return 0;
        }
        case WM_PRINTCLIENT:
            if (state) Paint(window, *state, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_SETFONT:
            if (state) {
                state->font = reinterpret_cast<HFONT>(wParam);
                if (LOWORD(lParam)) ::InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_GETFONT:
            return state ? reinterpret_cast<LRESULT>(state->font) : 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_CREATE:
            if (state) state->theme = ThemeData::Open(window, L"TOOLBAR", state->dpi);
            return 0;
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            if (state) state->theme = ThemeData::Open(window, L"TOOLBAR", state->dpi);
            ::InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_SETTEXT:
        case WM_ENABLE: {
            const LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
            ::InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        case WM_MOUSEMOVE:
            if (state && !state->hot) {
                state->hot = true;
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
                ::TrackMouseEvent(&track);
                ::InvalidateRect(window, nullptr, FALSE);
            }
            if (state && state->pressed) {
                // While pressed, "hot" means the pointer is still over the button.
                RECT client{};
                ::GetClientRect(window, &client);
                const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                const bool inside = ::PtInRect(&client, point) != FALSE;
                if (inside != state->hot) {
                    state->hot = inside;
                    ::InvalidateRect(window, nullptr, FALSE);
                }
            }
            return 0;
        case WM_MOUSELEAVE:
            if (state && !state->pressed) {
                state->hot = false;
                ::InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // No SetFocus: the button leaves the keyboard focus where it was.
            if (state) {
                state->pressed = true;
                state->hot = true;
                ::SetCapture(window);
                ::InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
            if (state && state->pressed) {
                const bool click = state->hot;
                state->pressed = false;
                ::ReleaseCapture();
                ::InvalidateRect(window, nullptr, FALSE);
                if (click) Clicked(window, state);
            }
            return 0;
        case WM_GETOBJECT:
            // None while the button is being destroyed: then the system answers.
            if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
                if (IAccessible* object = Accessible(window)) return ResultFromAccessible(wParam, object);
            } else if (IsUiaRootRequest(lParam)) {
                if (IRawElementProviderSimple* provider = Automation(window)) {
                    return ReturnUiaProvider(window, wParam, lParam, provider);
                }
            }
            break;
        case WM_DESTROY:
            if (state) state->destroyed = true;
            if (state && state->accessible) {
                DisconnectFlatButtonAccessible(state->accessible.Get());
                state->accessible.Reset();
            }
            if (state && state->automation) {
                DisconnectFlatButtonAutomation(state->automation.Get());
                ForgetUiaProviders(window);
                state->automation.Reset();
            }
            return 0;
        case BM_CLICK:
            // What accessibility and automation tools send: a click, without the focus.
            if (::IsWindowEnabled(window)) Clicked(window, state);
            return 0;
        case WM_CAPTURECHANGED:
            if (state && state->pressed) {
                state->pressed = false;
                state->hot = false;
                ::InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tarnlink::win32
