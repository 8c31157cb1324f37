#pragma once
// The configuration window `TForm1`: the controls of the design table, bound
// to the entry rules (`EntryForm`) through the handlers named after control
// and event.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/entries/EntryForm.h"
#include "core/errors/Errors.h"
#include "core/entries/TreeSnapshot.h"
#include "core/iconstore/IconStore.h"
#include "core/picture/PictureSet.h"
#include "mainform/FormDesign.h"
#include "win32/Gdi.h"
#include "win32/ImageList.h"
#include "win32/PictureList.h"
#include "jumplist/vzJumpLists.h"
#include "win32/treegrid/TreeGrid.h"

namespace tarnlink {

// Posted to the window to add the paths handed over to it once no command runs.
inline constexpr UINT kAddHandedOverMessage = WM_APP + 2;

// The dialogs the commands open; tests replace them with scripted answers.
struct FormDialogs {
    std::function<std::optional<std::u16string>(HWND owner)> chooseFile;
    std::function<std::optional<std::u16string>(HWND owner, const std::u16string& start)> chooseFolder;
};
FormDialogs StandardDialogs();

// Added to the report of a damaged or unreadable file that could not be
// copied aside: the saves that would replace it are refused until it can be.
inline constexpr char16_t kNotReplacedWithoutCopy[] =
    u"Tarnlink does not save over this file before a copy of it could be kept.";

class TForm1 : private win32::ITreeGridHost, private IMessageService, private IEntryPictures {
public:
    // `folder` holds the stored files (with its trailing backslash); by default
    // the executable's folder.
    explicit TForm1(FormDialogs dialogs = StandardDialogs(), std::u16string folder = {});
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Creates the window (hidden) and runs its start-up.
    void Create();
    void Show();
    // Runs until the window closes; returns the exit code.
    int RunMessageLoop();

    // Add mode: adds each path as an entry (a shortcut is not read here), in
    // order until the limit refuses one, and publishes the jump list once,
    // also when an entry was refused. After a failed start-up load it does
    // nothing at all.
    void AddAfterDragStart(std::span<const std::u16string> paths);
    // Whether start-up could not read the stored list or icon store (a
    // missing one is a first start, not a failure).
    bool StartupLoadFailed() const { return startupLoadFailed_; }
    // From here on the window takes what a later start of the same folder
    // hands over (WM_COPYDATA) when it carries `secret`: a request to come to
    // the front, or paths to add as add mode would add them.
    void AcceptHandOvers(std::uint64_t secret) { handOverSecret_ = secret; }
    // Paths handed over and not yet added (a command or message box was busy).
    const std::vector<std::u16string>& PendingHandOvers() const { return handedOver_; }
    // WM_DROPFILES: files dropped onto the window outside the tree.
    void WMDropFiles(HDROP drop);

    HWND Handle() const { return window_; }
    HWND Control(ControlId id) const;
    EntryForm& Entries() { return entries_; }
    win32::TreeGrid& Grid() { return *grid_; }
    const win32::PictureList& Icons() const { return icons_; }
    // The picture button's pending picture (none until one is set).
    const std::optional<PictureSet>& PendingPicture() const { return pending_; }
    int Dpi() const { return dpi_; }
    const std::u16string& Folder() const { return folder_; }
    win32::TvzJumpLists* LastBuild() const { return lastBuild_.get(); }
    // How each build makes its jump-list component (the shell's destination
    // list by default); tests and benchmarks hand in a list of their own.
    using JumpListFactory = std::function<std::unique_ptr<win32::TvzJumpLists>()>;
    void SetJumpListFactory(JumpListFactory factory) { makeJumpList_ = std::move(factory); }

    // The icon store: writes every entry picture to "icons" and answers the
    // file names by image position. The icon files of the index it replaced
    // stay until DeleteStaleIconFiles.
    TIconDateiNamen SaveIconStore();
    // After the build's commit has answered: deletes the icon files the new
    // index does not name (after a failed commit, those of the index before
    // it stay too, for the jump list still shown).
    void DeleteStaleIconFiles(bool committed);
    // Writes the tree to settings.dat.
    void SaveEntryListFile();
    // After a build whose commit succeeded: deletes the copies in "shortcuts"
    // that no node's path names (KeptShortcuts.cpp). Not after a start-up
    // that could not read the list: the list saved since may not be all of it.
    void DeleteUnusedShortcutCopies();

