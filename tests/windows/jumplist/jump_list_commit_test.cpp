#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "jumplist/FakeDestinationList.h"
#include "jumplist/vzJumpLists.h"
#include "jumplist/vzObjectArray.h"
#include "support/DialogWatcher.h"
#include "core/jumplist/JumpListPlan.h"
#include "core/text/Text.h"
#include "core/tree/Tree.h"
#include "win32/ComApartment.h"
#include "win32/Files.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {
namespace {

using namespace std::chrono_literals;
using tarnlink::testing::DialogWatcher;
using tarnlink::testing::FakeDestinationList;
using enum TJumpListKnowCategory;

constexpr char16_t kPrefix[] = u"EOleException error raised, with message : ";

std::u16string SystemOrHex(HRESULT result) {
    const std::u16string text = SystemErrorMessage(static_cast<unsigned long>(result));
    if (!text.empty()) return text;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(result));
    return u"OLE error " + std::u16string(hex, hex + 8);
}

class JumpListCommitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(apartment_.Result())); }

    // A component on the fake list.
    TvzJumpLists Component() { return TvzJumpLists(ComPtr<ICustomDestinationList>::Share(fake_.Get())); }

    ComApartment apartment_;
    ComPtr<FakeDestinationList> fake_ = FakeDestinationList::Make();
};

std::vector<std::u16string> DialogTexts(const DialogWatcher& watcher) {
    std::vector<std::u16string> texts;
    for (const auto& seen : watcher.Seen()) texts.push_back(seen.text);
    return texts;
}

// Three categories with links, one without, tasks, and both known categories.
void Fill(TvzJumpLists& jumpList) {
    TvzLinkCategoryItem& a = jumpList.Categories().Add();
    a.Title = u"A";
    a.Items.AddShellLink(u"a1", u"\"/openC:\\a1.exe/par\"", u"", 0);
    a.Items.AddShellLink(u"a2", u"\"/openC:\\a2.exe/par-x\"", u"", 0);
    jumpList.Categories().Add().Title = u"Empty";
    TvzLinkCategoryItem& b = jumpList.Categories().Add();
    b.Title = u"B";
    b.Items.AddShellLink(u"b1", u"/b1", u"", 0);
    TvzLinkCategoryItem& c = jumpList.Categories().Add();
    c.Title = u"C";
    c.Items.AddShellLink(u"c1", u"/c1", u"", 0);
    jumpList.Tasks().AddShellLink(u"t1", u"/t1", u"", 0);
    jumpList.Tasks().AddShellLink(u"t2", u"/t2", u"", 0);
}

const std::vector<std::u16string> kFullCommit = {
    u"BeginList",
    u"AppendCategory(A: link \"/openC:\\a1.exe/par\", link \"/openC:\\a2.exe/par-x\")",
    u"AppendCategory(B: link /b1)",
    u"AppendCategory(C: link /c1)",
    u"AddUserTasks(link /t1, link /t2)",
    u"AppendKnownCategory(1)",
    u"AppendKnownCategory(2)",
    u"CommitList",
};

TEST_F(JumpListCommitTest, CommitsInOrderSkippingEmptyCategoriesWithKnownCategoriesAfterTasks) {
    DialogWatcher watcher;
    TvzJumpLists jumpList = Component();
    Fill(jumpList);
    EXPECT_TRUE(jumpList.Available());
    EXPECT_EQ(jumpList.DisplayKnowCategories(), (TJumpListKnowCategories{jlkcFrequent, jlkcRecent}));

    EXPECT_TRUE(jumpList.Commit());
    EXPECT_EQ(fake_->calls, kFullCommit);
    // The description is not changed: a second commit repeats the first.
    fake_->calls.clear();
    EXPECT_TRUE(jumpList.Commit());
    EXPECT_EQ(fake_->calls, kFullCommit);
    EXPECT_TRUE(DialogTexts(watcher).empty());
}

struct KnownCase {
    TJumpListKnowCategories known;
    std::vector<std::u16string> calls;
};

