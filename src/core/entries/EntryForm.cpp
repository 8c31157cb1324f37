#include "core/entries/EntryForm.h"

#include "core/entries/EntryNames.h"
#include "core/entries/TreeHelpers.h"
#include "core/text/Text.h"

namespace tarnlink {

EntryForm::EntryForm(IMessageService& messages, IEntryPictures& pictures) : messages_(messages), pictures_(pictures) {
    VST.OnInitNode = [this](Tree&, Node& node) { VSTInitNode(node); };
    VST.OnStructureChange = [this](Tree&, Node* node, TChangeReason) { VSTStructureChange(node); };
    VST.OnChecking = [this](Tree&, Node& node, TCheckState& newState, bool& allowed) {
        VSTChecking(node, newState, allowed);
    };
}

// ---- Tree callbacks ----

void EntryForm::VSTInitNode(Node& node) {
    if (VST.Level(node) == 1) node.SetCheckType(TCheckType::ctCheckBox);
}

void EntryForm::VSTGetText(const Node& node, int column, std::u16string& text) const {
    switch (column) {
        case 0: text = node.Data().Name; break;
        case 1: text = node.Data().Path; break;
        case 2: text = node.Data().Params; break;
        default: break;
    }
}

void EntryForm::VSTGetImageIndex(const Node& node, TVTImageKind kind, int column, int& index) const {
    if (column != 0) return;
    if (VST.Level(node) == 0) {
        index = 0;  // the folder picture, whatever the record holds
        return;
    }
    switch (kind) {
        case TVTImageKind::ikNormal:
        case TVTImageKind::ikSelected: index = node.Data().IconIndex; break;
        case TVTImageKind::ikState: index = -1; break;
        case TVTImageKind::ikOverlay: break;
    }
}

void EntryForm::VSTEditing(const Node&, int, bool& allowed) const { allowed = true; }

void EntryForm::VSTNewText(Node& node, int, std::u16string_view text) { node.Data().Name = text; }

void EntryForm::VSTChecking(Node&, TCheckState&, bool&) {
    // One default-start entry at most: clear every tick, also in collapsed
    // groups, and let the tree apply the clicked box's new state afterwards.
    UpdateBatch batch(VST);
    for (Node* n = VST.GetFirst(); n != nullptr; n = VST.GetNext(n)) {
        if (VST.Level(*n) == 1) n->SetCheckState(TCheckState::csUncheckedNormal);
    }
}

bool EntryForm::VSTKeyDown(std::uint16_t keyCode, bool ctrl) {
    if (keyCode == kDeleteKey) deleteSelectedClick();
    if (ctrl && keyCode == kUpKey) {
        MoveItemUpClick();
        return true;
    }
    if (ctrl && keyCode == kDownKey) {
        MoveItemDownClick();
        return true;
    }
    return false;
}

void EntryForm::VSTColumnClick() {
    Node* focused = VST.FocusedNode();
    if (VST.SelectedCount() == 1 && focused != nullptr && VST.Level(*focused) == 1) {
        Panel.ChangeNodeEnabled = true;
        Panel.FilePath = focused->Data().Path;
        Panel.Parameter = focused->Data().Params;
        Panel.newEntry = focused->Data().Name;
        pictures_.SetPendingFromImage(focused->Data().IconIndex);
    } else {
        Panel.ChangeNodeEnabled = false;
        Panel.FilePath.clear();
        Panel.newEntry.clear();  // the parameters stay as they were
        pictures_.BlankPending();
    }
}

void EntryForm::VSTStructureChange(Node* node) {
    // The add routine refuses from 60 on; the button only goes off beyond that,
    // so at 60 the user still gets the message.
    Panel.addEntryEnabled = CountNodesAtLevel(VST, 1) <= kMaxEntries;
    if (node == nullptr) return;
    const int level = VST.Level(*node);
    if (level == 0) {
        VST.SetExpanded(*node, true);
    } else if (level == 1) {
        VST.SetExpanded(*node->Parent(), true);
    }
}

bool EntryForm::VSTDragOver(const Node* nodeUnderPointer, TDropMode mode) const {
    if (mode != TDropMode::dmOnNode || nodeUnderPointer == nullptr) return false;
    const Node* focused = VST.FocusedNode();
    const bool draggingGroup = focused != nullptr && VST.Level(*focused) == 0;
    return !(draggingGroup && VST.Level(*nodeUnderPointer) != 0);
}

void EntryForm::VSTDragDrop(Node* dropTarget) {
    if (dropTarget == nullptr) return;
    const Node* focused = VST.FocusedNode();
    const bool entryOntoGroup = focused != nullptr && VST.Level(*focused) != 0 && VST.Level(*dropTarget) == 0;
    VST.MoveSelectedTo(dropTarget, entryOntoGroup ? TAttachMode::amAddChildLast : TAttachMode::amInsertAfter);
}

// ---- Editing commands ----

void EntryForm::RootErzeugen() {
    if (VST.TopLevelCount() > 0) return;
    UpdateBatch batch(VST);
    AddDataNode(VST, nullptr, TTreeData{u"Group 1", {}, {}, 0, 0});
}

void EntryForm::AddGroupClick() {
    UpdateBatch batch(VST);
    std::u16string name = Panel.newEntry;
    // A count, not a serial: after deletions the name can repeat an existing one.
    if (name.empty()) name = u"Group " + ToDecimal(static_cast<std::int64_t>(VST.TopLevelCount()) + 1);
    AddDataNode(VST, nullptr, TTreeData{name, {}, {}, 0, 0});
}

bool EntryForm::eintragHinzufuegen(std::u16string_view name, std::u16string_view path, std::u16string_view params,
                                   std::u16string_view iconSource) {
    return AddEntry(nullptr, name, path, params, iconSource) != nullptr;
}

bool EntryForm::AddEntryToGroupOf(Node* place, std::u16string_view name, std::u16string_view path,
                                  std::u16string_view params, std::u16string_view iconSource) {
    // Without a place the last group takes it, whatever is selected.
    if (place == nullptr) {
        RootErzeugen();
        place = LastGroupNode(VST);
    }
    return AddEntry(place, name, path, params, iconSource) != nullptr;
}

Node* EntryForm::AddEntry(Node* place, std::u16string_view name, std::u16string_view path,
                          std::u16string_view params, std::u16string_view iconSource) {
    if (CountNodesAtLevel(VST, 1) >= kMaxEntries) {
        messages_.ShowMessage(kTooManyEntriesMessage);
        return nullptr;
    }
    // A tree without any group (an empty list file) first gets its "Group 1".
    RootErzeugen();
    Node* group = place != nullptr ? place : VST.GetFirstSelected();
    if (group == nullptr) group = LastGroupNode(VST);
    while (group->Parent() != nullptr) group = group->Parent();

    UpdateBatch batch(VST);
    TTreeData data{std::u16string(name), std::u16string(path), std::u16string(params), 0, 0};
    data.IconIndex = pictures_.AppendPicture(iconSource.empty() ? path : iconSource);
    return AddDataNode(VST, group, data);
}

bool EntryForm::AddCommandLinePaths(std::span<const std::u16string> paths, const IFolderQuery& folders) {
    for (const std::u16string& path : paths) {
        if (!eintragHinzufuegen(DroppedPathEntryName(path, folders), path, {}, {})) return false;
    }
    return true;
}

bool EntryForm::AddHandedOverPaths(std::span<const std::u16string> paths, const IFolderQuery& folders) {
    Node* last = nullptr;
    bool all = true;
    for (const std::u16string& path : paths) {
        Node* added = AddEntry(nullptr, DroppedPathEntryName(path, folders), path, {}, {});
        if (added == nullptr) {
            all = false;
            break;
        }
        last = added;
    }
    // Refused at once: the selection stays as the user left it.
    if (last != nullptr) {
        VST.ClearSelection();
        VST.SetSelected(*last, true);
    }
    return all;
}

void EntryForm::addEntryClick(std::u16string_view chosenFile) {
    Panel.FilePath = chosenFile;
    const std::u16string name = FileEntryName(chosenFile);
    Panel.newEntry = name;
    Panel.Parameter.clear();
    pictures_.SetPendingFromFile(chosenFile);
    Node* added = AddEntry(nullptr, name, chosenFile, {}, {});
    VST.ClearSelection();
    Node* select = added != nullptr ? added : VST.GetLast();
    if (select != nullptr) VST.SetSelected(*select, true);
    Panel.ChangeNodeEnabled = true;
}

void EntryForm::AddFolderClick(std::u16string_view chosenFolder) {
    eintragHinzufuegen(FolderEntryName(chosenFolder), chosenFolder, {}, {});
}

void EntryForm::ChangeNodeClick() {
    UpdateBatch batch(VST);
    Node* node = VST.GetFirstSelected();
    if (node == nullptr) return;
    node->Data().Name = Panel.newEntry;
    node->Data().Path = Panel.FilePath;
    node->Data().Params = Panel.Parameter;
    // In place: every node sharing the index shows the new picture (image 0 for groups).
    pictures_.ReplaceImageWithPending(node->Data().IconIndex);
}

void EntryForm::ChangeIconClick(std::u16string_view chosenFile) { pictures_.SetPendingFromFile(chosenFile); }

void EntryForm::deleteSelectedClick() {
    VST.DeleteSelectedNodes();
    RootErzeugen();
}

namespace {

// Whether any node from `first` to `last` (both included, depth-first) is selected.
bool AnySelectedBetween(const Tree& tree, const Node* first, const Node* last) {
    for (const Node* n = first; n != nullptr; n = tree.GetNext(n)) {
        if (n->IsSelected()) return true;
        if (n == last) break;
    }
    return false;
}

// The last node of `node`'s subtree in depth-first order.
const Node* SubtreeEnd(const Node* node) {
    while (node->ChildCount() > 0) node = node->LastChild();
    return node;
}

}  // namespace

// A selected node never passes another selected node: a selected block at the
// top (or bottom) of the list stays as it is instead of reordering itself.

void EntryForm::MoveItemUpClick() {
    // The count is taken first; each next selected node is looked up from the
    // visited node's new place, so a selected block travels together.
    const std::size_t count = VST.SelectedCount();
    Node* node = VST.GetFirstSelected();
    for (std::size_t i = 0; i < count && node != nullptr; ++i) {
        const Node* passedLast = VST.GetPrevious(node);
        if (VST.Level(*node) == 0) {
            Node* previous = node->PreviousSibling();
            if (previous && !AnySelectedBetween(VST, previous, passedLast)) {
                VST.MoveTo(node, previous, TAttachMode::amInsertBefore);
            }
        } else if (Node* leaf = VST.GetPreviousLeaf(node)) {
            const bool emptyGroup = VST.Level(*leaf) == 0;
            // Into an empty group the node lands behind it, so the group is not passed.
            const Node* passedFirst = emptyGroup ? VST.GetNext(leaf) : leaf;
            if (passedFirst == node || !AnySelectedBetween(VST, passedFirst, passedLast)) {
                VST.MoveTo(node, leaf, emptyGroup ? TAttachMode::amAddChildFirst : TAttachMode::amInsertBefore);
            }
        }
        node = VST.GetNextSelected(node);
    }
}

void EntryForm::MoveItemDownClick() {
    const std::size_t count = VST.SelectedCount();
    Node* node = VST.GetLastSelected();
    for (std::size_t i = 0; i < count && node != nullptr; ++i) {
        const Node* passedFirst = VST.GetNext(SubtreeEnd(node));
        if (VST.Level(*node) == 0) {
            Node* next = node->NextSibling();
            if (next && !AnySelectedBetween(VST, passedFirst, SubtreeEnd(next))) {
                VST.MoveTo(node, next, TAttachMode::amInsertAfter);
            }
        } else if (Node* leaf = VST.GetNextLeaf(node)) {
            const bool emptyGroup = VST.Level(*leaf) == 0;
            if (!AnySelectedBetween(VST, passedFirst, leaf)) {
                VST.MoveTo(node, leaf, emptyGroup ? TAttachMode::amAddChildFirst : TAttachMode::amInsertAfter);
            }
        }
        node = VST.GetPreviousSelected(node);
    }
}

}  // namespace tarnlink
