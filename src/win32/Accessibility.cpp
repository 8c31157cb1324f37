#include "win32/Accessibility.h"

#include <algorithm>

#include "win32/SystemModule.h"
#include "win32/WideText.h"
#include "win32/WindowText.h"

namespace tarnlink::win32 {

namespace {

struct Oleacc {
    SystemModule module{L"oleacc.dll"};
    ResultFromObjectFunction lresultFromObject = module.Find<ResultFromObjectFunction>("LresultFromObject");
    decltype(&::AccessibleObjectFromWindow) accessibleObjectFromWindow =
        module.Find<decltype(&::AccessibleObjectFromWindow)>("AccessibleObjectFromWindow");
};

const Oleacc& Acc() {
    static const Oleacc oleacc;
    return oleacc;
}

LRESULT WINAPI SystemResultFromObject(REFIID id, WPARAM wParam, LPUNKNOWN object) {
    const auto function = Acc().lresultFromObject;
    return function ? function(id, wParam, object) : static_cast<LRESULT>(E_NOTIMPL);
}

ResultFromObjectFunction g_resultFromObject = &SystemResultFromObject;

// Child ids handed out one by one, for get_accSelection.
class ChildIds final : public IEnumVARIANT {
public:
    ChildIds(std::vector<long> ids, std::size_t next) : ids_(std::move(ids)), next_(next) {}
    ChildIds(const ChildIds&) = delete;
    ChildIds& operator=(const ChildIds&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(IEnumVARIANT))) {
            *object = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
        if (!items) return E_POINTER;
        ULONG done = 0;
        for (; done < count && next_ < ids_.size(); ++done, ++next_) {
            ::VariantInit(&items[done]);
            items[done].vt = VT_I4;
            items[done].lVal = ids_[next_];
        }
        if (fetched) *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const std::size_t left = ids_.size() - next_;
        next_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
        if (!copy) return E_POINTER;
        *copy = new ChildIds(ids_, next_);
        return S_OK;
    }

private:
    ~ChildIds() = default;

    ULONG references_ = 1;
    std::vector<long> ids_;
    std::size_t next_;
};

}  // namespace

LRESULT ResultFromAccessible(WPARAM wParam, IAccessible* object) {
    return g_resultFromObject(__uuidof(IAccessible), wParam, object);
}

ResultFromObjectFunction ReplaceResultFromObject(ResultFromObjectFunction function) {
    return std::exchange(g_resultFromObject, function ? function : &SystemResultFromObject);
}

ComPtr<IDispatch> WindowFrameAccessible(HWND window) {
    ComPtr<IDispatch> frame;
    if (const auto function = Acc().accessibleObjectFromWindow) {
        if (FAILED(function(window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch), frame.ReceiveVoid()))) {
            frame.Reset();
        }
    }
    return frame;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::QueryInterface(REFIID id, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE AccessibleObject::AddRef() { return ++references_; }

ULONG STDMETHODCALLTYPE AccessibleObject::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                   UINT*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    const HWND window = ControlWindow();
    if (!window) return CO_E_OBJNOTCONNECTED;
    *parent = WindowFrameAccessible(window).Detach();
    return *parent ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
    return get_accDescription(child, help);
}
HRESULT STDMETHODCALLTYPE AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE AccessibleObject::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    return ReturnText({}, shortcut);
}
HRESULT STDMETHODCALLTYPE AccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE AccessibleObject::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

std::u16string LabelBefore(HWND control) {
    for (HWND previous = ::GetWindow(control, GW_HWNDPREV); previous;
         previous = ::GetWindow(previous, GW_HWNDPREV)) {
        wchar_t className[16] = {};
        ::GetClassNameW(previous, className, 16);
        if (::lstrcmpiW(className, L"Static") == 0) return WindowText(previous);
        const LONG_PTR style = ::GetWindowLongPtrW(previous, GWL_STYLE);
        if ((style & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP)) break;
    }
    return {};
}

void PutLabelBefore(HWND label, HWND control) {
    const HWND previous = ::GetWindow(control, GW_HWNDPREV);
    if (previous == label) return;
    ::SetWindowPos(label, previous ? previous : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}

std::u16string WithoutMnemonics(const std::u16string& text) {
    std::u16string read;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        read += text[i];
    }
    return read;
}

HRESULT ReturnText(const std::u16string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = ::SysAllocStringLen(Wide(text), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnLong(long value, VARIANT* out) {
    if (!out) return E_POINTER;
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

bool VariantChildId(const VARIANT& child, long& id) {
    if (child.vt != VT_I4) return false;
    id = child.lVal;
    return true;
}

HRESULT ReturnNoFocus(HWND control, VARIANT* focus) {
    if (!focus) return E_POINTER;
    ::VariantInit(focus);
    return ::GetAncestor(control, GA_ROOT) == ::GetForegroundWindow() ? S_OK : S_FALSE;
}

ComPtr<IEnumVARIANT> ChildIdEnumeration(std::vector<long> ids) {
    return ComPtr<IEnumVARIANT>::Adopt(new ChildIds(std::move(ids), 0));
}

}  // namespace tarnlink::win32
