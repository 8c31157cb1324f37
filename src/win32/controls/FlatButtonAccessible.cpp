// The flat button for screen readers: a push button, named by its caption (or,
// without one, by the label before it, as the system names an edit field),
// described by its hint, unavailable when disabled, never focusable, whose
// default action "Press" clicks it as BM_CLICK does.
#include "win32/controls/FlatButtonAccessible.h"

#include "win32/Accessibility.h"
#include "win32/WindowText.h"
#include "win32/controls/FlatButton.h"

namespace tarnlink::win32 {

namespace {

class FlatButtonAccessible final : public AccessibleObject {
public:
    explicit FlatButtonAccessible(HWND button) : button_(button) {}
    void Detach() { button_ = nullptr; }

    HWND ControlWindow() const override { return button_; }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return button_ ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (!child) return E_POINTER;
        *child = nullptr;
        return button_ ? E_INVALIDARG : CO_E_OBJNOTCONNECTED;  // it has no children
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        return ReturnText(FlatButtonName(button_), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!description) return E_POINTER;
        *description = nullptr;
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        return ReturnText(FlatButton::Hint(button_), description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        ::VariantInit(role);
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        return ReturnLong(ROLE_SYSTEM_PUSHBUTTON, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        ::VariantInit(state);
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        long bits = 0;  // never focusable: the button leaves the focus where it is
        if (!::IsWindowEnabled(button_)) bits |= STATE_SYSTEM_UNAVAILABLE;
        if (!::IsWindowVisible(button_)) bits |= STATE_SYSTEM_INVISIBLE;
        if (FlatButton::IsHot(button_)) bits |= STATE_SYSTEM_HOTTRACKED;
        if (FlatButton::IsPressed(button_)) bits |= STATE_SYSTEM_PRESSED;
        return ReturnLong(bits, state);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        ::VariantInit(focus);
        return button_ ? ReturnNoFocus(button_, focus) : CO_E_OBJNOTCONNECTED;  // never focused
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        ::VariantInit(selection);
        return button_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        return ReturnText(u"Press", action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT child) override {
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        return DISP_E_MEMBERNOTFOUND;  // neither selectable nor focusable
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        RECT rect{};
        ::GetWindowRect(button_, &rect);
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        ::VariantInit(end);
        if (const HRESULT checked = CheckSelf(start); checked != S_OK) return checked;
        return S_FALSE;  // no children; its siblings are its parent's to tell
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        ::VariantInit(hit);
        if (!button_) return CO_E_OBJNOTCONNECTED;
        RECT rect{};
        ::GetWindowRect(button_, &rect);
        if (!::PtInRect(&rect, POINT{x, y})) return S_FALSE;
        return ReturnLong(CHILDID_SELF, hit);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (const HRESULT checked = CheckSelf(child); checked != S_OK) return checked;
        if (!::IsWindowEnabled(button_)) return E_FAIL;
        // Posted, as the system's buttons do: the command may open a dialog,
        // and the client must not wait for it to close.
        ::PostMessageW(button_, BM_CLICK, 0, 0);
        return S_OK;
    }

private:
    ~FlatButtonAccessible() override = default;

    HRESULT CheckSelf(const VARIANT& child) const {
        if (!button_) return CO_E_OBJNOTCONNECTED;
        long id = 0;
        return VariantChildId(child, id) && id == CHILDID_SELF ? S_OK : E_INVALIDARG;
    }

    HWND button_;
};

}  // namespace

std::u16string FlatButtonName(HWND button) {
    std::u16string text = WindowText(button);
    if (text.empty()) text = LabelBefore(button);
    return WithoutMnemonics(text);
}

ComPtr<IAccessible> MakeFlatButtonAccessible(HWND button) {
    return ComPtr<IAccessible>::Adopt(new FlatButtonAccessible(button));
}

void DisconnectFlatButtonAccessible(IAccessible* object) {
    static_cast<FlatButtonAccessible*>(object)->Detach();
    ::CoDisconnectObject(object, 0);
}

}  // namespace tarnlink::win32
