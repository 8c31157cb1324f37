#include "win32/Dialogs.h"

#include <commdlg.h>
#include <commctrl.h>
#include <shlobj.h>

#include <vector>

#include "core/controls/FolderChooserRules.h"
#include "core/text/Text.h"

#include "win32/Files.h"
#include "win32/Handles.h"
#include "win32/WideText.h"
#include "win32/WindowText.h"

namespace tarnlink::win32 {

namespace {
// The folder of the file last chosen in the open dialog.
std::u16string g_lastChosenFolder;
}  // namespace

std::optional<std::u16string> ChooseFileToOpen(HWND owner) {
    std::vector<wchar_t> buffer(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = g_lastChosenFolder.empty() ? nullptr : Wide(g_lastChosenFolder);
    // The current folder must not follow the user's browsing (it is where a
    // bare name is looked for). Microsoft documents NOCHANGEDIR as without
    // effect for the Open dialog, so the folder is also put back below.
    dialog.Flags =
        OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
    const std::u16string current = CurrentFolder();
    const BOOL chosen = ::GetOpenFileNameW(&dialog);
    if (!current.empty()) ::SetCurrentDirectoryW(Wide(current));
    if (!chosen) return std::nullopt;
    std::u16string file = FromWide(buffer.data());
    // Without its last backslash, as the current folder reads (a root keeps it).
    g_lastChosenFolder = std::u16string(FolderPart(file));
    if (g_lastChosenFolder.size() > 3 && g_lastChosenFolder.back() == u'\\') g_lastChosenFolder.pop_back();
    return file;
}

std::u16string DialogStartFolder() { return g_lastChosenFolder.empty() ? CurrentFolder() : g_lastChosenFolder; }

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
    std::u16string selected;                // the folder selected in the tree
    std::optional<std::u16string> typed;    // a folder typed into the edit box and accepted
};

std::u16string PathOf(LPCITEMIDLIST item) {
    std::vector<wchar_t> path(32768, L'\0');
    if (!item || !::SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT)) {
        return {};
    }
    return FromWide(path.data());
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

HWND FindEditBox(HWND dialog) {
    HWND found = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            wchar_t name[16] = {};
            ::GetClassNameW(child, name, 16);
            if (lstrcmpiW(name, L"Edit") != 0) return TRUE;
            *reinterpret_cast<HWND*>(param) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Judges a folder the user typed: a folder that does not exist is accepted
// only after the prompt. True when the chooser may close with it.
bool AcceptTypedFolder(HWND dialog, ChooserState& state, const std::u16string& typed) {
    const std::u16string path = FullPathName(typed);
    if (!FolderExists(path) && ::MessageBoxW(dialog, Wide(std::u16string(kCreateFolderPrompt)), L"Bestätigen",
                                             MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    state.typed = path;
    return true;
}

// OK: the box shows the selected item's display name, so its text counts only
// when the user edited it (the shell's own text clears the edit's modified
// flag). Then the typed path is judged here: the shell's chooser would only
// take a folder it knows, and Wine's ignores the text.
LRESULT CALLBACK ChooserSubclass(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* state = reinterpret_cast<ChooserState*>(data);
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        if (const HWND edit = FindEditBox(dialog)) {
            const bool edited = ::SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0;
            if (const auto typed = TypedFolder(WindowText(edit), edited, state->selected)) {
                if (!AcceptTypedFolder(dialog, *state, *typed)) return 0;  // keep the chooser open
                return ::DefSubclassProc(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        }
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kHelpButtonId) {
        // No help file is installed, so the help context has nothing to open.
        return 0;
    }
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(dialog, &ChooserSubclass, 0);
    return ::DefSubclassProc(dialog, message, wParam, lParam);
}

int CALLBACK ChooserCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    auto* state = reinterpret_cast<ChooserState*>(data);
    switch (message) {
        case BFFM_INITIALIZED:
            ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(Wide(state->start)));
            AddHelpButton(dialog);
            ::SetWindowSubclass(dialog, &ChooserSubclass, 0, reinterpret_cast<DWORD_PTR>(state));
            return 0;
        case BFFM_SELCHANGED:
            state->selected = PathOf(reinterpret_cast<LPCITEMIDLIST>(lParam));
            return 0;
        case BFFM_VALIDATEFAILEDW: {
            // The shell could not resolve a name typed into the box: judged as
            // typed. Zero closes the chooser, non-zero keeps it open.
            const auto text = reinterpret_cast<const wchar_t*>(lParam);
            const auto typed = TypedFolder(text ? FromWide(text) : std::u16string(), true, state->selected);
            if (!typed) {
                // The text still names the selection: the selection stands.
                if (state->selected.empty()) return 1;
                state->typed = state->selected;
                return 0;
            }
            return AcceptTypedFolder(dialog, *state, *typed) ? 0 : 1;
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
    ChooserState state{start, helpContext, start, std::nullopt};
    std::vector<wchar_t> display(MAX_PATH, L'\0');
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.pszDisplayName = display.data();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE;
    browse.lpfn = &ChooserCallback;
    browse.lParam = reinterpret_cast<LPARAM>(&state);
    const UniqueHandle<PidlTraits> chosen(::SHBrowseForFolderW(&browse));
    if (state.typed) {
        // Created as soon as the chooser closes, with any missing parents.
        if (!FolderExists(*state.typed)) ::SHCreateDirectoryExW(owner, Wide(*state.typed), nullptr);
        return state.typed;
    }
    if (!chosen) return std::nullopt;
    const std::u16string path = PathOf(chosen.Get());
    if (path.empty()) return std::nullopt;
    return path;
}

}  // namespace tarnlink::win32
