#pragma once
// TObjectArray: the program's own IObjectArray, holding the shell links and
// shell items made from a link list. The shell reads categories and tasks
// through it.
#include <span>
#include <string>
#include <vector>

#include "core/jumplist/JumpListDescription.h"
#include "win32/ComPtr.h"
#include "jumplist/vzCustomDestinationList.h"

namespace tarnlink::win32 {

class TObjectArray final : public IObjectArray {
public:
    // Makes one element per link object, in order, leaving out:
    // - a link whose Arguments equal (exactly, case-sensitively) one of
    //   `removedArguments` (the links the user removed from the jump list, see
    //   RemovedLinkArguments; the shell refuses a list that offers one again);
    // - an object that could not be created.
    // No reference to `links` is kept.
    static ComPtr<IObjectArray> Create(const TvzLinkObjectList& links, std::span<const std::u16string> removedArguments);
    // An array of the given elements, as they are.
    static ComPtr<IObjectArray> FromElements(std::vector<ComPtr<IUnknown>> elements);

    TObjectArray(const TObjectArray&) = delete;
    TObjectArray& operator=(const TObjectArray&) = delete;

    // IUnknown: IUnknown and IObjectArray only.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IObjectArray. Failures (a null out pointer, an index out of range) answer
    // E_UNEXPECTED with the out value cleared. GetAt hands out the requested
    // interface of the element, so an element that lacks it answers E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetAt(UINT index, REFIID riid, void** object) override;

private:
    explicit TObjectArray(std::vector<ComPtr<IUnknown>> elements) : elements_(std::move(elements)) {}
    ~TObjectArray() = default;

    LONG references_ = 0;
    std::vector<ComPtr<IUnknown>> elements_;
};

// The Arguments of every shell link in `removed` (elements that are no shell
// link are passed over). Empty for a null array.
std::vector<std::u16string> RemovedLinkArguments(IObjectArray* removed);

// A shell link that starts the running executable, or empty when the shell
// link object could not be created. Raises EIntfCastError when the link offers
// no property store for its title.
ComPtr<IShellLinkW> CreateShellLink(const TvzShellLink& description);
// Sets `link` up as the description says: SetPath (`executable`), SetArguments,
// SetIconLocation (IconFilename and IconIndex, or `executable` and 0 when
// IconFilename is empty), then the title through the link's property store
// (PKEY_Title as VT_LPWSTR, pointing at DisplayName) and its Commit. The
// setters' answers are not examined. Raises EIntfCastError when the link offers
// no property store.
void DescribeShellLink(IShellLinkW& link, const TvzShellLink& description, const std::u16string& executable);
// A shell item for the parsing name, or empty when none could be made.
ComPtr<IShellItem> CreateShellItem(const TvzShellItem& description);

// SHCreateItemFromParsingName looked up in shell32 on first use; E_NOTIMPL
// where the library or the function is missing.
HRESULT CreateItemFromParsingName(const wchar_t* name, IBindCtx* bindContext, REFIID riid, void** item);

}  // namespace tarnlink::win32
