#include "mainform/MainForm.h"

#include <commctrl.h>
#include <shellapi.h>

#include "core/entries/DroppedShortcut.h"
#include "core/entries/ShortcutCopies.h"
#include "core/entrylist/EntryListFile.h"
#include "core/iconstore/Random.h"
#include "core/picture/DesignPictures.h"
#include "core/settings/JumpListSize.h"
#include "core/text/Text.h"
#include "support/DbugIntf.h"
#include "support/UserSid.h"
#include "mainform/Storage.h"
#include "core/picture/ScaleBitmap.h"
#include "win32/Accessibility.h"
#include "win32/Application.h"
#include "win32/Dialogs.h"
#include "win32/DllSearch.h"
#include "win32/Dpi.h"
#include "win32/DroppedFiles.h"
#include "win32/Environment.h"
#include "win32/Files.h"
#include "win32/Pictures.h"
#include "win32/Registry.h"
#include "win32/Shortcut.h"
#include "win32/WideText.h"
#include "win32/WindowClass.h"
#include "win32/WindowText.h"
#include "win32/controls/FlatButton.h"
#include "win32/controls/GroupPanel.h"
#include "win32/controls/SpinEdit.h"

namespace tarnlink {

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
// Resizable in height only; no maximise button.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr SpinRange kJumplistItemsRange{1, 60};

const ControlDesign& DesignOf(ControlId id) {
    for (const ControlDesign& design : kFormDesign) {
        if (design.id == id) return design;
    }
    return kFormDesign.front();
}

const PixelArt* ArtOf(DesignPicture picture) {
    switch (picture) {
        case DesignPicture::AddFile: return &kAddFilePicture;
        case DesignPicture::ClosedFolder: return &kClosedFolderPicture;
        case DesignPicture::OpenFolder: return &kOpenFolderPicture;
        case DesignPicture::Delete: return &kDeletePicture;
        case DesignPicture::ArrowUp: return &kArrowUpPicture;
        case DesignPicture::ArrowDown: return &kArrowDownPicture;
        case DesignPicture::None: break;
    }
    return nullptr;
}

void SetTextOf(HWND control, const std::u16string& text) {
    // Only a real change, so the edit's caret and undo stay when nothing changed.
    if (win32::WindowText(control) != text) ::SetWindowTextW(control, win32::Wide(text));
}

}  // namespace

FormDialogs StandardDialogs() {
    return FormDialogs{
        [](HWND owner) { return win32::ChooseFileToOpen(owner); },
        [](HWND owner, const std::u16string& start) {
            return win32::ChooseFolder(owner, start, kFolderChooserHelpContext);
        },
    };
}

TForm1::TForm1(FormDialogs dialogs, std::u16string folder)
    : dialogs_(std::move(dialogs)),
      folder_(folder.empty() ? win32::ExecutableFolder() : std::move(folder)),
      entries_(*this, *this) {}

TForm1::~TForm1() {
    // Destroyed by its owner rather than closed by the user: no quit message,
    // or the thread's next message box would end before it is seen.
    ownerDestroys_ = true;
    grid_.reset();
    if (window_) ::DestroyWindow(window_);
}

