#include "win32/UiAutomation.h"

#include <map>
#include <mutex>
#include <utility>

#include "win32/SystemModule.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

// uiautomationcore's functions, bound once on first use, from the system folder.
struct UiaCore {
    SystemModule module{L"uiautomationcore.dll"};
    LRESULT(WINAPI* returnRawElementProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) =
        module.Find<decltype(returnRawElementProvider)>("UiaReturnRawElementProvider");
    HRESULT(WINAPI* hostProviderFromHwnd)(HWND, IRawElementProviderSimple**) =
        module.Find<decltype(hostProviderFromHwnd)>("UiaHostProviderFromHwnd");
    HRESULT(WINAPI* disconnectProvider)(IRawElementProviderSimple*) =
        module.Find<decltype(disconnectProvider)>("UiaDisconnectProvider");
    UiaEvents events{
        module.Find<decltype(UiaEvents::clientsAreListening)>("UiaClientsAreListening"),
        module.Find<decltype(UiaEvents::raiseEvent)>("UiaRaiseAutomationEvent"),
        module.Find<decltype(UiaEvents::raisePropertyChanged)>("UiaRaiseAutomationPropertyChangedEvent"),
        module.Find<decltype(UiaEvents::raiseStructureChanged)>("UiaRaiseStructureChangedEvent"),
    };
};

const UiaCore& Core() {
    static const UiaCore core;
    return core;
}

UiaEvents& Events() {
    static UiaEvents events = Core().events;
    return events;
}

}  // namespace

bool IsUiaRootRequest(LPARAM objectId) {
    // The object id travels in the low 32 bits.
    return static_cast<DWORD>(objectId) == static_cast<DWORD>(kUiaRootObjectId);
}

namespace {
UiaReturnFunction g_return = nullptr;  // none: uiautomationcore's
}  // namespace

UiaReturnFunction ReplaceUiaReturn(UiaReturnFunction function) { return std::exchange(g_return, function); }

LRESULT ReturnUiaProvider(HWND window, WPARAM wParam, LPARAM lParam, IRawElementProviderSimple* provider) {
    const auto function = g_return ? g_return : Core().returnRawElementProvider;
    return function ? function(window, wParam, lParam, provider) : 0;
}

void ForgetUiaProviders(HWND window) {
    if (const auto function = Core().returnRawElementProvider) function(window, 0, 0, nullptr);
}

ComPtr<IRawElementProviderSimple> UiaHostProvider(HWND window) {
    ComPtr<IRawElementProviderSimple> host;
    if (const auto function = Core().hostProviderFromHwnd) {
        if (FAILED(function(window, host.Receive()))) host.Reset();
    }
    return host;
}

void DisconnectUiaProvider(IRawElementProviderSimple* provider) {
    const auto function = Core().disconnectProvider;
    if (!function || !provider) return;
    if ((::InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_REPLIED)) == ISMEX_SEND) return;
    function(provider);
}

UiaEvents ReplaceUiaEvents(UiaEvents events) { return std::exchange(Events(), events); }

bool UiaClientsListening() {
    const auto listening = Events().clientsAreListening;
    return listening && listening();
}

void RaiseUiaEvent(IRawElementProviderSimple* provider, EVENTID event) {
    if (provider && Events().raiseEvent && UiaClientsListening()) Events().raiseEvent(provider, event);
}

void RaiseUiaPropertyChanged(IRawElementProviderSimple* provider, PROPERTYID property, const VARIANT& before,
                             const VARIANT& now) {
    if (provider && Events().raisePropertyChanged && UiaClientsListening()) {
        Events().raisePropertyChanged(provider, property, before, now);
    }
}

void RaiseUiaStructureChanged(IRawElementProviderSimple* provider, StructureChangeType change) {
    // Only ChildRemoved names the child; the other changes pass no runtime id.
    if (provider && Events().raiseStructureChanged && UiaClientsListening()) {
        Events().raiseStructureChanged(provider, change, nullptr, 0);
    }
}

namespace {

// Calls waiting for their window's thread, by number: a message from anyone
// else can name only a number, never memory.
struct WaitingCall {
    const std::function<HRESULT()>* call;
    HRESULT result;
};
std::mutex g_waitingLock;
std::map<WPARAM, WaitingCall*> g_waiting;
WPARAM g_nextCall = 1;

}  // namespace

UINT UiaCallMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TarnlinkUiaCall");
    return message;
}

HRESULT OnWindowThread(HWND window, const std::function<HRESULT()>& call) {
    if (!window || !::IsWindow(window)) return kUiaElementNotAvailable;
    if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId()) return call();
    WaitingCall waiting{&call, kUiaElementNotAvailable};
    WPARAM number = 0;
    {
        const std::lock_guard lock(g_waitingLock);
        number = g_nextCall++;
        g_waiting[number] = &waiting;
    }
    // Returns once the window's thread has run it, or at once when the window is gone.
    ::SendMessageW(window, UiaCallMessage(), number, 0);
    const std::lock_guard lock(g_waitingLock);
    g_waiting.erase(number);
    return waiting.result;
}

void RunUiaCall(WPARAM number) {
    WaitingCall* waiting = nullptr;
    {
        const std::lock_guard lock(g_waitingLock);
        const auto found = g_waiting.find(number);
        if (found == g_waiting.end()) return;
        waiting = found->second;
        g_waiting.erase(found);
    }
    // Its caller waits in SendMessage until this returns.
    waiting->result = (*waiting->call)();
}

HRESULT ReturnUiaText(const std::u16string& text, VARIANT* out) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    if (text.empty()) return S_OK;
    out->bstrVal = ::SysAllocStringLen(Wide(text), static_cast<UINT>(text.size()));
    if (!out->bstrVal) return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    return S_OK;
}

HRESULT ReturnUiaInt(int value, VARIANT* out) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

HRESULT ReturnUiaBool(bool value, VARIANT* out) {
    if (!out) return E_POINTER;
    ::VariantInit(out);
    out->vt = VT_BOOL;
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ReturnRuntimeId(int id, SAFEARRAY** out) {
    if (!out) return E_POINTER;
    *out = ::SafeArrayCreateVector(VT_I4, 0, 2);
    if (!*out) return E_OUTOFMEMORY;
    LONG index = 0;
    int value = kUiaAppendRuntimeId;
    ::SafeArrayPutElement(*out, &index, &value);
    index = 1;
    ::SafeArrayPutElement(*out, &index, &id);
    return S_OK;
}

UiaRect ScreenUiaRect(HWND window, const RECT& client) {
    if (::IsRectEmpty(&client)) return UiaRect{0, 0, 0, 0};
    RECT screen = client;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    return UiaRect{static_cast<double>(screen.left), static_cast<double>(screen.top),
                   static_cast<double>(screen.right - screen.left), static_cast<double>(screen.bottom - screen.top)};
}

}  // namespace tarnlink::win32
