#include "win32/controls/GroupPanel.h"

#include "win32/Gdi.h"
#include "win32/WideText.h"
#include "win32/WindowClass.h"
#include "win32/WindowText.h"

namespace tarnlink::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TarnlinkGroupPanel";

void Paint(HWND window) {
    const PaintScope paint(window);
    RECT client{};
    ::GetClientRect(window, &client);
    ::FillRect(paint.Dc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));

    const std::u16string caption = WindowText(window);
    const int length = static_cast<int>(caption.size());
    const SelectScope selectFont(paint.Dc(), WindowFont(window));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(paint.Dc(), &metrics);
    // The frame runs through the middle of the caption's line.
    RECT frame = client;
    frame.top = metrics.tmHeight / 2;
    ::DrawEdge(paint.Dc(), &frame, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
        SIZE size{};
        ::GetTextExtentPoint32W(paint.Dc(), Wide(caption), length, &size);
        const int indent = metrics.tmAveCharWidth;
        RECT text{indent, 0, indent + size.cx + 4, metrics.tmHeight};
        ::FillRect(paint.Dc(), &text, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SetBkMode(paint.Dc(), TRANSPARENT);
        ::SetTextColor(paint.Dc(), ::GetSysColor(COLOR_WINDOWTEXT));
        text.left += 2;
        ::DrawTextW(paint.Dc(), Wide(caption), length, &text, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_SETFONT:
            ::SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
            if (LOWORD(lParam)) ::InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return ::GetWindowLongPtrW(window, GWLP_USERDATA);
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_DRAWITEM:
            return ::SendMessageW(::GetParent(window), message, wParam, lParam);
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

HWND GroupPanel::Create(HWND parent, int id, const std::u16string& caption, const RECT& place) {
    RegisterWindowClassOnce(kClassName, &WindowProc, nullptr, CS_HREDRAW | CS_VREDRAW);
    return ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, Wide(caption), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                             place.left, place.top, place.right - place.left, place.bottom - place.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace tarnlink::win32