HWND TForm1::Control(ControlId id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void TForm1::Create() {
    win32::BindSystemDllsLoadedByName();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    win32::RegisterWindowClassOnce(kWindowClass, &TForm1::WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0,
                                   ::LoadIconW(instance, L"MAINICON"));

    const RECT frame = win32::WindowRectForClient(kDesignClientSize.width, kDesignClientSize.height, kStyle, kExStyle,
                                                  kDesignDpi);
    window_ = ::CreateWindowExW(kExStyle, kWindowClass, win32::Wide(std::u16string(kFormTitle)), kStyle, kDesignLeft,
                                kDesignTop, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                instance, this);
    // The main window owns the taskbar button and the message boxes.
    win32::SetApplicationWindow(window_);
    // The DPI's fonts and the final client size first, so that each control is
    // made once, in its place, with its font and pictures.
    MakeDpiResources(win32::WindowDpi(window_));
    // Whatever frame the system draws, the client area gets the designed size.
    SetClientSize(ScaleToDpi(kDesignClientSize.width, dpi_), ScaleToDpi(kDesignClientSize.height, dpi_));
    CreateControls();
    try {
        JumpList = std::make_unique<win32::TvzJumpLists>();
        JumpList->SetDisplayKnowCategories({});
    } catch (const Error& error) {
        win32::ShowError(error);
    }
    FormCreate();
}

void TForm1::Show() {
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
}

int TForm1::RunMessageLoop() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and the dialog keys move between the controls.
        if (window_ && ::IsDialogMessageW(window_, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

void TForm1::CreateControls() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    RECT client{};
    ::GetClientRect(window_, &client);
    const LayoutSize clientSize{client.right, client.bottom};
    // A label that names a field is made right before it, so that it stands
    // before the field in z-order (where the system looks for a field's name)
    // without being moved there afterwards.
    const auto labelOf = [](ControlId field) {
        for (const FieldLabel& pair : kFieldLabels) {
            if (pair.field == field) return pair.label;
        }
        return kNoControl;
    };
    const auto namesAField = [](ControlId label) {
        for (const FieldLabel& pair : kFieldLabels) {
            if (pair.label == label) return true;
        }
        return false;
    };
    std::vector<const ControlDesign*> order;
    for (const ControlDesign& design : kFormDesign) {
        if (namesAField(design.id)) continue;
        if (const ControlId label = labelOf(design.id); label != kNoControl) order.push_back(&DesignOf(label));
        order.push_back(&design);
    }
    for (const ControlDesign* each : order) {
        const ControlDesign& design = *each;
        const HWND parent = design.parent == kNoControl ? window_ : Control(design.parent);
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id));
        const std::u16string caption(design.caption);
        const LayoutRect place = PlaceOf(design, clientSize);
        const RECT rect{place.left, place.top, place.left + place.width, place.top + place.height};
        // Made disabled rather than disabled afterwards.
        const DWORD disabled = design.enabled ? 0 : WS_DISABLED;
        HWND control = nullptr;
        switch (design.kind) {
            case ControlKind::Tree: {
                std::vector<win32::TreeGridColumn> columns;
                for (std::size_t i = 0; i < kColumnCaptions.size(); ++i) {
                    // Only the parameters column may be dragged to another place.
                    columns.push_back({std::u16string(kColumnCaptions[i]), kColumnWidths[i], i == 2});
                }
                grid_ = std::make_unique<win32::TreeGrid>(window_, design.id, entries_.VST,
                                                         static_cast<win32::ITreeGridHost&>(*this),
                                                         std::move(columns), rect);
                grid_->SetImages(icons_.Images());
                grid_->SetPictures(&icons_);
                control = grid_->Handle();
                break;
            }
            case ControlKind::GroupBox:
                control = win32::GroupPanel::Create(parent, design.id, caption, rect);
                break;
            case ControlKind::PictureButton:
            case ControlKind::Button:
                control = ::CreateWindowExW(0, WC_BUTTONW, win32::Wide(caption),
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | disabled,
                                            place.left, place.top, place.width, place.height, parent, id, instance,
                                            nullptr);
                break;
            case ControlKind::FlatButton:
                control = win32::FlatButton::Create(parent, design.id, caption, rect);
                break;
            case ControlKind::Edit:
                control = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | disabled,
                                            place.left, place.top, place.width, place.height, parent, id, instance,
                                            nullptr);
                break;
            case ControlKind::SpinEdit:
                control = win32::SpinEdit::Create(parent, design.id, kJumplistItemsRange, 1, rect);
                break;
            case ControlKind::CheckBox:
                control = ::CreateWindowExW(0, WC_BUTTONW, win32::Wide(caption),
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT | disabled,
                                            place.left, place.top, place.width, place.height, parent, id, instance,
                                            nullptr);
                break;
            case ControlKind::Label:
                control = ::CreateWindowExW(0, WC_STATICW, win32::Wide(caption),
                                            WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | disabled, place.left, place.top,
                                            place.width, place.height, parent, id, instance, nullptr);
                break;
        }
        if (!design.enabled && ::IsWindowEnabled(control)) ::EnableWindow(control, FALSE);
        if (design.kind == ControlKind::FlatButton) win32::FlatButton::SetHint(control, std::u16string(design.hint));
        controls_[design.id] = control;
        ApplyDpiTo(design);
    }
    // Made in place already: this only checks.
    for (const FieldLabel& pair : kFieldLabels) win32::PutLabelBefore(Control(pair.label), Control(pair.field));
    // The spin edit's own field sits inside it: an invisible label there names it.
    win32::SpinEdit::SetLabel(Control(idMaxJumplistItemsSpinEdit), win32::WindowText(Control(idLabel4)));
    // Image 0: the closed folder, the picture of every group.
    icons_.Append(PictureSet(AlphaBitmap::Keyed(FromPixelArt(kClosedFolderPicture), kTransparentPixel)));
}

