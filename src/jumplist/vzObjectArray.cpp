#include "jumplist/vzObjectArray.h"

#include <algorithm>

#include "core/errors/Errors.h"
#include "win32/Files.h"
#include "win32/Shortcut.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

ComPtr<IObjectArray> TObjectArray::Create(const TvzLinkObjectList& links,
                                          std::span<const std::u16string> removedArguments) {
    std::vector<ComPtr<IUnknown>> elements;
    for (std::size_t i = 0; i < links.Count(); ++i) {
        const TvzLinkObjectItem& link = links[i];
        ComPtr<IUnknown> element;
        if (link.ObjectType == TvzLinkObjectType::lotShellLink) {
            if (std::ranges::find(removedArguments, link.ShellLink.Arguments) != removedArguments.end()) continue;
            element = CreateShellLink(link.ShellLink).Query<IUnknown>();
        } else {
            element = CreateShellItem(link.ShellItem).Query<IUnknown>();
        }
        if (element) elements.push_back(std::move(element));
    }
    return FromElements(std::move(elements));
}

ComPtr<IObjectArray> TObjectArray::FromElements(std::vector<ComPtr<IUnknown>> elements) {
    return ComPtr<IObjectArray>::Share(new TObjectArray(std::move(elements)));
}

HRESULT TObjectArray::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IObjectArray)) {
        *object = static_cast<IObjectArray*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TObjectArray::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }

ULONG TObjectArray::Release() {
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT TObjectArray::GetCount(UINT* count) {
    if (!count) return E_UNEXPECTED;
    *count = static_cast<UINT>(elements_.size());
    return S_OK;
}

HRESULT TObjectArray::GetAt(UINT index, REFIID riid, void** object) {
    if (!object) return E_UNEXPECTED;
    *object = nullptr;
    if (index >= elements_.size()) return E_UNEXPECTED;
    // The shell asks for the interface it wants (IShellLinkW, IShellItem,
    // IUnknown); handing out another one would be a wrong pointer.
    return elements_[index]->QueryInterface(riid, object);
}

std::vector<std::u16string> RemovedLinkArguments(IObjectArray* removed) {
    std::vector<std::u16string> arguments;
    UINT count = 0;
    if (!removed || FAILED(removed->GetCount(&count))) return arguments;
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IShellLinkW> link;
        if (FAILED(removed->GetAt(i, IID_IShellLinkW, link.ReceiveVoid())) || !link) continue;
        arguments.push_back(LinkArguments(*link));
    }
    return arguments;
}

ComPtr<IShellLinkW> CreateShellLink(const TvzShellLink& description) {
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(kClsidShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.ReceiveVoid())) ||
        !link) {
        return {};
    }
    DescribeShellLink(*link, description, ExecutablePath());
    return link;
}

void DescribeShellLink(IShellLinkW& link, const TvzShellLink& description, const std::u16string& executable) {
    link.SetPath(Wide(executable));
    link.SetArguments(Wide(description.Arguments));
    if (!description.IconFilename.empty()) {
        link.SetIconLocation(Wide(description.IconFilename), description.IconIndex);
    } else {
        link.SetIconLocation(Wide(executable), 0);
    }
    ComPtr<IPropertyStore> properties;
    link.QueryInterface(IID_IPropertyStore, properties.ReceiveVoid());
    if (!properties) throw EIntfCastError(u"Interface not supported");
    // The jump list shows a link's title property, not its file name (it has none).
    PROPVARIANT title;
    ::PropVariantInit(&title);
    title.vt = VT_LPWSTR;
    // Borrowed from the description, not copied, so it is not cleared afterwards.
    title.pwszVal = const_cast<wchar_t*>(Wide(description.DisplayName));
    properties->SetValue(kPkeyTitle, title);
    properties->Commit();
}

ComPtr<IShellItem> CreateShellItem(const TvzShellItem& description) {
    ComPtr<IShellItem> item;
    if (FAILED(CreateItemFromParsingName(Wide(description.Filename), nullptr, IID_IShellItem, item.ReceiveVoid()))) {
        return {};
    }
    return item;
}

HRESULT CreateItemFromParsingName(const wchar_t* name, IBindCtx* bindContext, REFIID riid, void** item) {
    using Function = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
    // Systems before Vista lack the function: look it up instead of importing it,
    // so the program still starts there. The library stays loaded for the
    // process's lifetime, as the remembered address needs it.
    static const Function function = [] {
        const HMODULE shell = ::LoadLibraryW(L"shell32.dll");
        return shell ? reinterpret_cast<Function>(
                           reinterpret_cast<void*>(::GetProcAddress(shell, "SHCreateItemFromParsingName")))
                     : nullptr;
    }();
    if (!function) return E_NOTIMPL;
    return function(name, bindContext, riid, item);
}

}  // namespace tarnlink::win32