TEST_F(JumpListCommitTest, KnownCategoriesAloneFollowTheirSet) {
    DialogWatcher watcher;
    const std::vector<KnownCase> cases = {
        {{}, {u"BeginList", u"CommitList"}},
        {{jlkcFrequent}, {u"BeginList", u"AppendKnownCategory(1)", u"CommitList"}},
        {{jlkcRecent}, {u"BeginList", u"AppendKnownCategory(2)", u"CommitList"}},
        {{jlkcRecent, jlkcFrequent}, {u"BeginList", u"AppendKnownCategory(1)", u"AppendKnownCategory(2)", u"CommitList"}},
    };
    for (const KnownCase& c : cases) {
        fake_->calls.clear();
        TvzJumpLists jumpList = Component();
        jumpList.SetDisplayKnowCategories(c.known);
        EXPECT_TRUE(jumpList.Commit());
        EXPECT_EQ(fake_->calls, c.calls) << int(c.known.Byte());
    }
    EXPECT_TRUE(DialogTexts(watcher).empty());
}

struct FailureCase {
    const char16_t* method;
    int occurrence;
    HRESULT result;
    const char16_t* description;
    std::size_t callsBeforeAbort;  // of kFullCommit, the failing call included
};

TEST_F(JumpListCommitTest, AFailingStepAbortsTheListShowsOneMessageAndAnswersFalse) {
    const std::vector<FailureCase> cases = {
        // The second of three categories, with the description the shell object left.
        {u"AppendCategory", 2, E_FAIL, u"The fake refuses this category", 3},
        // No description: the system's text for the code.
        {u"AppendCategory", 2, E_INVALIDARG, u"", 3},
        // Neither: the code as eight hexadecimal digits.
        {u"AppendCategory", 2, static_cast<HRESULT>(0xA0001234), u"", 3},
        {u"BeginList", 1, E_ACCESSDENIED, u"", 1},
        {u"AddUserTasks", 1, E_OUTOFMEMORY, u"", 5},
        // Only categories and known categories are let through a refusal.
        {u"AddUserTasks", 1, E_ACCESSDENIED, u"", 5},
        {u"AppendKnownCategory", 2, E_FAIL, u"recent refused", 7},
        {u"CommitList", 1, E_FAIL, u"", 8},
    };
    ASSERT_EQ(SystemErrorMessage(0xA0001234), u"");
    ASSERT_NE(SystemErrorMessage(static_cast<unsigned long>(E_INVALIDARG)), u"");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FailureCase& c = cases[i];
        SCOPED_TRACE(i);
        DialogWatcher watcher;
        fake_ = FakeDestinationList::Make();
        fake_->FailAt(c.method, c.occurrence, c.result, c.description);
        TvzJumpLists jumpList = Component();
        Fill(jumpList);

        EXPECT_FALSE(jumpList.Commit());

        std::vector<std::u16string> expected(kFullCommit.begin(), kFullCommit.begin() + c.callsBeforeAbort);
        expected.push_back(u"AbortList");
        EXPECT_EQ(fake_->calls, expected);
        const std::u16string message = *c.description ? std::u16string(c.description) : SystemOrHex(c.result);
        ASSERT_TRUE(watcher.WaitForCount(1, 5s));
        ASSERT_EQ(watcher.Seen().size(), 1u);
        EXPECT_EQ(watcher.Seen()[0].text, kPrefix + message);
    }
    EXPECT_EQ(SystemOrHex(static_cast<HRESULT>(0xA0001234)), u"OLE error A0001234");
}

TEST_F(JumpListCommitTest, WithoutADestinationListCommitAnswersFalseSilently) {
    DialogWatcher watcher;
    TvzJumpLists jumpList{ComPtr<ICustomDestinationList>()};
    Fill(jumpList);
    EXPECT_FALSE(jumpList.Available());
    EXPECT_TRUE(jumpList.DisplayKnowCategories().Empty());
    EXPECT_FALSE(jumpList.Commit());
    jumpList.SetAppID(u"Tarnlink.App");
    EXPECT_EQ(jumpList.AppID(), u"Tarnlink.App");
    // A message box would block until the watcher had recorded and closed it.
    EXPECT_TRUE(DialogTexts(watcher).empty());
}

TEST_F(JumpListCommitTest, AppIdGoesToTheListAndAFailureRaisesAfterStoring) {
    fake_->FailAt(u"SetAppID", 2, E_FAIL, u"no app id");
    TvzJumpLists jumpList = Component();
    jumpList.SetAppID(u"Tarnlink.One");
    try {
        jumpList.SetAppID(u"Tarnlink.Two");
        ADD_FAILURE() << "no error raised";
    } catch (const EOleException& error) {
        EXPECT_EQ(error.Message(), u"no app id");
        EXPECT_EQ(error.ErrorCode(), E_FAIL);
    }
    EXPECT_EQ(jumpList.AppID(), u"Tarnlink.Two");
    EXPECT_EQ(fake_->calls, (std::vector<std::u16string>{u"SetAppID(Tarnlink.One)", u"SetAppID(Tarnlink.Two)"}));
}