void TForm1::MakeDpiResources(int dpi) {
    dpi_ = dpi;
    font_.Reset(::CreateFontW(win32::FontHeightForPoints(8, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
    largeFont_.Reset(::CreateFontW(win32::FontHeightForPoints(10, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
    buttonPictures_.clear();
}

void TForm1::ApplyDpiTo(const ControlDesign& design) {
    const HWND control = Control(design.id);
    const HFONT font = design.fontPoints == 10 ? largeFont_.Get() : font_.Get();
    if (design.kind == ControlKind::Tree) {
        grid_->SetFont(font);
        grid_->SetDpi(dpi_);
    } else {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const PixelArt* art = ArtOf(design.picture);
    if (design.kind == ControlKind::PictureButton && art) {
        const int pictureSize = ScaleToDpi(16, dpi_);
        auto [entry, inserted] = buttonPictures_.try_emplace(design.id, pictureSize, pictureSize);
        entry->second.AddMasked(ScaleNearest(FromPixelArt(*art), pictureSize, pictureSize), kTransparentPixel);
        BUTTON_IMAGELIST pictures{entry->second.Get(), {ScaleToDpi(2, dpi_), 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
        ::SendMessageW(control, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures));
    }
    if (design.kind == ControlKind::FlatButton) {
        if (art) win32::FlatButton::SetGlyph(control, FromPixelArt(*art), kTransparentPixel);
        win32::FlatButton::SetDpi(control, dpi_);
    }
}

void TForm1::ApplyDpi(int dpi) {
    MakeDpiResources(dpi);
    for (const ControlDesign& design : kFormDesign) ApplyDpiTo(design);
    // No layout here: the caller sets the client size next and lays out.
}

SIZE TForm1::FrameSize() const {
    RECT outer{};
    RECT client{};
    ::GetWindowRect(window_, &outer);
    ::GetClientRect(window_, &client);
    return SIZE{(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
}

void TForm1::SetClientSize(int width, int height) {
    RECT client{};
    ::GetClientRect(window_, &client);
    // Already so (the window is made for the designed size at 96 dpi): no move.
    if (client.right == width && client.bottom == height) return;
    const SIZE frame = FrameSize();
    // WM_SIZE lays the controls out.
    ::SetWindowPos(window_, nullptr, 0, 0, width + frame.cx, height + frame.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LayoutRect TForm1::PlaceOf(const ControlDesign& design, LayoutSize client) const {
    LayoutSize designParent{ScaleToDpi(kDesignClientSize.width, dpi_), ScaleToDpi(kDesignClientSize.height, dpi_)};
    LayoutSize parent = client;
    if (design.parent != kNoControl) {
        // Groups never change their size, so their controls stay where designed.
        const LayoutRect group = ScaleToDpi(DesignOf(design.parent).rect, dpi_);
        designParent = parent = LayoutSize{group.width, group.height};
    }
    return Anchored(ScaleToDpi(design.rect, dpi_), designParent, parent, design.anchors);
}

void TForm1::LayOut() {
    RECT client{};
    ::GetClientRect(window_, &client);
    for (const ControlDesign& design : kFormDesign) {
        const LayoutRect place = PlaceOf(design, LayoutSize{client.right, client.bottom});
        ::MoveWindow(Control(design.id), place.left, place.top, place.width, place.height, TRUE);
    }
}

void TForm1::FormCreate() {
    // Every step runs even when an earlier one failed, each error shown on its
    // own: a step skipped here would let the next build overwrite the user's
    // files with a partial state.
    const auto step = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const Error& error) {
            win32::ShowError(error);
        }
    };
    // A list or icon store that could not be read: add mode then saves nothing.
    const auto load = [this](const std::function<void()>& work) {
        try {
            work();
        } catch (const Error& error) {
            startupLoadFailed_ = true;
            win32::ShowError(error);
        }
    };
    LARGE_INTEGER counter{};
    ProgramRandom().SetSeed(::QueryPerformanceCounter(&counter) ? static_cast<std::uint32_t>(counter.LowPart)
                                                                  : static_cast<std::uint32_t>(::GetTickCount()));
    ::DragAcceptFiles(window_, TRUE);
    win32::AllowFileDropsFromTheShell(window_);  // when run as administrator
    step([this] { ReadJumplistSize(); });

    // No list is a first start, not a failure; nor is a list without pictures.
    const std::u16string listPath = folder_ + std::u16string(kEntryListFileName);
    if (win32::FileExists(listPath)) {
        load([&] { LoadEntryListFile(listPath); });
        if (!startupLoadFailed_) FollowMovedShortcutCopies();
        std::u16string iconsFolder;
        load([&] { iconsFolder = UsableIconsFolder(folder_); });
        const std::u16string indexPath = iconsFolder + std::u16string(kIconIndexFileName);
        if (iconsFolder.empty()) {
            // Refused above: a link to another place.
        } else if (win32::FileExists(indexPath)) {
            load([&] { LoadIconStore(indexPath); });
        } else if (!win32::FolderExists(iconsFolder)) {
            WriteDebugLine(u"Ordner erschaffen");
            step([&] { win32::EnsureFolder(iconsFolder); });
        }
    }
    // The editing commands need a group: also after a list that failed to load.
    step([this] { entries_.RootErzeugen(); });
    PanelToControls();
    grid_->Refresh();
    savedTree_ = Snapshot();
}

void TForm1::ReadJumplistSize() {
    win32::Registry registry(HKEY_USERS);
    win32::SpinEdit::SetText(Control(idMaxJumplistItemsSpinEdit),
                             ReadMaxJumplistItems(registry, CurrentUserSidText()));
}

void TForm1::LoadEntryListFile(const std::u16string& path) {
    const auto bytes = win32::TryReadWholeFile(path);
    try {
        if (!bytes) {
            throw EFOpenError(u"Cannot open file \"" + path + u"\". " + win32::SystemErrorMessage(::GetLastError()));
        }
        LoadEntryList(entries_.VST, *bytes);
    } catch (const Error& error) {
        KeepAside(path, error);
        throw;
    }
}

void TForm1::LoadIconStore(const std::u16string& indexPath) {
    const auto index = win32::TryReadWholeFile(indexPath);
    if (!index) {
        const EFOpenError error(u"Cannot open file \"" + indexPath + u"\". " +
                                win32::SystemErrorMessage(::GetLastError()));
        KeepAside(indexPath, error);
        throw error;
    }
    const std::u16string iconsFolder = std::u16string(FolderPart(indexPath));
    auto pictures = LoadIconPictures(*index, [&](std::u16string_view fileName) {
        return win32::TryReadWholeFile(iconsFolder + std::u16string(fileName));
    });
    std::vector<PictureSet> loaded;
    loaded.reserve(pictures.size());
    std::optional<PictureSet> fallback;  // read once, for every picture that is missing
    for (std::optional<PictureSet>& picture : pictures) {
        if (picture) {
            loaded.push_back(std::move(*picture));
        } else {
            if (!fallback) fallback = FallbackPicture();
            loaded.push_back(*fallback);
        }
    }
    // All in one go: the image list takes them as one strip.
    icons_.AppendAll(std::move(loaded));
}

void TForm1::KeepAside(const std::u16string& path, const Error& loadError) {
    // A copy beside it, before any build can write over it.
    try {
        win32::CopyAside(path);
    } catch (const Error& copyError) {
        notKeptAside_.push_back(path);
        throw EFCreateError(loadError.Message() + u"\r\n\r\n" + copyError.Message() + u"\r\n\r\n" +
                            kNotReplacedWithoutCopy);
    }
}

void TForm1::KeepDamagedFilesAside() {
    // Tried again at each save: the program that held the file may be done with it.
    while (!notKeptAside_.empty()) {
        try {
            win32::CopyAside(notKeptAside_.back());
        } catch (const Error& copyError) {
            throw EFCreateError(copyError.Message() + u"\r\n\r\n" + kNotReplacedWithoutCopy);
        }
        notKeptAside_.pop_back();
    }
}

TIconDateiNamen TForm1::SaveIconStore() {
    KeepDamagedFilesAside();
    const std::u16string iconsFolder = UsableIconsFolder(folder_);
    // The local folder, where one is used, is made when first needed.
    win32::EnsureFolder(folder_);
    win32::EnsureFolder(iconsFolder);
    const std::u16string indexPath = iconsFolder + std::u16string(kIconIndexFileName);
    const auto oldIndex = win32::TryReadWholeFile(indexPath).value_or(std::vector<std::uint8_t>{});
    // Image 0, the group picture, is never stored.
    const auto pictures = icons_.Pictures();
    const IconStoreSavePlan plan = PlanIconStoreSave(pictures.empty() ? pictures : pictures.subspan(1), oldIndex,
                                                     [] { return DrawIconName(ProgramRandom()); });
    // New files first, then the index: a failure at any step leaves a complete
    // store behind. The old files stay until the build's commit has answered
    // (DeleteStaleIconFiles): the jump list shown until then points at them.
    for (const auto& write : plan.writes) win32::WriteNewFile(iconsFolder + write.fileName, write.bytes);
    win32::WriteWholeFile(indexPath, plan.indexFile);
    savedIconIndexes_ = SavedIconIndexes{oldIndex, plan.indexFile};
    return plan.names;
}

void TForm1::SaveEntryListFile() {
    KeepDamagedFilesAside();
    win32::WriteWholeFile(folder_ + std::u16string(kEntryListFileName), SaveEntryList(entries_.VST));
    savedTree_ = Snapshot();  // what closing the window compares with
}

PictureSet TForm1::FallbackPicture() const {
    // The icon resource "Icon_2" (16x16 only); drawn from its art where the module has no such resource.
    const win32::IconHandle icon(static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"Icon_2", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR)));
    if (icon) return PictureSet(win32::IconPicture(icon.Get(), 16, 16));
    return PictureSet(AlphaBitmap::Keyed(FromPixelArt(kFallbackPicture), kTransparentPixel));
}

void TForm1::FormClose() {}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return ::DefWindowProcW(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETMINMAXINFO: {
            // The client area stays 577 wide (scaled) under any frame, measured
            // from the frame the window has; only the height may change, down
            // to the designed minimum.
            if (controls_.empty()) return ::DefWindowProcW(window_, message, wParam, lParam);  // being created
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            const SIZE frame = FrameSize();
            limits->ptMinTrackSize.x = limits->ptMaxTrackSize.x = ScaleToDpi(kDesignClientSize.width, dpi_) + frame.cx;
            limits->ptMinTrackSize.y = ScaleToDpi(kMinimumClientHeight, dpi_) + frame.cy;
            return 0;
        }
        case WM_SIZE:
            if (!controls_.empty()) LayOut();
            return 0;
        case WM_DPICHANGED: {
            ApplyDpi(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                           suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            // The suggestion assumes the system's frame; keep the width exact.
            RECT client{};
            ::GetClientRect(window_, &client);
            SetClientSize(ScaleToDpi(kDesignClientSize.width, dpi_), client.bottom);
            LayOut();
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels and the check box sit on the button face.
            const auto dc = reinterpret_cast<HDC>(wParam);
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_ACTIVATE:
            // DefWindowProc would put the focus on the frame, where no key does anything.
            if (LOWORD(wParam) == WA_INACTIVE) {
                RememberFocus(::GetFocus());
            } else if (HIWORD(wParam) == 0) {
                RestoreFocus();
                return 0;
            }
            return ::DefWindowProcW(window_, message, wParam, lParam);
        case WM_SETFOCUS:
            // Given to the frame (a restore, or a control handing it up): on to the control.
            RememberFocus(reinterpret_cast<HWND>(wParam));
            RestoreFocus();
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE: {
            // Only top-level windows are told; the controls redraw in the new
            // colours (high contrast) from it too.
            struct Forward {
                UINT message;
                WPARAM wParam;
                LPARAM lParam;
            } forward{message, wParam, lParam};
            ::EnumChildWindows(
                window_,
                [](HWND child, LPARAM data) -> BOOL {
                    const auto* f = reinterpret_cast<const Forward*>(data);
                    ::SendMessageW(child, f->message, f->wParam, f->lParam);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&forward));
            return ::DefWindowProcW(window_, message, wParam, lParam);
        }
        case WM_DROPFILES:
            WMDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_COPYDATA:
            return OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case kAddHandedOverMessage:
            AddHandedOverPaths();
            return 0;
        case WM_ENABLE:
            // A message box or dialog that held the window has ended.
            if (wParam && !handedOver_.empty()) ::PostMessageW(window_, kAddHandedOverMessage, 0, 0);
            return 0;
        case WM_CLOSE:
            // Paths handed over before the question are edits it covers.
            if (!handedOver_.empty()) AddHandedOverPaths();
            if (!FormCloseQuery()) return 0;
            // ...and those that came while it was asked keep the window open.
            if (!handedOver_.empty()) {
                ::PostMessageW(window_, kAddHandedOverMessage, 0, 0);
                return 0;
            }
            FormClose();
            ::DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            win32::SetApplicationWindow(nullptr);
            if (!ownerDestroys_) ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            controls_.clear();
            return 0;
        default:
            return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TForm1::OnCommand(int id, int code) {
    if (id == idMaxJumplistItemsSpinEdit) {
        if (code == EN_CHANGE) MaxJumplistItemsSpinEditChange();
        return;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
        case idaddEntry: addEntryClick(); break;
        case idAddFolder: AddFolderClick(); break;
        case idAddGroup: AddGroupClick(); break;
        case idChangeNode: ChangeNodeClick(); break;
        case idChangeIcon: ChangeIconClick(); break;
        case iddeleteSelected: deleteSelectedClick(); break;
        case idMoveItemUp: MoveItemUpClick(); break;
        case idMoveItemDown: MoveItemDownClick(); break;
        case idSaveMaxJumplistItems: SaveMaxJumplistItemsClick(); break;
        case idJumplistErzeugen: JumplistErzeugenClick(); break;
        default: break;
    }
}

void TForm1::RememberFocus(HWND focus) {
    if (focus && ::IsChild(window_, focus)) focusBeforeDeactivation_ = focus;
}

void TForm1::RestoreFocus() {
    HWND target = focusBeforeDeactivation_;
    // Gone (the in-place edit), hidden or disabled meanwhile: the tree.
    const auto canTakeIt = [this](HWND control) {
        return control && ::IsWindow(control) && ::IsChild(window_, control) && ::IsWindowEnabled(control) &&
               (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    };
    if (!canTakeIt(target)) target = grid_ ? grid_->Handle() : nullptr;
    if (target) ::SetFocus(target);
}

// ---- Commands ----

void TForm1::RunCommand(const std::function<void()>& command) {
    ++runningCommands_;
    ControlsToPanel();
    try {
        command();
    } catch (const Error& error) {
        win32::ShowError(error);
    }
    PanelToControls();
    if (grid_) grid_->Refresh();
    --runningCommands_;
    if (runningCommands_ == 0 && !handedOver_.empty() && window_) {
        ::PostMessageW(window_, kAddHandedOverMessage, 0, 0);
    }
}

void TForm1::ControlsToPanel() {
    if (controls_.empty()) return;
    entries_.Panel.newEntry = win32::WindowText(Control(idnewEntry));
    entries_.Panel.FilePath = win32::WindowText(Control(idFilePath));
    entries_.Panel.Parameter = win32::WindowText(Control(idParameter));
    entries_.Panel.ChangeNodeEnabled = ::IsWindowEnabled(Control(idChangeNode)) != FALSE;
    entries_.Panel.addEntryEnabled = ::IsWindowEnabled(Control(idaddEntry)) != FALSE;
}

void TForm1::PanelToControls() {
    if (controls_.empty()) return;
    SetTextOf(Control(idnewEntry), entries_.Panel.newEntry);
    SetTextOf(Control(idFilePath), entries_.Panel.FilePath);
    SetTextOf(Control(idParameter), entries_.Panel.Parameter);
    ::EnableWindow(Control(idChangeNode), entries_.Panel.ChangeNodeEnabled);
    ::EnableWindow(Control(idaddEntry), entries_.Panel.addEntryEnabled);
}

void TForm1::ShowPending() {
    if (const HWND button = Control(idChangeIcon)) win32::FlatButton::SetPicture(button, pending_);
}

void TForm1::addEntryClick() {
    const auto file = dialogs_.chooseFile(window_);
    if (!file) return;
    RunCommand([&] { entries_.addEntryClick(*file); });
}

void TForm1::AddFolderClick() {
    const auto folder = dialogs_.chooseFolder(window_, win32::DialogStartFolder());
    if (!folder) return;
    RunCommand([&] { entries_.AddFolderClick(*folder); });
}

void TForm1::AddGroupClick() {
    RunCommand([this] { entries_.AddGroupClick(); });
}

void TForm1::ChangeNodeClick() {
    RunCommand([this] { entries_.ChangeNodeClick(); });
}

void TForm1::ChangeIconClick() {
    const auto file = dialogs_.chooseFile(window_);
    if (!file) return;
    RunCommand([&] { entries_.ChangeIconClick(*file); });
}

void TForm1::deleteSelectedClick() {
    RunCommand([this] { entries_.deleteSelectedClick(); });
}

void TForm1::MoveItemUpClick() {
    RunCommand([this] { entries_.MoveItemUpClick(); });
}

void TForm1::MoveItemDownClick() {
    RunCommand([this] { entries_.MoveItemDownClick(); });
}

void TForm1::SaveMaxJumplistItemsClick() {
    RunCommand([this] {
        win32::Registry registry(HKEY_USERS);
        SaveMaxJumplistItems(registry, CurrentUserSidText(), win32::SpinEdit::Text(Control(idMaxJumplistItemsSpinEdit)));
        ::EnableWindow(Control(idSaveMaxJumplistItems), FALSE);
    });
}

void TForm1::MaxJumplistItemsSpinEditChange() {
    if (const HWND save = Control(idSaveMaxJumplistItems); save && !::IsWindowEnabled(save)) {
        ::EnableWindow(save, TRUE);
    }
}

void TForm1::AddAfterDragStart(std::span<const std::u16string> paths) {
    // A list or icon store that could not be read is not replaced by one that
    // holds these paths alone: nothing is added and nothing is written.
    if (startupLoadFailed_) return;
    // The paths as given (made absolute by the caller): a shortcut here
    // becomes an entry of the shortcut file itself.
    RunCommand([&] { entries_.AddCommandLinePaths(paths, win32::FileSystemFolders()); });
    // Also after a refusal: no window will be shown, so this run's only save is the build.
    JumplistErzeugenClick();
}

void TForm1::WMDropFiles(HDROP drop) {
    // Owned from here on, so DragFinish runs whatever happens below.
    const win32::DropHandle handle(drop);
    ::DefWindowProcW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    const std::vector<std::u16string> paths = win32::DroppedPaths(handle.Get());
    RunCommand([&] {
        AddDroppedPaths(paths, [this](auto name, auto path, auto params, auto iconSource) {
            return entries_.eintragHinzufuegen(name, path, params, iconSource);
        });
    });
}

void TForm1::AddDroppedPaths(const std::vector<std::u16string>& paths, const AddEntryFunction& add) {
    const win32::FileSystemFolders folders;
    for (const std::u16string& dropped : paths) {
        std::u16string name;
        ShortcutEntry entry{dropped, {}, {}};
        std::u16string copy;
        // Compared code unit by code unit: "x.LNK" is added as a plain file.
        if (EndsWith(dropped, u".lnk")) {
            win32::ShortcutInfo shortcut;
            const bool read = win32::ReadShortcut(dropped, shortcut);
            WriteDebugLine(u"lnkPfad " + shortcut.target);
            WriteDebugLine(u"lnkArguments " + shortcut.arguments);
            WriteDebugLine(u"lnkDirectory " + shortcut.workingFolder);
            WriteDebugLine(u"lnkIconPath " + shortcut.iconPath);
            switch (UseOfDroppedShortcut(read, shortcut, win32::ExpandEnvironment, win32::SystemUpperCase)) {
                case DroppedShortcutUse::Nothing:
                    // An entry without a path would launch nothing: say so and go on.
                    WriteDebugLine(u"lnkUnreadable " + dropped);
                    continue;
                case DroppedShortcutUse::Target:
                    entry = TargetEntry(shortcut);
                    break;
                case DroppedShortcutUse::Shortcut:
                    // Only the shell applies what it carries, so the entry
                    // starts the shortcut: a copy of its own, named as dropped.
                    copy = KeepShortcut(dropped);
                    WriteDebugLine(u"lnkKept " + copy);
                    entry = ShortcutCopyEntry(copy);
                    name = DroppedPathEntryName(dropped, folders);
                    break;
            }
        }
        if (copy.empty()) name = DroppedPathEntryName(entry.path, folders);
        if (!add(name, entry.path, entry.params, entry.iconSource)) {
            // Refused at the limit: no copy is left behind for it.
            if (!copy.empty()) win32::DeleteFileForced(copy);
            break;
        }
    }
}

// ---- The tree's callbacks ----

std::u16string TForm1::CellText(const Node& node, int column) {
    std::u16string text;
    entries_.VSTGetText(node, column, text);
    return text;
}

int TForm1::ImageIndex(const Node& node, TVTImageKind kind) {
    int index = -1;
    entries_.VSTGetImageIndex(node, kind, 0, index);
    // A list loaded without its pictures may name images that do not exist.
    return icons_.Contains(index) ? index : -1;
}

bool TForm1::CanEdit(const Node& node, int column) {
    bool allowed = false;
    entries_.VSTEditing(node, column, allowed);
    return allowed;
}

void TForm1::TextEdited(Node& node, int column, std::u16string_view text) {
    RunCommand([&] { entries_.VSTNewText(node, column, text); });
}

void TForm1::CheckClicked(Node& node) {
    RunCommand([&] { entries_.VST.ToggleCheckState(node); });
}

bool TForm1::KeyDown(std::uint16_t keyCode, bool ctrl) {
    bool used = false;
    RunCommand([&] { used = entries_.VSTKeyDown(keyCode, ctrl); });
    return used;
}

void TForm1::ColumnClicked() {
    RunCommand([this] { entries_.VSTColumnClick(); });
}

bool TForm1::DragOver(const Node* target, TDropMode mode) { return entries_.VSTDragOver(target, mode); }

void TForm1::DragDrop(Node* target) {
    RunCommand([&] { entries_.VSTDragDrop(target); });
}

void TForm1::FilesDropped(const std::vector<std::u16string>& paths, Node* under) {
    // Into the group of the row under the pointer, below the rows the last group.
    RunCommand([&] {
        AddDroppedPaths(paths, [&](auto name, auto path, auto params, auto iconSource) {
            return entries_.AddEntryToGroupOf(under, name, path, params, iconSource);
        });
    });
}

// ---- Messages and pictures ----

void TForm1::ShowMessage(std::u16string_view text) { win32::ShowMessage(std::u16string(text)); }

int TForm1::AppendPicture(std::u16string_view source) {
    const std::u16string path(source);
    // A kept shortcut shows its own picture, not the shortcut file's (with its arrow).
    if (IsShortcutCopyPath(path, folder_ + std::u16string(kShortcutFolderName) + u"\\")) {
        return icons_.Append(win32::ShortcutPictures(path));
    }
    return icons_.Append(win32::EntryPictures(path));
}

void TForm1::ReplaceImageWithPending(int index) {
    if (pending_ && icons_.Contains(index)) icons_.Replace(index, *pending_);
}

void TForm1::SetPendingFromFile(std::u16string_view source) {
    pending_ = win32::EntryPictures(std::u16string(source));
    ShowPending();
}

void TForm1::SetPendingFromImage(int index) {
    if (icons_.Contains(index)) {
        pending_ = icons_.Picture(index);
    } else {
        pending_.reset();
    }
    ShowPending();
}

void TForm1::BlankPending() {
    // A blank picture is clear (white where it is drawn over white); an empty glyph stays empty.
    if (pending_) pending_ = PictureSet(AlphaBitmap(kSmallPictureSize, kSmallPictureSize));
    ShowPending();
}

}  // namespace tarnlink
