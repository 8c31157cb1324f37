#pragma once
// The control's state, shared by its parts: window and header (TreeGrid.cpp),
// painting (TreeGridPaint.cpp), mouse, keys and drags (TreeGridInput.cpp) and
// in-place editing (TreeGridEdit.cpp).
#include <windows.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/treeview/TreeLayout.h"
#include "core/treeview/WheelScroll.h"
#include "win32/Accessibility.h"
#include "win32/ComPtr.h"
#include "win32/DroppedFiles.h"
#include "win32/Handles.h"
#include "win32/Timer.h"
#include "win32/UiAutomation.h"
#include "win32/VisualStyles.h"
#include "win32/treegrid/TreeGrid.h"

namespace tarnlink::win32 {

inline constexpr UINT_PTR kEditTimerId = 1;
// Posted after a header drag: the header applies the new order only after
// its HDN_ENDDRAG notification has returned.
inline constexpr UINT kRelayoutMessage = WM_APP + 1;

struct TreeGrid::Impl {
    Impl(Tree& tree, ITreeGridHost& host, std::vector<TreeGridColumn> columns);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Tree& tree;
    ITreeGridHost& host;
    std::vector<TreeGridColumn> columns;

    WindowHandle window;
    // Children: the system destroys them with `window`.
    HWND header = nullptr;
    HWND scrollBar = nullptr;
    RECT headerPlace{};     // where Layout last put them (both are made empty)
    RECT scrollBarPlace{};
    HIMAGELIST images = nullptr;
    const PictureList* pictures = nullptr;
    HFONT font = nullptr;
    int dpi = 96;
    int topRow = 0;
    WheelRows wheel;
    bool destroying = false;

    // A left-button press on the rows, until the button goes up or a drag begins.
    struct Press {
        Node* node = nullptr;  // none: no drag and no selection change on release
        POINT at{};
        int column = -1;
        bool selectOnRelease = false;  // a plain click into a multi-selection
        bool editOnRelease = false;    // a plain click on the single selected node
    };
    std::optional<Press> press;
    Node* anchor = nullptr;  // where Shift+click ranges start

    bool dragging = false;
    // Files from the shell hover over the rows (the drop mark shows their row).
    bool draggingFiles = false;
    Node* dropTarget = nullptr;
    TDropMode dropMode = TDropMode::dmNowhere;
    bool dropAccepted = false;

    // Declared before the registration, so OLE lets go of the target first.
    class FileDrop;
    ComPtr<FileDrop> fileDrop;
    DropTargetRegistration fileDropRegistration;

    // Where the pointer rests (hot row and part), and a check box held down.
    Node* hotNode = nullptr;
    HitPart hotPart = HitPart::hpNowhere;
    bool trackingLeave = false;
    Node* pressedCheck = nullptr;

    // The look: theme parts when visual styles are on, else classic drawing;
    // high contrast uses system colours only.
    ThemeData treeTheme;    // TREEVIEW (Explorer's): glyphs, hot row, selection
    ThemeData buttonTheme;  // BUTTON: check boxes
    bool highContrast = false;
    bool themesOpened = false;  // OpenThemes ran (creation checks it)

    // Screen readers' view (TreeGridAccessible.cpp): the object handed to them,
    // made on the first request, and what the last WinEvents told them.
    class Accessible;
    ComPtr<IAccessible> accessible;  // an Accessible
    struct Announced {
        bool valid = false;
        std::vector<const Node*> rows;    // the visible rows, the children in order
        std::vector<std::u16string> names;
        std::vector<unsigned> states;     // per row: ticked, expanded
        std::vector<const Node*> selected;
        const Node* focused = nullptr;
    } announced;

    // UI Automation's view (TreeGridAutomation.cpp): the tree, and one item
    // per node a client was given, kept while its node lives, so that an
    // item's runtime id stays with its node wherever the node moves. Events
    // are raised only once a client asked for the tree: until then nothing
    // loads uiautomationcore.
    class AutomationRoot;
    class AutomationItem;
    ComPtr<IRawElementProviderSimple> automationRoot;  // an AutomationRoot
    std::unordered_map<const Node*, ComPtr<IRawElementProviderSimple>> automationItems;  // AutomationItems
    int nextRuntimeId = 1;

    std::optional<WindowTimer> editTimer;
    Node* editTimerNode = nullptr;
    int editTimerColumn = 0;
    WindowHandle edit;
    Node* editNode = nullptr;
    int editColumn = 0;
    WNDPROC editBaseProc = nullptr;
    bool endingEdit = false;

