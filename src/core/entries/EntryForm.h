#pragma once
// The configuration window's entry tree and its rules, without the window:
// the tree callbacks, the editing commands and the edit panel's state. The
// window binds its tree control to `VST`, mirrors `Panel` into its controls,
// and forwards clicks, keys and drags to the handlers below.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/entries/EntryNames.h"
#include "core/entries/Services.h"
#include "core/tree/Tree.h"

namespace tarnlink {

enum class TVTImageKind { ikNormal, ikSelected, ikState, ikOverlay };

// Where a drag hovers relative to the row under the pointer.
enum class TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };

inline constexpr int kMaxEntries = 60;
inline constexpr std::uint16_t kDeleteKey = 46;
inline constexpr std::uint16_t kUpKey = 38;
inline constexpr std::uint16_t kDownKey = 40;
inline constexpr std::u16string_view kTooManyEntriesMessage = u"The Jumplist can only contain 60 entries";

// The edit panel as the commands see it. The window copies its fields in
// before a command reads them and out after a command changed them.
struct EditPanel {
    std::u16string newEntry;   // name field
    std::u16string FilePath;   // path field
    std::u16string Parameter;  // parameters field
    bool ChangeNodeEnabled = false;
    bool addEntryEnabled = true;

    bool operator==(const EditPanel&) const = default;
};

class EntryForm {
public:
    // Binds VST's init, structure-change and checking events to the handlers
    // below. The services must outlive the form.
    EntryForm(IMessageService& messages, IEntryPictures& pictures);
    EntryForm(const EntryForm&) = delete;
    EntryForm& operator=(const EntryForm&) = delete;

    Tree VST;
    EditPanel Panel;

    // Tree callbacks. Columns: 0 name, 1 path, 2 parameters.
    void VSTInitNode(Node& node);
    void VSTGetText(const Node& node, int column, std::u16string& text) const;
    void VSTGetImageIndex(const Node& node, TVTImageKind kind, int column, int& index) const;
    void VSTEditing(const Node& node, int column, bool& allowed) const;
    void VSTNewText(Node& node, int column, std::u16string_view text);
    void VSTChecking(Node& node, TCheckState& newState, bool& allowed);
    // Delete deletes the selection (whatever modifiers are held); Ctrl+Up and
    // Ctrl+Down move it as the buttons do. True when the key ran a move, which
    // the tree then does not also handle as navigation.
    bool VSTKeyDown(std::uint16_t keyCode, bool ctrl = false);
    void VSTColumnClick();  // after a mouse click in the tree has set selection and focus
    void VSTStructureChange(Node* node);
    bool VSTDragOver(const Node* nodeUnderPointer, TDropMode mode) const;
    void VSTDragDrop(Node* dropTarget);

    // Editing commands. The dialog-driven ones take what the dialog chose;
    // the window does not call them when the dialog was cancelled.
    void RootErzeugen();
    void AddGroupClick();
    bool eintragHinzufuegen(std::u16string_view name, std::u16string_view path, std::u16string_view params,
                            std::u16string_view iconSource);
    // As eintragHinzufuegen (the same limit and picture), but into the group
    // of `place` (its top-level ancestor), or the last group when `place` is
    // null; the selection plays no part. For files dropped onto a row.
    bool AddEntryToGroupOf(Node* place, std::u16string_view name, std::u16string_view path,
                           std::u16string_view params, std::u16string_view iconSource);
    // Paths given on the command line, to add mode or handed over by it to an
    // open window: each becomes an entry as eintragHinzufuegen makes it (named
    // by the dropped-path rule, its picture from the path, no shortcut read),
    // in order, until the limit refuses one. True when every path was added.
    bool AddCommandLinePaths(std::span<const std::u16string> paths, const IFolderQuery& folders);
    // The same, in the window: the last entry added is then selected alone.
    bool AddHandedOverPaths(std::span<const std::u16string> paths, const IFolderQuery& folders);
    void addEntryClick(std::u16string_view chosenFile);
    void AddFolderClick(std::u16string_view chosenFolder);
    void ChangeNodeClick();
    void ChangeIconClick(std::u16string_view chosenFile);
    void deleteSelectedClick();
    void MoveItemUpClick();
    void MoveItemDownClick();

private:
    // `place` null: the first selected node, else the last group.
    Node* AddEntry(Node* place, std::u16string_view name, std::u16string_view path, std::u16string_view params,
                   std::u16string_view iconSource);

    IMessageService& messages_;
    IEntryPictures& pictures_;
};

}  // namespace tarnlink
