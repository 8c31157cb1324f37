#pragma once
// A destination list of the tests' own: records every call with its arguments
// (for an object array, each element as the shell would read it), can fail a
// chosen call, hands out a chosen removed-destinations array, and can forward
// each call to another destination list (the real one) while recording.
#include <windows.h>

#include <oleauto.h>

#include <map>
#include <string>
#include <vector>

#include "win32/ComPtr.h"
#include "jumplist/vzCustomDestinationList.h"
#include "jumplist/vzObjectArray.h"
#include "win32/WideText.h"

namespace tarnlink::testing {

using win32::ComPtr;

// An element as text: "link <arguments>" for a shell link, "item <path>" for a
// shell item, "?" for anything else.
inline std::u16string DescribeElement(IObjectArray& array, UINT index) {
    ComPtr<IShellLinkW> link;
    if (SUCCEEDED(array.GetAt(index, IID_IShellLinkW, link.ReceiveVoid())) && link) {
        wchar_t arguments[4096] = {};
        link->GetArguments(arguments, 4096);
        return u"link " + win32::FromWide(arguments);
    }
    ComPtr<IShellItem> item;
    if (SUCCEEDED(array.GetAt(index, IID_IShellItem, item.ReceiveVoid())) && item) {
        wchar_t* path = nullptr;
        std::u16string text = u"item ";
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
            text += win32::FromWide(path);
            ::CoTaskMemFree(path);
        }
        return text;
    }
    return u"?";
}

inline std::u16string DescribeArray(IObjectArray* array) {
    if (!array) return u"null";
    UINT count = 0;
    array->GetCount(&count);
    std::u16string text;
    for (UINT i = 0; i < count; ++i) text += (i ? u", " : u"") + DescribeElement(*array, i);
    return text;
}

class FakeDestinationList final : public ICustomDestinationList {
public:
    static ComPtr<FakeDestinationList> Make() { return ComPtr<FakeDestinationList>::Share(new FakeDestinationList); }

    FakeDestinationList(const FakeDestinationList&) = delete;
    FakeDestinationList& operator=(const FakeDestinationList&) = delete;

    // The calls so far, e.g. "AppendCategory(Tools: link \"/open...\", item C:\\x)".
    std::vector<std::u16string> calls;
    // Every object array received, in order, kept for reading back.
    std::vector<ComPtr<IObjectArray>> arrays;
    // Handed out by BeginList; an empty array when none is set.
    ComPtr<IObjectArray> removed;
    // Every call goes to this list too, and its answer is the fake's answer.
    ComPtr<ICustomDestinationList> inner;

    // The `occurrence`-th call (1-based) of `method` answers `result`, leaving
    // `description` as the thread's error information when it is not empty.
    // Several calls may be made to fail.
    void FailAt(std::u16string method, int occurrence, HRESULT result, std::u16string description = {}) {
        failures_.push_back({std::move(method), occurrence, result, std::move(description)});
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ICustomDestinationList)) {
            *object = static_cast<ICustomDestinationList*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long left = --references_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE SetAppID(LPCWSTR appId) override {
        return Answer(u"SetAppID", u"SetAppID(" + win32::FromWide(appId) + u")",
                      [&] { return inner->SetAppID(appId); });
    }
    HRESULT STDMETHODCALLTYPE BeginList(UINT* minSlots, REFIID riid, void** object) override {
        if (object) *object = nullptr;
        return Answer(u"BeginList", u"BeginList", [&] { return inner->BeginList(minSlots, riid, object); },
                      [&] {
                          if (minSlots) *minSlots = 10;
                          const ComPtr<IObjectArray> array = removed ? removed : win32::TObjectArray::FromElements({});
                          return array->QueryInterface(riid, object);
                      });
    }
    HRESULT STDMETHODCALLTYPE AppendCategory(LPCWSTR title, IObjectArray* array) override {
        arrays.push_back(ComPtr<IObjectArray>::Share(array));
        return Answer(u"AppendCategory",
                      u"AppendCategory(" + win32::FromWide(title) + u": " + DescribeArray(array) + u")",
                      [&] { return inner->AppendCategory(title, array); });
    }
    HRESULT STDMETHODCALLTYPE AppendKnownCategory(KNOWNDESTCATEGORY category) override {
        return Answer(u"AppendKnownCategory",
                      u"AppendKnownCategory(" + std::u16string(1, static_cast<char16_t>(u'0' + category)) + u")",
                      [&] { return inner->AppendKnownCategory(category); });
    }
    HRESULT STDMETHODCALLTYPE AddUserTasks(IObjectArray* array) override {
        arrays.push_back(ComPtr<IObjectArray>::Share(array));
        return Answer(u"AddUserTasks", u"AddUserTasks(" + DescribeArray(array) + u")",
                      [&] { return inner->AddUserTasks(array); });
    }
    HRESULT STDMETHODCALLTYPE CommitList() override {
        return Answer(u"CommitList", u"CommitList", [&] { return inner->CommitList(); });
    }
    HRESULT STDMETHODCALLTYPE GetRemovedDestinations(REFIID riid, void** object) override {
        if (object) *object = nullptr;
        return Answer(u"GetRemovedDestinations", u"GetRemovedDestinations",
                      [&] { return inner->GetRemovedDestinations(riid, object); });
    }
    HRESULT STDMETHODCALLTYPE DeleteList(LPCWSTR appId) override {
        return Answer(u"DeleteList", u"DeleteList(" + win32::FromWide(appId) + u")",
                      [&] { return inner->DeleteList(appId); });
    }
    HRESULT STDMETHODCALLTYPE AbortList() override {
        return Answer(u"AbortList", u"AbortList", [&] { return inner->AbortList(); });
    }

private:
    FakeDestinationList() = default;
    ~FakeDestinationList() = default;

    template <typename Forward, typename Own>
    HRESULT Answer(const std::u16string& method, std::u16string call, Forward forward, Own own) {
        calls.push_back(std::move(call));
        const int occurrence = ++seen_[method];
        for (const Failure& failure : failures_) {
            if (failure.method != method || failure.occurrence != occurrence) continue;
            if (!failure.description.empty()) LeaveErrorInfo(failure.description);
            return failure.result;
        }
        return inner ? forward() : own();
    }
    template <typename Forward>
    HRESULT Answer(const std::u16string& method, std::u16string call, Forward forward) {
        return Answer(method, std::move(call), forward, [] { return S_OK; });
    }

    static void LeaveErrorInfo(const std::u16string& description) {
        ComPtr<ICreateErrorInfo> create;
        if (FAILED(::CreateErrorInfo(create.Receive()))) return;
        create->SetDescription(const_cast<wchar_t*>(win32::Wide(description)));
        const ComPtr<IErrorInfo> info = create.Query<IErrorInfo>();
        ::SetErrorInfo(0, info.Get());
    }

    struct Failure {
        std::u16string method;
        int occurrence;
        HRESULT result;
        std::u16string description;
    };

    long references_ = 0;
    std::vector<Failure> failures_;
    std::map<std::u16string, int> seen_;  // calls so far, by method
};

}  // namespace tarnlink::testing
