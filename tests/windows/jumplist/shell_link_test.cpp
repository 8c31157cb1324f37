#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/errors/Errors.h"
#include "jumplist/vzObjectArray.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {
namespace {

// A shell link with a property store that records what it is told. The real
// one under Wine keeps no property values, so the title is checked here.
class RecordingLink final : public IShellLinkW, public IPropertyStore {
public:
    explicit RecordingLink(bool offersPropertyStore) : offersPropertyStore_(offersPropertyStore) {}

    std::vector<std::u16string> calls;
    const wchar_t* titlePointer = nullptr;  // the string pointer SetValue received

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        *object = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IShellLinkW)) {
            *object = static_cast<IShellLinkW*>(this);
        } else if (IsEqualIID(riid, IID_IPropertyStore) && offersPropertyStore_) {
            *object = static_cast<IPropertyStore*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // IShellLinkW: the setters the commit may use record themselves; the
    // rest record that they were called at all.
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) override { return Record(u"SetPath " + FromWide(file)); }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR args) override { return Record(u"SetArguments " + FromWide(args)); }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int index) override {
        return Record(u"SetIconLocation " + FromWide(path) + u"," + FromWide(std::to_wstring(index)));
    }
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR, int, WIN32_FIND_DATAW*, DWORD) override { return Record(u"GetPath"); }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override { return Record(u"GetIDList"); }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override { return Record(u"SetIDList"); }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR, int) override { return Record(u"GetDescription"); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR) override { return Record(u"SetDescription"); }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR, int) override { return Record(u"GetWorkingDirectory"); }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR) override { return Record(u"SetWorkingDirectory"); }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR, int) override { return Record(u"GetArguments"); }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return Record(u"GetHotkey"); }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return Record(u"SetHotkey"); }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return Record(u"GetShowCmd"); }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return Record(u"SetShowCmd"); }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR, int, int*) override { return Record(u"GetIconLocation"); }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override { return Record(u"SetRelativePath"); }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return Record(u"Resolve"); }

    // IPropertyStore.
    HRESULT STDMETHODCALLTYPE GetCount(DWORD*) override { return Record(u"GetCount"); }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return Record(u"GetAt"); }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT*) override { return Record(u"GetValue"); }
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override {
        wchar_t guid[40] = {};
        ::StringFromGUID2(key.fmtid, guid, 40);
        std::u16string call = u"SetValue " + FromWide(guid) + u"/" + FromWide(std::to_wstring(key.pid)) + u" vt " +
                              FromWide(std::to_wstring(value.vt));
        if (value.vt == VT_LPWSTR) {
            titlePointer = value.pwszVal;
            call += u" " + FromWide(value.pwszVal);
        }
        return Record(call);
    }
    HRESULT STDMETHODCALLTYPE Commit() override { return Record(u"Commit"); }

    ULONG references = 1;

private:
    HRESULT Record(std::u16string call) {
        calls.push_back(std::move(call));
        return S_OK;
    }
    bool offersPropertyStore_;
};

struct LinkCase {
    TvzShellLink description;
    std::vector<std::u16string> calls;
};

TEST(DescribeShellLinkTest, SetsPathArgumentsIconAndTheBorrowedTitleInThisOrder) {
    const std::u16string exe = u"C:\\Program Files\\Tarnlink\\tarnlink.exe";
    const std::vector<LinkCase> cases = {
        {{u"Editor \u4e2d", u"\"/openC:\\ed.exe/par-f 'x'\"", u"C:\\Apps\\icons\\ABCDEFGH.ico", 3},
         {u"SetPath " + exe, u"SetArguments \"/openC:\\ed.exe/par-f 'x'\"",
          u"SetIconLocation C:\\Apps\\icons\\ABCDEFGH.ico,3",
          u"SetValue {F29F85E0-4FF9-1068-AB91-08002B27B3D9}/2 vt 31 Editor \u4e2d", u"Commit"}},
        // No icon file: the executable's own first icon, whatever the index.
        {{u"Configuration", u"/normal", u"", 7},
         {u"SetPath " + exe, u"SetArguments /normal", u"SetIconLocation " + exe + u",0",
          u"SetValue {F29F85E0-4FF9-1068-AB91-08002B27B3D9}/2 vt 31 Configuration", u"Commit"}},
        {{u"", u"", u"", 0},
         {u"SetPath " + exe, u"SetArguments ", u"SetIconLocation " + exe + u",0",
          u"SetValue {F29F85E0-4FF9-1068-AB91-08002B27B3D9}/2 vt 31 ", u"Commit"}},
    };
    for (const LinkCase& c : cases) {
        RecordingLink link(true);
        DescribeShellLink(link, c.description, exe);
        EXPECT_EQ(link.calls, c.calls);
        // The title is the description's own text, not a copy.
        EXPECT_EQ(reinterpret_cast<const void*>(link.titlePointer),
                  reinterpret_cast<const void*>(c.description.DisplayName.c_str()));
        // The property store reference is released again.
        EXPECT_EQ(link.references, 1u);
    }
}

TEST(DescribeShellLinkTest, ALinkWithoutPropertyStoreRaisesEIntfCastError) {
    RecordingLink link(false);
    try {
        DescribeShellLink(link, TvzShellLink{u"t", u"/a", u"", 0}, u"C:\\t.exe");
        ADD_FAILURE() << "no error raised";
    } catch (const EIntfCastError& error) {
        EXPECT_EQ(error.ClassName(), u"EIntfCastError");
        EXPECT_EQ(error.Message(), u"Interface not supported");
    }
    EXPECT_EQ(link.calls, (std::vector<std::u16string>{u"SetPath C:\\t.exe", u"SetArguments /a",
                                                       u"SetIconLocation C:\\t.exe,0"}));
}

}  // namespace
}  // namespace tarnlink::win32
