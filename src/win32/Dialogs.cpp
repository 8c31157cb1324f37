#include "win32/Dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

std::optional<std::u16string> ChooseFileToOpen(HWND owner) {
    std::vector<wchar_t> buffer(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
    return FromWide(buffer.data());
}

std::u16string CurrentFolder() {
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(length + 1, L'\0');
    ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    return FromWide(buffer.data());
}

namespace {

constexpr int kHelpButtonId = 0x4E21;

struct ChooserState {
    std::u16string start;
    int helpContext = 0;
    std::optional<std::u16string> typedNewFolder;
};

std::u16string FullPath(const std::u16string& path) {
    const DWORD length = ::GetFullPathNameW(Wide(path), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::vector<wchar_t> buffer(length + 1, L'\0');
    ::GetFullPathNameW(Wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return FromWide(buffer.data());
}

// The chooser has no Help button of its own; one is added beside Cancel.
void AddHelpButton(HWND dialog) {
    RECT cancel{};
    const HWND cancelButton = ::GetDlgItem(dialog, IDCANCEL);
    if (!cancelButton || !::GetWindowRect(cancelButton, &cancel)) return;
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&cancel), 2);
    const int width = cancel.right - cancel.left;
    const HWND help = ::CreateWindowExW(0, L"BUTTON", L"&Hilfe", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                        cancel.left - 2 * (width + 6), cancel.top, width, cancel.bottom - cancel.top,
                                        dialog, reinterpret_cast<HMENU>(kHelpButtonId), ::GetModuleHandleW(nullptr),
                                        nullptr);
    ::SendMessageW(help, WM_SETFONT, ::SendMessageW(cancelButton, WM_GETFONT, 0, 0), TRUE);
}

int CALLBACK ChooserCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    auto* state = reinterpret_cast<ChooserState*>(data);
    switch (message) {
        case BFFM_INITIALIZED:
            ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(Wide(state->start)));
            AddHelpButton(dialog);
            return 0;
        case BFFM_VALIDATEFAILEDW: {
            // The user typed a folder the shell does not know.
            const std::u16string typed = FullPath(FromWide(reinterpret_cast<const wchar_t*>(lParam)));
            if (::MessageBoxW(dialog, Wide(std::u16string(kCreateFolderPrompt)), L"Bestätigen",
                              MB_YESNO | MB_ICONQUESTION) != IDYES) {
                return 1;  // keep the chooser open
            }
            state->typedNewFolder = typed;
            return 0;
        }
        default:
            return 0;
    }
}

struct PidlTraits {
    using Handle = LPITEMIDLIST;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle pidl) { ::CoTaskMemFree(pidl); }
};

}  // namespace

std::optional<std::u16string> ChooseFolder(HWND owner, const std::u16string& start, int helpContext) {
    ChooserState state{start, helpContext, std::nullopt};
    std::vector<wchar_t> display(MAX_PATH, L'\0');
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.pszDisplayName = display.data();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE;
    browse.lpfn = &ChooserCallback;
    browse.lParam = reinterpret_cast<LPARAM>(&state);
    const UniqueHandle<PidlTraits> chosen(::SHBrowseForFolderW(&browse));
    if (state.typedNewFolder) {
        ::SHCreateDirectoryExW(owner, Wide(*state.typedNewFolder), nullptr);
        return state.typedNewFolder;
    }
    if (!chosen) return std::nullopt;
    std::vector<wchar_t> path(32768, L'\0');
    if (!::SHGetPathFromIDListEx(chosen.Get(), path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT)) {
        return std::nullopt;
    }
    return FromWide(path.data());
}

}  // namespace tarnlink::win32
