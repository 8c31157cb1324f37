#include "win32/controls/SpinEdit.h"

#include <commctrl.h>

#include "core/text/Text.h"
#include "win32/VisualStyles.h"
#include "win32/WideText.h"
#include "win32/WindowClass.h"
#include "win32/WindowText.h"

namespace tarnlink::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TarnlinkSpinEdit";
constexpr int kEditId = 1;
constexpr int kArrowsId = 2;

struct State {
    SpinRange range{};
    HWND edit = nullptr;
    HWND arrows = nullptr;
};

State* StateOf(HWND window) { return reinterpret_cast<State*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

char16_t DecimalSeparator() {
    wchar_t separator[4] = {};
    return ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) > 0
               ? static_cast<char16_t>(separator[0])
               : u'.';
}

void Step(HWND container, int delta) {
    const State* state = StateOf(container);
    if (!state) return;
    SpinEdit::SetText(container, SpinStepText(SpinEdit::Text(container), delta, state->range));
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    const HWND container = reinterpret_cast<HWND>(data);
    switch (message) {
        case WM_CHAR:
            if (!IsSpinEditCharacter(static_cast<char16_t>(wParam), DecimalSeparator())) {
                ::MessageBeep(MB_OK);
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                Step(container, wParam == VK_UP ? 1 : -1);
                return 0;
            }
            break;
        case WM_KILLFOCUS:
            if (const State* state = StateOf(container)) {
                if (auto clamped = SpinExitText(SpinEdit::Text(container), state->range)) {
                    SpinEdit::SetText(container, *clamped);
                }
            }
            break;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(edit, &EditProc, 0);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = ControlState<State>(window, message);
    switch (message) {
        case WM_SETFOCUS:
            if (state && state->edit) ::SetFocus(state->edit);
            return 0;
        case WM_SIZE:
            SpinEdit::Layout(window);
            return 0;
        case WM_SETFONT:
            if (state && state->edit) ::SendMessageW(state->edit, WM_SETFONT, wParam, lParam);
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom == kArrowsId && header->code == UDN_DELTAPOS) {
                // The arrows carry no position of their own: the text is the value.
                Step(window, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
                return 1;
            }
            break;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) {
                ::SendMessageW(::GetParent(window), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window), EN_CHANGE),
                               reinterpret_cast<LPARAM>(window));
            }
            return 0;
        case WM_CTLCOLOREDIT:
            // A white field, whatever the parent paints behind it; in high
            // contrast the system's colours.
            if (HighContrastOn()) break;
            return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND SpinEdit::Create(HWND parent, int id, SpinRange range, int value, const RECT& place) {
    RegisterWindowClassOnce(kClassName, &ContainerProc, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // CONTROLPARENT: tabbing goes into the edit inside.
    const HWND container =
        ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, place.left, place.top,
                          place.right - place.left, place.bottom - place.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    State* state = StateOf(container);
    state->range = range;
    state->edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                    0, 0, 0, 0, container, reinterpret_cast<HMENU>(kEditId), instance, nullptr);
    state->arrows = ::CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, container,
                                      reinterpret_cast<HMENU>(kArrowsId), instance, nullptr);
    ::SendMessageW(state->arrows, UDM_SETRANGE32, static_cast<WPARAM>(range.minimum), range.maximum);
    ::SetWindowSubclass(state->edit, &EditProc, 0, reinterpret_cast<DWORD_PTR>(container));
    SetText(container, ToDecimal(value));
    // Its WM_SIZE came before its parts were there.
    if (place.right > place.left) Layout(container);
    return container;
}

HWND SpinEdit::EditOf(HWND spinEdit) {
    const State* state = StateOf(spinEdit);
    return state ? state->edit : nullptr;
}

std::u16string SpinEdit::Text(HWND spinEdit) { return WindowText(EditOf(spinEdit)); }

void SpinEdit::SetText(HWND spinEdit, const std::u16string& text) { ::SetWindowTextW(EditOf(spinEdit), Wide(text)); }

void SpinEdit::SetLabel(HWND spinEdit, const std::u16string& text) {
    const State* state = StateOf(spinEdit);
    if (!state) return;
    HWND label = ::GetWindow(state->edit, GW_HWNDPREV);
    if (!label) {
        label = ::CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, spinEdit, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ::SetWindowTextW(label, Wide(text));
}

void SpinEdit::Layout(HWND spinEdit) {
    const State* state = StateOf(spinEdit);
    if (!state) return;
    RECT client{};
    ::GetClientRect(spinEdit, &client);
    const int arrowsWidth = client.bottom * 3 / 4;  // narrow arrows, as tall as the field
    ::MoveWindow(state->edit, 0, 0, client.right - arrowsWidth, client.bottom, TRUE);
    ::MoveWindow(state->arrows, client.right - arrowsWidth, 0, arrowsWidth, client.bottom, TRUE);
}

}  // namespace tarnlink::win32
