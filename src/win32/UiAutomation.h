#pragma once
// UI Automation for the controls the program draws itself: Narrator and other
// readers that use UI Automation get these providers (through WM_GETOBJECT
// with UiaRootObjectId) instead of the MSAA-to-UIA proxy, which drops the
// description and reads a tick only on check boxes.
//
// uiautomationcore.dll is bound at run time from the system folder, on the
// first use (only the window uses it; Windows before 7 may lack it), and
// mingw-w64's headers lack the control-pattern provider interfaces and the
// identifiers below: they are declared here as Microsoft documents them.
#include <windows.h>
#include <ole2.h>
#include <uiautomationcore.h>
#include <uiautomationclient.h>

#include <functional>
#include <string>

#include "win32/ComPtr.h"

namespace tarnlink::win32 {

// WM_GETOBJECT's object id for a UI Automation provider.
inline constexpr LONG kUiaRootObjectId = -25;
// The first element of a fragment's runtime id: the host's id is prefixed.
inline constexpr int kUiaAppendRuntimeId = 3;
// IScrollProvider's percent for a direction that does not scroll.
inline constexpr double kUiaScrollPatternNoScroll = -1;

// HRESULTs of the provider functions.
inline constexpr HRESULT kUiaElementNotEnabled = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT kUiaElementNotAvailable = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT kUiaInvalidOperation = static_cast<HRESULT>(0x80131509);

// Control types.
inline constexpr CONTROLTYPEID kUiaButtonControlType = 50000;
inline constexpr CONTROLTYPEID kUiaTreeControlType = 50023;
inline constexpr CONTROLTYPEID kUiaTreeItemControlType = 50024;

// Events.
inline constexpr EVENTID kUiaStructureChangedEvent = 20002;
inline constexpr EVENTID kUiaAutomationFocusChangedEvent = 20005;
inline constexpr EVENTID kUiaInvokeInvokedEvent = 20009;
inline constexpr EVENTID kUiaElementAddedToSelectionEvent = 20010;
inline constexpr EVENTID kUiaElementRemovedFromSelectionEvent = 20011;
inline constexpr EVENTID kUiaElementSelectedEvent = 20012;
inline constexpr EVENTID kUiaSelectionInvalidatedEvent = 20013;

enum ToggleState { ToggleState_Off = 0, ToggleState_On = 1, ToggleState_Indeterminate = 2 };
enum ExpandCollapseState {
    ExpandCollapseState_Collapsed = 0,
    ExpandCollapseState_Expanded = 1,
    ExpandCollapseState_PartiallyExpanded = 2,
    ExpandCollapseState_LeafNode = 3,
};
enum ScrollAmount {
    ScrollAmount_LargeDecrement = 0,
    ScrollAmount_SmallDecrement = 1,
    ScrollAmount_NoAmount = 2,
    ScrollAmount_LargeIncrement = 3,
    ScrollAmount_SmallIncrement = 4,
};
enum StructureChangeType {
    StructureChangeType_ChildAdded = 0,
    StructureChangeType_ChildRemoved = 1,
    StructureChangeType_ChildrenInvalidated = 2,
    StructureChangeType_ChildrenBulkAdded = 3,
    StructureChangeType_ChildrenBulkRemoved = 4,
    StructureChangeType_ChildrenReordered = 5,
};

// The control-pattern provider interfaces, methods in their documented order.
struct IInvokeProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
struct IToggleProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* state) = 0;
};
struct IExpandCollapseProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Expand() = 0;
    virtual HRESULT STDMETHODCALLTYPE Collapse() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(ExpandCollapseState* state) = 0;
};
struct ISelectionProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selection) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* can) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* required) = 0;
};
struct ISelectionItemProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* selected) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** container) = 0;
};
struct IScrollProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Scroll(ScrollAmount horizontal, ScrollAmount vertical) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetScrollPercent(double horizontal, double vertical) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HorizontalScrollPercent(double* percent) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VerticalScrollPercent(double* percent) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HorizontalViewSize(double* percent) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VerticalViewSize(double* percent) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HorizontallyScrollable(BOOL* scrollable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VerticallyScrollable(BOOL* scrollable) = 0;
};
struct IScrollItemProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView() = 0;
};

