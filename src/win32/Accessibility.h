#pragma once
// Controls the program draws itself are read by screen readers and automation
// tools through MSAA: each answers WM_GETOBJECT for OBJID_CLIENT with an
// IAccessible of its own, handed over by LresultFromObject. oleacc.dll is
// loaded on first use, so only the window (never a launch mode) loads it.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "win32/ComPtr.h"

namespace tarnlink::win32 {

// The answer to WM_GETOBJECT for OBJID_CLIENT: `object` handed over.
LRESULT ResultFromAccessible(WPARAM wParam, IAccessible* object);
// How objects are handed over (LresultFromObject). Tests put a recorder in its
// place; answers the one it replaces.
using ResultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
ResultFromObjectFunction ReplaceResultFromObject(ResultFromObjectFunction function);

// The system's object for a window's frame, the parent of its client object;
// empty when there is none.
ComPtr<IDispatch> WindowFrameAccessible(HWND window);

// What every accessible object of the program shares: reference counting, no
// type information behind IDispatch (clients call IAccessible directly), help
// that repeats the description, no keyboard shortcut, nothing to set. Objects of a control that is
// gone answer CO_E_OBJNOTCONNECTED.
class AccessibleObject : public IAccessible {
public:
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // The parent of a control's client object is the system's object for its frame.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    // The description again: readers that ask for help get the same text.
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    AccessibleObject() = default;
    virtual ~AccessibleObject() = default;
    // The control's window; null once the control is gone.
    virtual HWND ControlWindow() const = 0;

private:
    ULONG references_ = 1;  // one apartment thread: no atomics needed
};

// The text of the label that names a control for screen readers, found as the
// system finds it: the nearest static control before it in z-order, looking no
// further than a control that starts a tab group. Empty when there is none.
std::u16string LabelBefore(HWND control);
// Puts `label` right before `control` in z-order, where LabelBefore and the
// system look for it. Tabbing is not affected: labels take no focus.
void PutLabelBefore(HWND label, HWND control);
// A caption as it is read: "&" marks the access key and is not read ("&&" is one "&").
std::u16string WithoutMnemonics(const std::u16string& text);

// A text for a BSTR out-parameter: S_FALSE and no string when `text` is empty.
HRESULT ReturnText(const std::u16string& text, BSTR* out);
// A number (a role, state bits or a child id) for a VARIANT out-parameter: S_OK.
HRESULT ReturnLong(long value, VARIANT* out);
// The child id a VARIANT carries (VT_I4), or false.
bool VariantChildId(const VARIANT& child, long& id);
// get_accFocus when neither the object nor a child has the focus: VT_EMPTY,
// S_OK, or S_FALSE while the control's window is not the foreground window.
HRESULT ReturnNoFocus(HWND control, VARIANT* focus);
// An enumeration of child ids (VT_I4), for a selection of several children.
ComPtr<IEnumVARIANT> ChildIdEnumeration(std::vector<long> ids);

}  // namespace tarnlink::win32