    // Geometry (TreeGrid.cpp).
    TreeMetrics Metrics() const;
    std::vector<ColumnSpan> Spans() const;
    std::vector<VisibleRow> Rows() const { return VisibleRows(tree); }
    bool HasImage(const Node& node) const;
    int ImageOf(const Node& node) const;  // -1 when there is nothing to draw
    HitInfo HitAt(int x, int y) const;
    RECT ClientRect() const;
    int RowsRight() const;  // right end of the rows area, left of the scroll bar
    int PageRows() const;
    bool Contains(const Node* node) const;

    // Window (TreeGrid.cpp).
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR& header);
    void Layout();
    void Refresh();
    void ScrollTo(int row);
    void EnsureVisible(const Node& node);
    void Invalidate() const;

    // Painting (TreeGridPaint.cpp).
    struct RowPainter;
    void Paint(HDC target, const RECT& dirty) const;

    // Theme parts and system colours (TreeGridTheme.cpp).
    void OpenThemes();
    // Each draws the themed part, the high-contrast or the classic look.
    void DrawRowBackground(HDC dc, const RECT& row, const Node& node) const;
    COLORREF RowTextColor(const Node& node) const;
    void DrawExpandButton(HDC dc, const RECT& slot, const Node& node) const;
    // Where the expand button's picture lies inside its slot.
    RECT ExpandButtonRect(HDC dc, const RECT& slot, const Node& node) const;
    void DrawCheckBox(HDC dc, const RECT& slot, const Node& node) const;
    void SetHot(Node* node, HitPart part);

    // Input (TreeGridInput.cpp).
    void OnButtonDown(int x, int y, WPARAM keys);
    void OnDoubleClick(int x, int y);
    void OnButtonUp(int x, int y);
    void OnMouseMove(int x, int y, WPARAM keys);
    void OnKeyDown(WPARAM key);
    void SelectOnly(Node& node);
    void UpdateDrag(int x, int y);
    void EndDrag(bool drop);
    void EndPress();

    // Files from the shell (TreeGridDrop.cpp).
    void StartFileDrops();
    void StopFileDrops();
    Node* FileDropPlace(POINTL screen) const;
    void ShowFileDrop(Node* place);
    void EndFileDrag();

    // Accessibility (TreeGridAccessible.cpp).
    IAccessible* AccessibleObjectForClients();
    void DisconnectAccessible();
    // WinEvents for what changed since the last call: children reordered,
    // names, ticks and expansion, the selection, the focus.
    void Announce();
    void AnnounceFocus();
    // A visible row's child id (its position from 1), 0 for none.
    long ChildIdOf(const Node* node) const;
    // The other columns, as "caption: text" in display order: a row's
    // description (MSAA) and help text (UI Automation).
    std::u16string DescriptionOf(const Node& node) const;
    // Per row, what the events compare: ticked, expanded.
    static constexpr unsigned kTickedState = 1;
    static constexpr unsigned kExpandedState = 2;
    static unsigned RowState(const Node& node);

    // UI Automation (TreeGridAutomation.cpp).
    IRawElementProviderSimple* AutomationRootForClients();
    HRESULT AutomationRootFragment(IRawElementProviderFragment** out);
    // Where a row is while it can be seen (client coordinates); empty when it
    // is scrolled out of sight or inside a closed group.
    RECT VisibleRowRect(const Node& node) const;
    // The item of a node (made on first request); none once the control goes.
    AutomationItem* AutomationItemOf(const Node* node);
    // Items of nodes that are gone answer "not available" from now on.
    void ForgetGoneAutomationItems();
    void DisconnectAutomation();
    // The events, raised where the WinEvents are sent (only once a client asked).
    bool AutomationListening() const;
    void AutomationStructureChanged();
    void AutomationNameChanged(const Node& node, const std::u16string& before, const std::u16string& now);
    void AutomationStateChanged(const Node& node, unsigned before, unsigned now);
    void AutomationSelectionEvent(const Node* node, EVENTID event);  // none: on the tree
    void AutomationFocusChanged(const Node& node);

    // In-place editing (TreeGridEdit.cpp).
    HWND BeginEdit(Node& node, int column);
    void EndEdit(bool commit);
    void StartEditTimer(Node& node, int column);
    void OnEditTimer();
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
};

// The OLE drop target. OLE and drag sources may hold it after the control is
// gone: the control detaches it then, and a detached target refuses everything.
class TreeGrid::Impl::FileDrop final : public IDropTarget {
public:
    explicit FileDrop(Impl& impl) : impl_(&impl) {}
    FileDrop(const FileDrop&) = delete;
    FileDrop& operator=(const FileDrop&) = delete;
    void Detach() { impl_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

private:
    ~FileDrop() = default;  // only the last Release deletes

    ULONG references_ = 1;  // one apartment thread: no atomics needed
    Impl* impl_;
    bool accepting_ = false;  // the data of the current drag carries files
};

}  // namespace tarnlink::win32