inline constexpr IID IID_IInvokeProvider{0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
inline constexpr IID IID_IToggleProvider{0x56d00bd0, 0xc4f4, 0x433c, {0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e, 0x08, 0x92}};
inline constexpr IID IID_IExpandCollapseProvider{
    0xd847d3a5, 0xcab0, 0x4a98, {0x8c, 0x32, 0xec, 0xb4, 0x5c, 0x59, 0xad, 0x24}};
inline constexpr IID IID_ISelectionProvider{
    0xfb8b03af, 0x3bdf, 0x48d4, {0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1, 0x68}};
inline constexpr IID IID_ISelectionItemProvider{
    0x2acad808, 0xb2d4, 0x452d, {0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2}};
inline constexpr IID IID_IScrollProvider{0xb38b8077, 0x1fc3, 0x42a5, {0x8c, 0xae, 0xd4, 0x0c, 0x22, 0x15, 0x05, 0x5a}};
inline constexpr IID IID_IScrollItemProvider{
    0x2360c714, 0x4bf1, 0x4b26, {0xba, 0x65, 0x9b, 0x21, 0x31, 0x61, 0x27, 0xeb}};

// WM_GETOBJECT asks for the window's UI Automation provider.
bool IsUiaRootRequest(LPARAM objectId);
// The answer to that request (UiaReturnRawElementProvider); 0 where the
// system has no UI Automation.
LRESULT ReturnUiaProvider(HWND window, WPARAM wParam, LPARAM lParam, IRawElementProviderSimple* provider);
// How providers are handed over. Tests put a recorder in its place (the
// system's starts threads of UI Automation's own in the process); answers the
// one it replaces (none: the system's).
using UiaReturnFunction = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
UiaReturnFunction ReplaceUiaReturn(UiaReturnFunction function);
// The window is gone: UI Automation may forget what it keeps for it.
void ForgetUiaProviders(HWND window);
// The system's provider for a window itself (UiaHostProviderFromHwnd); empty
// where there is none.
ComPtr<IRawElementProviderSimple> UiaHostProvider(HWND window);
// Lets go of everything UI Automation holds of a provider whose element is
// gone (Windows 8 on); not while a message sent from another thread is being
// handled, where no outgoing call may be made.
void DisconnectUiaProvider(IRawElementProviderSimple* provider);

// How events reach UI Automation. Tests put recorders in their place;
// ReplaceUiaEvents answers the ones it replaces.
struct UiaEvents {
    BOOL(WINAPI* clientsAreListening)();
    HRESULT(WINAPI* raiseEvent)(IRawElementProviderSimple*, EVENTID);
    HRESULT(WINAPI* raisePropertyChanged)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT);
    HRESULT(WINAPI* raiseStructureChanged)(IRawElementProviderSimple*, StructureChangeType, int*, int);
};
UiaEvents ReplaceUiaEvents(UiaEvents events);
// Raising, each only while a client listens.
bool UiaClientsListening();
void RaiseUiaEvent(IRawElementProviderSimple* provider, EVENTID event);
void RaiseUiaPropertyChanged(IRawElementProviderSimple* provider, PROPERTYID property, const VARIANT& before,
                             const VARIANT& now);
void RaiseUiaStructureChanged(IRawElementProviderSimple* provider, StructureChangeType change);

// UI Automation may call a provider on a thread of its own, while the control
// lives on its window's thread: a provider runs every call there. At once on
// that thread; from another one, through a message sent to the window, which
// its window procedure passes to RunUiaCall. "Not available" once the window
// is gone.
HRESULT OnWindowThread(HWND window, const std::function<HRESULT()>& call);
// The message and its handling (wParam names the waiting call).
UINT UiaCallMessage();
void RunUiaCall(WPARAM call);

// Values for GetPropertyValue and the pattern properties.
HRESULT ReturnUiaText(const std::u16string& text, VARIANT* out);  // VT_EMPTY when empty
HRESULT ReturnUiaInt(int value, VARIANT* out);
HRESULT ReturnUiaBool(bool value, VARIANT* out);
// A fragment's runtime id: UiaAppendRuntimeId and `id`.
HRESULT ReturnRuntimeId(int id, SAFEARRAY** out);
// Screen rectangle of a client rectangle; empty stays empty.
UiaRect ScreenUiaRect(HWND window, const RECT& client);

}  // namespace tarnlink::win32