    // Handlers of the buttons.
    void addEntryClick();
    void AddFolderClick();
    void AddGroupClick();
    void ChangeNodeClick();
    void ChangeIconClick();
    void deleteSelectedClick();
    void MoveItemUpClick();
    void MoveItemDownClick();
    void SaveMaxJumplistItemsClick();
    void MaxJumplistItemsSpinEditChange();
    void JumplistErzeugenClick();

private:
    // Window plumbing.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    // The fonts and button pictures of a DPI, given to every control.
    void ApplyDpi(int dpi);
    void MakeDpiResources(int dpi);
    void ApplyDpiTo(const ControlDesign& design);
    // Where a control goes for the current DPI and client size.
    LayoutRect PlaceOf(const ControlDesign& design, LayoutSize client) const;
    void LayOut();
    SIZE FrameSize() const;  // what the frame adds to the client area
    // Resizes the window only when its client area differs (WM_SIZE lays out).
    void SetClientSize(int width, int height);
    void OnCommand(int id, int code);
    // The keyboard focus leaves with the window and comes back to the control
    // that had it (the tree when that one cannot take it).
    void RememberFocus(HWND focus);
    void RestoreFocus();
    // Hand-overs from later starts (MainFormHandOver.cpp).
    LRESULT OnCopyData(const COPYDATASTRUCT& data);
    void AddHandedOverPaths();
    void BringToFront();
    void FormCreate();
    void FormClose();
    // Closing with changes not yet saved by an update asks first
    // (MainFormClose.cpp). True when the window may close.
    bool FormCloseQuery();
    TreeSnapshot Snapshot();
    // Start-up steps; each raises its own error, which start-up shows and goes on.
    void ReadJumplistSize();
    void LoadEntryListFile(const std::u16string& path);
    void LoadIconStore(const std::u16string& indexPath);
    // Copies a file that failed to load aside; when that fails too, raises
    // both reasons in one error and keeps the file from being replaced.
    void KeepAside(const std::u16string& path, const Error& loadError);
    // Before a save: copies aside what could not be copied at start-up, or
    // raises, so the save does not replace it.
    void KeepDamagedFilesAside();

    // Runs a command: the panel's fields go to the rules and back, the tree is
    // redrawn, and an error that ends the command is shown in a message box.
    void RunCommand(const std::function<void()>& command);
    void ControlsToPanel();
    void PanelToControls();
    void ShowPending();
    PictureSet FallbackPicture() const;

    // ITreeGridHost: the tree's callbacks.
    std::u16string CellText(const Node& node, int column) override;
    int ImageIndex(const Node& node, TVTImageKind kind) override;
    bool CanEdit(const Node& node, int column) override;
    void TextEdited(Node& node, int column, std::u16string_view text) override;
    void CheckClicked(Node& node) override;
    bool KeyDown(std::uint16_t keyCode, bool ctrl) override;
    void ColumnClicked() override;
    bool DragOver(const Node* target, TDropMode mode) override;
    void DragDrop(Node* target) override;
    void FilesDropped(const std::vector<std::u16string>& paths, Node* under) override;

    // Both drop roads: each path becomes an entry through `add` (name, path,
    // parameters, icon source), until `add` first refuses. A ".lnk" is read:
    // it becomes its target, or a copy of it when it carries what its target
    // alone would lose.
    using AddEntryFunction = std::function<bool(std::u16string_view name, std::u16string_view path,
                                                std::u16string_view params, std::u16string_view iconSource)>;
    void AddDroppedPaths(const std::vector<std::u16string>& paths, const AddEntryFunction& add);
    // Copies a dropped shortcut into "shortcuts" under a fresh name and
    // answers the copy's path (KeptShortcuts.cpp); raises when it cannot.
    std::u16string KeepShortcut(const std::u16string& shortcut);
    // After the folder was moved: entries of copies left behind in the old
    // place name the copies here (KeptShortcuts.cpp).
    void FollowMovedShortcutCopies();
    // Deletes entries whose jump-list links the user removed (tree order),
    // saves settings.dat without them and names them in one message.
    void RemoveEntries(const std::vector<Node*>& entries);

    // IMessageService
    void ShowMessage(std::u16string_view text) override;
    // IEntryPictures: the image list `Icons` and the picture button's glyph.
    int AppendPicture(std::u16string_view source) override;
    void ReplaceImageWithPending(int index) override;
    void SetPendingFromFile(std::u16string_view source) override;
    void SetPendingFromImage(int index) override;
    void BlankPending() override;

    std::optional<std::uint64_t> handOverSecret_;
    std::vector<std::u16string> handedOver_;
    // Commands running (a message box of one pumps messages): handed-over
    // paths wait until none is.
    int runningCommands_ = 0;

    FormDialogs dialogs_;
    std::u16string folder_;
    bool startupLoadFailed_ = false;
    // Files that failed to load and could not be copied aside yet.
    std::vector<std::u16string> notKeptAside_;
    HWND window_ = nullptr;
    HWND focusBeforeDeactivation_ = nullptr;
    bool ownerDestroys_ = false;
    int dpi_ = kDesignDpi;
    std::map<ControlId, HWND> controls_;
    win32::FontHandle font_;
    win32::FontHandle largeFont_;
    win32::PictureList icons_;
    std::map<ControlId, win32::ImageList> buttonPictures_;
    std::optional<PictureSet> pending_;
    // The tree as start-up left it or the last update saved it.
    TreeSnapshot savedTree_;
    EntryForm entries_;
    std::unique_ptr<win32::TreeGrid> grid_;
    // The window's own component, as designed: no known categories, never used.
    std::unique_ptr<win32::TvzJumpLists> JumpList;
    // The component of the last build; it lives until the next build or the window's end.
    std::unique_ptr<win32::TvzJumpLists> lastBuild_;
    // The index files before and after the last icon store save, until its
    // build's commit has answered.
    struct SavedIconIndexes {
        std::vector<std::uint8_t> previous;
        std::vector<std::uint8_t> current;
    };
    std::optional<SavedIconIndexes> savedIconIndexes_;
    JumpListFactory makeJumpList_ = [] { return std::make_unique<win32::TvzJumpLists>(); };
};

}  // namespace tarnlink
