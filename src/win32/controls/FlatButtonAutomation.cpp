// The flat button for UI Automation: a Button, named as MSAA names it, whose
// help text is its hint, never keyboard-focusable, whose Invoke clicks it as
// BM_CLICK does and leaves the focus where it is.

#include "win32/Accessibility.h"
#include "win32/ComObject.h"
#include "win32/UiAutomation.h"
#include "win32/controls/FlatButton.h"
#include "win32/controls/FlatButtonAccessible.h"

namespace tarnlink::win32 {

namespace {

class FlatButtonAutomation final : public ComObject<IRawElementProviderSimple, IInvokeProvider> {
public:
    explicit FlatButtonAutomation(HWND button) : window_(button), button_(button) {}
    void Detach() { button_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(IRawElementProviderSimple))) {
            *object = static_cast<IRawElementProviderSimple*>(this);
        } else if (IsEqualIID(id, IID_IInvokeProvider)) {
            *object = static_cast<IInvokeProvider*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (!options) return E_POINTER;
        // Each call is brought to the button's thread (OnWindowThread).
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override {
        if (!provider) return E_POINTER;
        *provider = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!button_) return kUiaElementNotAvailable;
            if (pattern == UIA_InvokePatternId) {
                *provider = static_cast<IInvokeProvider*>(this);
                AddRef();
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        if (!value) return E_POINTER;
        ::VariantInit(value);
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!button_) return kUiaElementNotAvailable;
            switch (property) {
                case UIA_ControlTypePropertyId: return ReturnUiaInt(kUiaButtonControlType, value);
                case UIA_NamePropertyId: return ReturnUiaText(FlatButtonName(button_), value);
                case UIA_HelpTextPropertyId: return ReturnUiaText(FlatButton::Hint(button_), value);
                case UIA_IsEnabledPropertyId: return ReturnUiaBool(::IsWindowEnabled(button_) != FALSE, value);
                // It leaves the keyboard focus where it is, as its clicks do.
                case UIA_IsKeyboardFocusablePropertyId: return ReturnUiaBool(false, value);
                case UIA_HasKeyboardFocusPropertyId: return ReturnUiaBool(false, value);
                default: return S_OK;  // the rest (place, process) from the window
            }
        });
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (!host) return E_POINTER;
        *host = nullptr;
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!button_) return kUiaElementNotAvailable;
            *host = UiaHostProvider(button_).Detach();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Invoke() override {
        return OnWindowThread(window_, [&]() -> HRESULT {
            if (!button_) return kUiaElementNotAvailable;
            if (!::IsWindowEnabled(button_)) return kUiaElementNotEnabled;
            // Posted: Invoke must return at once, and the command may open a dialog.
            ::PostMessageW(button_, BM_CLICK, 0, 0);
            return S_OK;
        });
    }

private:
    ~FlatButtonAutomation() = default;

    HWND window_;  // every call runs on its thread
    HWND button_;  // none once the button is gone; used on that thread only
};

}  // namespace

ComPtr<IRawElementProviderSimple> MakeFlatButtonAutomation(HWND button) {
    return ComPtr<IRawElementProviderSimple>::Adopt(new FlatButtonAutomation(button));
}

void DisconnectFlatButtonAutomation(IRawElementProviderSimple* provider) {
    static_cast<FlatButtonAutomation*>(provider)->Detach();
    DisconnectUiaProvider(provider);
}

}  // namespace tarnlink::win32
