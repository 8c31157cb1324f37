// Shows the tree grid with a few groups and entries, one ticked and two
// selected, for a look at it (and a screenshot): treegrid_demo.exe [dpi]
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "core/layout/Anchors.h"
#include "core/tree/Tree.h"
#include "win32/Gdi.h"
#include "win32/treegrid/TreeGrid.h"

using namespace tarnlink;

namespace {

class DemoHost : public win32::ITreeGridHost {
public:
    explicit DemoHost(Tree& tree) : tree_(tree) {}
    std::u16string CellText(const Node& node, int column) override {
        return column == 0 ? node.Data().Name : column == 1 ? node.Data().Path : node.Data().Params;
    }
    int ImageIndex(const Node& node, TVTImageKind) override {
        return tree_.Level(node) == 0 ? 0 : node.Data().IconIndex;
    }
    bool CanEdit(const Node&, int) override { return true; }
    void TextEdited(Node& node, int, std::u16string_view text) override { node.Data().Name = std::u16string(text); }
    void CheckClicked(Node& node) override { tree_.ToggleCheckState(node); }
    void KeyDown(std::uint16_t) override {}
    void ColumnClicked() override {}
    bool DragOver(const Node*, TDropMode mode) override { return mode == TDropMode::dmOnNode; }
    void DragDrop(Node* target) override { tree_.MoveSelectedTo(target, TAttachMode::amInsertAfter); }

private:
    Tree& tree_;
};

Node* Add(Tree& tree, Node* parent, const char16_t* name, const char16_t* path, const char16_t* params, int icon) {
    Node* node = tree.AddChild(parent);
    tree.InitializeNode(*node);
    node->Data() = TTreeData{name, path, params, 0, icon};
    return node;
}

// A 16x16 yellow closed folder, drawn with plain rectangles.
void AddFolderImage(HIMAGELIST images) {
    win32::WindowDc screen(nullptr);
    win32::BitmapHandle colour(::CreateCompatibleBitmap(screen.Get(), 16, 16));
    win32::MemoryDc dc(::CreateCompatibleDC(screen.Get()));
    {
        win32::SelectScope select(dc.Get(), colour.Get());
        const RECT all{0, 0, 16, 16};
        win32::BrushHandle magenta(::CreateSolidBrush(RGB(255, 0, 255)));
        ::FillRect(dc.Get(), &all, magenta.Get());
        win32::BrushHandle edge(::CreateSolidBrush(RGB(176, 128, 16)));
        win32::BrushHandle face(::CreateSolidBrush(RGB(248, 208, 88)));
        const RECT tab{1, 2, 7, 5}, body{1, 4, 15, 14};
        ::FillRect(dc.Get(), &tab, edge.Get());
        ::FillRect(dc.Get(), &body, edge.Get());
        const RECT inner{2, 5, 14, 13};
        ::FillRect(dc.Get(), &inner, face.Get());
    }
    ImageList_AddMasked(images, colour.Get(), RGB(255, 0, 255));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    const int dpi = commandLine && *commandLine ? std::wcstol(commandLine, nullptr, 10) : 96;
    Tree tree;
    tree.OnInitNode = [](Tree& t, Node& n) {
        if (t.Level(n) == 1) n.SetCheckType(TCheckType::ctCheckBox);
    };
    Node* programs = Add(tree, nullptr, u"Programme", u"", u"", 0);
    Add(tree, programs, u"Editor", u"C:\\Windows\\notepad.exe", u"", 1)->SetCheckState(TCheckState::csCheckedNormal);
    Node* calc = Add(tree, programs, u"Rechner", u"C:\\Windows\\system32\\calc.exe", u"", 2);
    Add(tree, programs, u"Ein sehr langer Eintrag, dessen Name nicht in die Spalte passt",
        u"C:\\Program Files\\Some Vendor\\Some Product\\bin\\product.exe", u"--verbose --profile=\"default\"", 1);
    Node* folders = Add(tree, nullptr, u"文件夹", u"", u"", 0);
    Node* docs = Add(tree, folders, u"Dokumente", u"C:\\Users\\Public\\Documents", u"", 3);
    Add(tree, nullptr, u"Group 3", u"", u"", 0);
    Node* closed = Add(tree, nullptr, u"Geschlossen", u"", u"", 0);
    Add(tree, closed, u"Versteckt", u"C:\\hidden.exe", u"", 1);
    for (Node* n : {programs, folders}) tree.SetExpanded(*n, true);
    tree.SetSelected(*calc, true);
    tree.SetSelected(*docs, true);
    tree.SetFocusedNode(docs);

    struct ImageListDeleter {
        void operator()(HIMAGELIST images) const { ImageList_Destroy(images); }
    };
    std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter> images(
        ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 1));
    AddFolderImage(images.get());
    for (LPCWSTR icon : {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING}) {
        ImageList_ReplaceIcon(images.get(), -1, ::LoadIconW(nullptr, icon));
    }

    HWND frame = ::CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   ScaleToDpi(577, dpi), ScaleToDpi(240, dpi), nullptr, nullptr, nullptr, nullptr);
    win32::FontHandle font(::CreateFontW(-ScaleToDpi(11, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                         DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    DemoHost host(tree);
    win32::TreeGrid grid(frame, 1, tree, host,
                         {{u"名称", 180, false}, {u"文件路径", 244, false}, {u"参数", 137, true}});
    grid.SetDpi(dpi);
    grid.SetFont(font.Get());
    grid.SetImages(images.get());
    ::MoveWindow(grid.Handle(), ScaleToDpi(4, dpi), ScaleToDpi(8, dpi), ScaleToDpi(565, dpi), ScaleToDpi(225, dpi),
                 TRUE);
    ::SetFocus(grid.Handle());
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