// Real shell links with these arguments, as the shell hands back removed links.
ComPtr<IObjectArray> RemovedLinks(std::initializer_list<const char16_t*> arguments) {
    std::vector<ComPtr<IUnknown>> elements;
    for (const char16_t* argument : arguments) {
        elements.push_back(CreateShellLink(TvzShellLink{u"removed", argument, u"", 0}).Query<IUnknown>());
    }
    return TObjectArray::FromElements(std::move(elements));
}

TEST_F(JumpListCommitTest, LinksTheUserRemovedAreLeftOutByExactArguments) {
    DialogWatcher watcher;
    fake_->removed = RemovedLinks({u"\"/openC:\\b.exe/par\"", u"/normal", u"/t1"});
    TvzJumpLists jumpList = Component();
    TvzLinkCategoryItem& g = jumpList.Categories().Add();
    g.Title = u"G";
    g.Items.AddShellLink(u"a", u"\"/openC:\\a.exe/par\"", u"", 0);
    g.Items.AddShellLink(u"b", u"\"/openC:\\b.exe/par\"", u"", 0);
    g.Items.AddShellLink(u"B", u"\"/openC:\\B.exe/par\"", u"", 0);    // differs in case only: kept
    g.Items.AddShellLink(u"b ", u"\"/openC:\\b.exe/par \"", u"", 0);  // one more blank: kept
    // A category whose every link was removed is not appended at all.
    TvzLinkCategoryItem& t = jumpList.Categories().Add();
    t.Title = u"Tarnlink";
    t.Items.AddShellLink(u"Configuration", u"/normal", u"", 0);
    jumpList.Tasks().AddShellLink(u"t1", u"/t1", u"", 0);
    jumpList.Tasks().AddShellLink(u"t2", u"/t2", u"", 0);

    EXPECT_TRUE(jumpList.Commit());
    EXPECT_EQ(fake_->calls,
              (std::vector<std::u16string>{
                  u"BeginList",
                  u"AppendCategory(G: link \"/openC:\\a.exe/par\", link \"/openC:\\B.exe/par\", link \"/openC:\\b.exe/par \")",
                  u"AddUserTasks(link /t2)", u"AppendKnownCategory(1)", u"AppendKnownCategory(2)", u"CommitList"}));
    // What the shell reported, for the build to delete the entries.
    EXPECT_EQ(jumpList.RemovedArguments(),
              (std::vector<std::u16string>{u"\"/openC:\\b.exe/par\"", u"/normal", u"/t1"}));
    EXPECT_TRUE(DialogTexts(watcher).empty());
}

