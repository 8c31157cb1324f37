#pragma once
// A tree grid in a shown top-level window, bound to a tree and a host that
// records every call, driven by the mouse and key messages a user would cause.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "../../native/tree/TreeText.h"
#include "win32/treegrid/TreeGrid.h"

namespace tarnlink::testing {

inline const char* ModeName(TDropMode mode) {
    switch (mode) {
        case TDropMode::dmNowhere: return "nowhere";
        case TDropMode::dmAbove: return "above";
        case TDropMode::dmOnNode: return "on";
        case TDropMode::dmBelow: return "below";
    }
    return "?";
}

inline bool Empty(RECT rect) { return ::IsRectEmpty(&rect) != FALSE; }

struct ImageListDeleter {
    void operator()(HIMAGELIST images) const { ImageList_Destroy(images); }
};
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

inline std::string NameOf(const Node* node) { return node ? ToUtf8(node->Data().Name) : "-"; }

// Records each call as one line. Check boxes toggle through the tree, drops
// move the selection behind the target, renames store the name: enough model
// behaviour for the control to show the result.
class RecordingHost : public win32::ITreeGridHost {
public:
    explicit RecordingHost(Tree& tree) : tree_(tree) {}

    std::u16string CellText(const Node& node, int column) override {
        return column == 0 ? node.Data().Name : column == 1 ? node.Data().Path : node.Data().Params;
    }
    int ImageIndex(const Node& node, TVTImageKind) override {
        return tree_.Level(node) == 0 ? 0 : node.Data().IconIndex;
    }
    bool CanEdit(const Node&, int) override { return true; }
    void TextEdited(Node& node, int column, std::u16string_view text) override {
        calls.push_back("edited " + NameOf(&node) + " " + std::to_string(column) + " " + ToUtf8(text));
        node.Data().Name = std::u16string(text);
    }
    void CheckClicked(Node& node) override {
        calls.push_back("check " + NameOf(&node));
        tree_.ToggleCheckState(node);
    }
    bool KeyDown(std::uint16_t keyCode, bool ctrl) override {
        calls.push_back("key " + std::to_string(keyCode) + (ctrl ? " ctrl" : ""));
        return ctrl && usesCtrlKeys;
    }
    void ColumnClicked() override { calls.push_back("column click"); }
    bool DragOver(const Node* target, TDropMode mode) override {
        calls.push_back("over " + NameOf(target) + " " + ModeName(mode));
        return mode == TDropMode::dmOnNode && NameOf(target) != refusedTarget;
    }
    void DragDrop(Node* target) override {
        calls.push_back("drop " + NameOf(target));
        tree_.MoveSelectedTo(target, TAttachMode::amInsertAfter);
    }
    void FilesDropped(const std::vector<std::u16string>& paths, Node* under) override {
        std::string line = "files";
        for (const auto& path : paths) line += " " + ToUtf8(path);
        calls.push_back(line + " at " + NameOf(under));
    }

    std::vector<std::string> calls;
    std::string refusedTarget = "G2";
    bool usesCtrlKeys = false;  // answers Ctrl+key as used  // a row the host refuses even in its middle

private:
    Tree& tree_;
};

class GridTest : public ::testing::Test {
protected:
    // Groups G1[a,b] G2[c] G3[], all expanded; entries carry check boxes.
    void SetUp() override { Make("G1[a,b] G2[c] G3[]"); }
    void TearDown() override { grid_.reset(); }

    // One shown parent for all the tests: Wine takes seconds to destroy a
    // shown top-level window when no window manager answers.
    static void SetUpTestSuite() {
        parent_ = ::CreateWindowExW(0, L"STATIC", L"grid test", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 100, 100, 600,
                                    300, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(parent_, SW_SHOW);
    }
    static void TearDownTestSuite() {
        ::DestroyWindow(parent_);
        parent_ = nullptr;
    }

    void Make(const char* shape) {
        tree.OnInitNode = [](Tree& t, Node& n) {
            if (t.Level(n) == 1) n.SetCheckType(TCheckType::ctCheckBox);
        };
        Build(tree, shape);
        for (Node* n = tree.GetFirst(); n != nullptr; n = n->NextSibling()) tree.SetExpanded(*n, true);
        ASSERT_NE(parent_, nullptr);
        grid_ = std::make_unique<win32::TreeGrid>(
            parent_, 100, tree, host,
            std::vector<win32::TreeGridColumn>{{u"名称", 180, false}, {u"文件路径", 244, false}, {u"参数", 137, true}});
        ::MoveWindow(grid_->Handle(), 4, 8, 565, 225, TRUE);
        // Image 0 for every node: the system's application icon, shrunk to 16x16.
        images_.reset(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
        ImageList_ReplaceIcon(images_.get(), -1, ::LoadIconW(nullptr, IDI_APPLICATION));
        grid_->SetImages(images_.get());
        ::UpdateWindow(parent_);
        Pump(std::chrono::milliseconds(50));
    }

    HWND Grid() const { return grid_->Handle(); }
    Node& N(const char* name) { return *Find(tree, name); }

    // A point inside a part of a node's row: a little in from the left, at the row's middle.
    POINT At(const char* name, HitPart part = HitPart::hpText) const {
        const RECT rect = part == HitPart::hpRightOfColumns ? grid_->RowRect(*Find(tree, name))
                                                            : grid_->PartRect(*Find(tree, name), part);
        EXPECT_FALSE(::IsRectEmpty(&rect)) << name;
        const int x = part == HitPart::hpText ? rect.left + 6 : (rect.left + rect.right) / 2;
        return POINT{x, (rect.top + rect.bottom) / 2};
    }

    LRESULT Send(UINT message, WPARAM wParam, POINT at) const {
        return ::SendMessageW(Grid(), message, wParam, MAKELPARAM(at.x, at.y));
    }
    void Click(POINT at, WPARAM keys = 0) const {
        Send(WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
        Send(WM_LBUTTONUP, keys, at);
    }
    void Key(WPARAM key) const { ::SendMessageW(Grid(), WM_KEYDOWN, key, 0); }

    // Runs the message loop for `span`, or until `done` says so.
    static void Pump(std::chrono::milliseconds span, const std::function<bool()>& done = {}) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end && !(done && done())) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            ::Sleep(5);
        }
    }

    std::string FocusedName() const { return NameOf(tree.FocusedNode()); }

    Tree tree;
    RecordingHost host{tree};
    static inline HWND parent_ = nullptr;
    ImageList images_;
    std::unique_ptr<win32::TreeGrid> grid_;
};

}  // namespace tarnlink::testing
