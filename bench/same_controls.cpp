// The floor under the "window ready" figure: a program that makes the
// configuration window's controls from the same design table, in the same
// places and with the same captions, but with the system's plain classes and
// none of tarnlink's own work. Like tarnlink.exe it runs with comctl32 v6
// (the same manifest), enters an OLE apartment, registers a drop target on
// the tree and accepts dropped files, and reads the icon store's files whole,
// without decoding them. Timed against empty_window.exe it shows what these
// windows cost by themselves; timed against tarnlink.exe, what tarnlink adds.
//
// Usage: same_controls.exe <folder with an icons\ subfolder>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "mainform/FormDesign.h"

using namespace tarnlink;

namespace {

// A drop target that refuses everything: only its registration is timed.
class RefusingDropTarget final : public IDropTarget {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IDropTarget) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
};

HWND Make(const wchar_t* windowClass, std::u16string_view caption, DWORD style, DWORD exStyle, const LayoutRect& rect,
          HWND parent, HFONT font) {
    const std::wstring text(caption.begin(), caption.end());
    const HWND control = ::CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, rect.left,
                                           rect.top, rect.width, rect.height, parent, nullptr,
                                           ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The tree: a framed container with its column header and its scroll bar.
HWND MakeTree(const LayoutRect& rect, HWND parent, HFONT font) {
    const HWND tree = Make(L"STATIC", u"", SS_NOTIFY | WS_TABSTOP, WS_EX_CLIENTEDGE, rect, parent, font);
    const int scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const HWND header = Make(WC_HEADERW, u"", HDS_BUTTONS | HDS_DRAGDROP, 0, {0, 0, rect.width - 4, 17}, tree, font);
    for (std::size_t i = 0; i < kColumnCaptions.size(); ++i) {
        std::wstring caption(kColumnCaptions[i].begin(), kColumnCaptions[i].end());
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = caption.data();
        item.cxy = kColumnWidths[i];
        ::SendMessageW(header, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    Make(L"SCROLLBAR", u"", SBS_VERT, 0, {rect.width - 4 - scrollWidth, 17, scrollWidth, rect.height - 21}, tree, font);
    return tree;
}

void ReadEveryFile(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<char> bytes;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const HANDLE file = ::CreateFileW((folder + found.cFileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        LARGE_INTEGER size{};
        if (::GetFileSizeEx(file, &size) && size.QuadPart < (1 << 24)) {
            bytes.resize(static_cast<std::size_t>(size.QuadPart));
            DWORD read = 0;
            ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        }
        ::CloseHandle(file);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

HWND g_tree = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        if (g_tree) ::RevokeDragDrop(g_tree);
        ::PostQuitMessage(0);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const std::wstring folder = argv && argc > 1 ? argv[1] : L".";
    ::LocalFree(argv);
    ::OleInitialize(nullptr);
    const HIMAGELIST pictures = ::ImageList_Create(16, 16, ILC_COLOR32, 64, 16);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"SameControls";
    ::RegisterClassW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;
    RECT frame{0, 0, kDesignClientSize.width, kDesignClientSize.height};
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    const HWND window = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"SameControls", L"Same controls", style, kDesignLeft,
                                          kDesignTop, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                          nullptr, instance, nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);

    RefusingDropTarget dropTarget;
    std::vector<HWND> made(kFormDesign.size() + 1, nullptr);
    const auto parentOf = [&](ControlId parent) {
        for (std::size_t i = 0; i < kFormDesign.size(); ++i) {
            if (kFormDesign[i].id == parent) return made[i];
        }
        return window;
    };
    for (std::size_t i = 0; i < kFormDesign.size(); ++i) {
        const ControlDesign& design = kFormDesign[i];
        const HWND parent = parentOf(design.parent);
        const DWORD disabled = design.enabled ? 0 : WS_DISABLED;
        switch (design.kind) {
            case ControlKind::Tree:
                made[i] = MakeTree(design.rect, parent, font);
                if (SUCCEEDED(::RegisterDragDrop(made[i], &dropTarget))) g_tree = made[i];
                break;
            case ControlKind::GroupBox:
                made[i] = Make(L"BUTTON", design.caption, BS_GROUPBOX, 0, design.rect, parent, font);
                break;
            case ControlKind::PictureButton:
            case ControlKind::Button:
                made[i] = Make(L"BUTTON", design.caption, WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | disabled, 0,
                               design.rect, parent, font);
                break;
            case ControlKind::FlatButton:
                made[i] = Make(L"BUTTON", design.caption, BS_PUSHBUTTON | BS_FLAT, 0, design.rect, parent, font);
                break;
            case ControlKind::Edit:
                made[i] = Make(L"EDIT", design.caption, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, design.rect,
                               parent, font);
                break;
            case ControlKind::SpinEdit: {
                made[i] = Make(L"EDIT", u"10", WS_TABSTOP | ES_NUMBER, WS_EX_CLIENTEDGE, design.rect, parent, font);
                const HWND upDown = Make(UPDOWN_CLASSW, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0,
                                         {0, 0, 16, design.rect.height}, parent, font);
                ::SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(made[i]), 0);
                break;
            }
            case ControlKind::CheckBox:
                made[i] = Make(L"BUTTON", design.caption, WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT, 0, design.rect,
                               parent, font);
                break;
            case ControlKind::Label:
                made[i] = Make(L"STATIC", design.caption, 0, 0, design.rect, parent, font);
                break;
        }
    }
    ::DragAcceptFiles(window, TRUE);
    ReadEveryFile(folder + L"\\icons\\");

    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageW(window, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::ImageList_Destroy(pictures);
    ::DeleteObject(font);
    ::OleUninitialize();
    return 0;
}