struct RefusalCase {
    const char* name;
    bool withFallback;  // TasksIfCategoriesRefused filled in, as a planned tree has it
    std::u16string tasksCall;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CategoryRefusalTest : public JumpListCommitTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CategoryRefusalTest, APrivacyRefusalOfCategoriesCommitsTheTasksInstead) {
    DialogWatcher watcher;
    fake_->FailAt(u"AppendCategory", 1, E_ACCESSDENIED);
    fake_->FailAt(u"AppendKnownCategory", 2, E_ACCESSDENIED);
    fake_->removed = RemovedLinks({u"/c1"});
    TvzJumpLists jumpList = Component();
    Fill(jumpList);
    if (GetParam().withFallback) {
        TvzLinkObjectList& fallback = jumpList.Description().TasksIfCategoriesRefused;
        for (const char16_t* arguments : {u"\"/openC:\\a1.exe/par\"", u"/b1", u"/c1", u"/normal"}) {
            fallback.AddShellLink(u"x", arguments, u"", 0);
        }
    }

    EXPECT_TRUE(jumpList.Commit());
    EXPECT_TRUE(jumpList.CategoriesRefused());
    // No further category; the tasks (without removed links); the refused
    // known category left out; the list committed.
    EXPECT_EQ(fake_->calls, (std::vector<std::u16string>{u"BeginList",
                                                         u"AppendCategory(A: link \"/openC:\\a1.exe/par\", link "
                                                         u"\"/openC:\\a2.exe/par-x\")",
                                                         GetParam().tasksCall, u"AppendKnownCategory(1)",
                                                         u"AppendKnownCategory(2)", u"CommitList"}));
    EXPECT_TRUE(DialogTexts(watcher).empty());

    // The next commit starts afresh.
    fake_->removed = nullptr;
    EXPECT_TRUE(jumpList.Commit());
    EXPECT_FALSE(jumpList.CategoriesRefused());
    EXPECT_TRUE(jumpList.RemovedArguments().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryRefusalTest,
    ::testing::Values(RefusalCase{"TasksOfTheTaskListForm", true,
                                  u"AddUserTasks(link \"/openC:\\a1.exe/par\", link /b1, link /normal)"},
                      RefusalCase{"WithoutThemTheTasksAsTheyAre", false, u"AddUserTasks(link /t1, link /t2)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JumpListCommitTest, AKnownCategoryRefusedByPrivacyIsLeftOutOtherwiseTheCommitIsAsBefore) {
    DialogWatcher watcher;
    fake_->FailAt(u"AppendKnownCategory", 1, E_ACCESSDENIED);
    TvzJumpLists jumpList = Component();
    jumpList.Tasks().AddShellLink(u"t1", u"/t1", u"", 0);
    EXPECT_TRUE(jumpList.Commit());
    EXPECT_FALSE(jumpList.CategoriesRefused());
    EXPECT_EQ(fake_->calls, (std::vector<std::u16string>{u"BeginList", u"AddUserTasks(link /t1)",
                                                         u"AppendKnownCategory(1)", u"AppendKnownCategory(2)",
                                                         u"CommitList"}));
    EXPECT_TRUE(DialogTexts(watcher).empty());
}

TEST_F(JumpListCommitTest, ShellItemsThatCannotBeMadeAreLeftOut) {
    const std::u16string exe = ExecutablePath();
    TvzJumpLists jumpList = Component();
    jumpList.SetDisplayKnowCategories({});
    TvzLinkCategoryItem& g = jumpList.Categories().Add();
    g.Title = u"G";
    g.Items.Add().ShellItem.Filename = u"C:\\no such folder\\no such file.txt";
    g.Items.Add().ShellItem.Filename = exe;
    g.Items.AddShellLink(u"l", u"/l", u"", 0);
    // Tasks whose only item cannot be made: no AddUserTasks at all.
    jumpList.Tasks().Add().ShellItem.Filename = u"C:\\no such folder\\other.txt";

    EXPECT_TRUE(jumpList.Commit());
    EXPECT_EQ(fake_->calls, (std::vector<std::u16string>{u"BeginList", u"AppendCategory(G: item " + exe + u", link /l)",
                                                         u"CommitList"}));
}

// What a link tells when read back. Wine's shell-link property store keeps no
// values (GetValue answers E_NOTIMPL): the title then reads as that answer,
// and the recording link of shell_link_test.cpp shows how it was written.
struct ReadBack {
    std::u16string path;
    std::u16string arguments;
    std::u16string iconFile;
    int iconIndex;
    std::u16string title;
    bool operator==(const ReadBack&) const = default;
};
void PrintTo(const ReadBack& r, std::ostream* os) {
    *os << ToUtf8(r.path) << " | " << ToUtf8(r.arguments) << " | " << ToUtf8(r.iconFile) << "," << r.iconIndex
        << " | " << ToUtf8(r.title);
}

constexpr char16_t kTitleNotKept[] = u"(GetValue: E_NOTIMPL)";

// The title as ReadLink reads it on this system.
std::u16string ReadableTitle(const std::u16string& title) {
    const ComPtr<IShellLinkW> probe = CreateShellLink(TvzShellLink{u"probe", u"", u"", 0});
    const ComPtr<IPropertyStore> store = probe.Query<IPropertyStore>();
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT result = store ? store->GetValue(kPkeyTitle, &value) : E_NOINTERFACE;
    ::PropVariantClear(&value);
    return result == E_NOTIMPL ? kTitleNotKept : title;
}

ReadBack ReadLink(IObjectArray& array, UINT index) {
    ComPtr<IShellLinkW> link;
    EXPECT_EQ(array.GetAt(index, IID_IShellLinkW, link.ReceiveVoid()), S_OK);
    if (!link) return {};
    ReadBack r{};
    wchar_t text[2048] = {};
    link->GetPath(text, 2048, nullptr, 0);
    r.path = FromWide(text);
    text[0] = 0;
    link->GetArguments(text, 2048);
    r.arguments = FromWide(text);
    text[0] = 0;
    link->GetIconLocation(text, 2048, &r.iconIndex);
    r.iconFile = FromWide(text);
    const ComPtr<IPropertyStore> properties = link.Query<IPropertyStore>();
    EXPECT_TRUE(properties);
    if (properties) {
        PROPVARIANT value;
        ::PropVariantInit(&value);
        const HRESULT result = properties->GetValue(kPkeyTitle, &value);
        if (result == E_NOTIMPL) {
            r.title = kTitleNotKept;
        } else {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(value.vt, VT_LPWSTR);
            if (value.vt == VT_LPWSTR) r.title = FromWide(value.pwszVal);
        }
        ::PropVariantClear(&value);
    }
    return r;
}

TEST_F(JumpListCommitTest, EachLinkStartsThisExecutableWithItsArgumentsIconAndTitle) {
    const std::u16string exe = ExecutablePath();
    TvzJumpLists jumpList = Component();
    TvzLinkCategoryItem& g = jumpList.Categories().Add();
    g.Title = u"G";
    g.Items.AddShellLink(u"Editor \u4e2d", u"\"/openC:\\ed.exe/par-f 'x'\"", u"C:\\Apps\\icons\\ABCDEFGH.ico", 0);
    g.Items.AddShellLink(u"Own icon", u"/own", u"", 7);  // the index is not used without a file
    jumpList.Tasks().AddShellLink(u"Tarnlink Configuration", u"/normal", exe, 0);

    ASSERT_TRUE(jumpList.Commit());
    ASSERT_EQ(fake_->arrays.size(), 2u);
    UINT count = 0;
    ASSERT_EQ(fake_->arrays[0]->GetCount(&count), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(ReadLink(*fake_->arrays[0], 0),
              (ReadBack{exe, u"\"/openC:\\ed.exe/par-f 'x'\"", u"C:\\Apps\\icons\\ABCDEFGH.ico", 0,
                        ReadableTitle(u"Editor \u4e2d")}));
    EXPECT_EQ(ReadLink(*fake_->arrays[0], 1), (ReadBack{exe, u"/own", exe, 0, ReadableTitle(u"Own icon")}));
    EXPECT_EQ(ReadLink(*fake_->arrays[1], 0), (ReadBack{exe, u"/normal", exe, 0, ReadableTitle(u"Tarnlink Configuration")}));
}

// Counts its references, to see the array hold and release its elements.
class CountedObject final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        *object = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 1;  // the test's own, on the stack
};

TEST_F(JumpListCommitTest, ObjectArrayCountsGetAtAndReferences) {
    CountedObject counted;
    ComPtr<IShellLinkW> link = CreateShellLink(TvzShellLink{u"t", u"/x", u"", 0});
    ASSERT_TRUE(link);
    ComPtr<IObjectArray> array =
        TObjectArray::FromElements({ComPtr<IUnknown>::Share(&counted), link.Query<IUnknown>()});
    EXPECT_EQ(counted.references, 2u);

    UINT count = 0;
    EXPECT_EQ(array->GetCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(array->GetCount(nullptr), E_UNEXPECTED);

    // Out of range: E_UNEXPECTED, and the out value cleared.
    for (const UINT index : {2u, 3u, 0xFFFFFFFFu}) {
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(array->GetAt(index, IID_IUnknown, &out), E_UNEXPECTED);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(array->GetAt(0, IID_IUnknown, nullptr), E_UNEXPECTED);

    // The requested interface is asked of the element.
    ComPtr<IPropertyStore> store;
    EXPECT_EQ(array->GetAt(1, IID_IPropertyStore, store.ReceiveVoid()), S_OK);
    EXPECT_EQ(store.Query<IUnknown>().Get(), link.Query<IUnknown>().Get());
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(array->GetAt(1, IID_IShellItem, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ComPtr<IUnknown> first;
    EXPECT_EQ(array->GetAt(0, IID_IUnknown, first.ReceiveVoid()), S_OK);
    EXPECT_EQ(first.Get(), &counted);
    EXPECT_EQ(counted.references, 3u);
    first.Reset();

    // The array answers IObjectArray and IUnknown only.
    ComPtr<IShellLinkW> notALink;
    EXPECT_EQ(array->QueryInterface(IID_IShellLinkW, notALink.ReceiveVoid()), E_NOINTERFACE);
    ComPtr<IObjectArray> again = array;
    array.Reset();
    EXPECT_EQ(counted.references, 2u);  // still held by the array
    again.Reset();
    EXPECT_EQ(counted.references, 1u);  // the last release freed the array and its elements
}

TEST_F(JumpListCommitTest, TheRealDestinationListUnderWineFailsBeginListAndTheBuildIsAborted) {
    DialogWatcher watcher;
    TvzJumpLists real;
    ASSERT_TRUE(real.Available());
    EXPECT_EQ(real.DisplayKnowCategories(), (TJumpListKnowCategories{jlkcFrequent, jlkcRecent}));
    // Record the calls on their way to the real list.
    fake_->inner = ComPtr<ICustomDestinationList>::Share(real.DestinationList());
    TvzJumpLists jumpList = Component();
    Fill(jumpList);

    EXPECT_FALSE(jumpList.Commit());

    EXPECT_EQ(fake_->calls, (std::vector<std::u16string>{u"BeginList", u"AbortList"}));
    ASSERT_TRUE(watcher.WaitForCount(1, 5s));
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].text, kPrefix + SystemOrHex(E_NOTIMPL));

    // The real component alone shows the same.
    EXPECT_FALSE(real.Commit());
    ASSERT_TRUE(watcher.WaitForCount(2, 5s));
    EXPECT_EQ(watcher.Seen()[1].text, kPrefix + SystemOrHex(E_NOTIMPL));
}

TEST_F(JumpListCommitTest, APlannedTreeCommitsItsGroupsWithLinksAndTheConfigurationCategoryLast) {
    Tree tree;
    Node* g1 = tree.AddChild(nullptr);
    g1->Data().Name = u"G1";
    tree.AddChild(g1)->Data() = TTreeData{u"E1", u"C:\\e1.exe", u"\"x\"", 0, 0};
    Node* start = tree.AddChild(g1);
    start->Data() = TTreeData{u"S", u"C:\\s.exe", u"", 0, 0};
    start->SetCheckState(TCheckState::csCheckedNormal);
    tree.AddChild(nullptr)->Data().Name = u"G2";
    Node* g3 = tree.AddChild(nullptr);
    g3->Data().Name = u"G3";
    tree.AddChild(g3)->Data() = TTreeData{u"E3", u"C:\\e3.exe", u"", 0, 5};

    JumpListBuildPlan plan = PlanJumpList(tree, {false, u"C:\\T\\", u"C:\\T\\tarnlink.exe", {u"ICONNAME"}});
    TvzJumpLists jumpList = Component();
    jumpList.AdoptLinks(std::move(plan.description));
    EXPECT_EQ(jumpList.DisplayKnowCategories(), (TJumpListKnowCategories{jlkcFrequent, jlkcRecent}));

    EXPECT_TRUE(jumpList.Commit());
    EXPECT_EQ(fake_->calls, (std::vector<std::u16string>{
                                u"BeginList", u"AppendCategory(G1: link \"/openC:\\e1.exe/par'x'\")",
                                u"AppendCategory(G3: link \"/openC:\\e3.exe/par\")",
                                u"AppendCategory(Tarnlink: link /normal)", u"AppendKnownCategory(1)",
                                u"AppendKnownCategory(2)", u"CommitList"}));
    ASSERT_EQ(fake_->arrays.size(), 3u);
    const std::u16string exe = ExecutablePath();
    EXPECT_EQ(ReadLink(*fake_->arrays[0], 0), (ReadBack{exe, u"\"/openC:\\e1.exe/par'x'\"", u"C:\\T\\icons\\ICONNAME.ico", 0,
                                                        ReadableTitle(u"E1")}));
    // An image index without an icon name: the executable's own icon.
    EXPECT_EQ(ReadLink(*fake_->arrays[1], 0), (ReadBack{exe, u"\"/openC:\\e3.exe/par\"", exe, 0, ReadableTitle(u"E3")}));
    EXPECT_EQ(ReadLink(*fake_->arrays[2], 0),
              (ReadBack{exe, u"/normal", u"C:\\T\\tarnlink.exe", 0, ReadableTitle(u"Configuration")}));
}

TEST(JumpListCreateTest, WithoutComTheConstructorRaisesEOleSysErrorWithTheClassId) {
    std::u16string className;
    std::u16string message;
    std::int32_t code = 0;
    // A fresh thread has not joined any apartment.
    std::thread([&] {
        try {
            TvzJumpLists jumpList;
        } catch (const EOleSysError& error) {
            className = error.ClassName();
            message = error.Message();
            code = error.ErrorCode();
        }
    }).join();
    EXPECT_EQ(className, u"EOleSysError");
    EXPECT_EQ(code, CO_E_NOTINITIALIZED);
    EXPECT_EQ(message, SystemOrHex(CO_E_NOTINITIALIZED) + u", ClassID: {77F10CF0-3DB5-4966-B520-B7C54FD35ED6}");
}

}  // namespace
}  // namespace tarnlink::win32
