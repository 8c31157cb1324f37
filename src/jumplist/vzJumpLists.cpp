#include "jumplist/vzJumpLists.h"

#include <oleauto.h>
#include <versionhelpers.h>

#include <cstdio>

#include "core/errors/Errors.h"
#include "jumplist/vzObjectArray.h"
#include "win32/Application.h"
#include "win32/Files.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {

std::u16string HexCode(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(result));
    return std::u16string(text, text + 8);
}

std::u16string SystemOrGenericText(HRESULT result) {
    std::u16string text = SystemErrorMessage(static_cast<unsigned long>(result));
    if (text.empty()) text = u"OLE error " + HexCode(result);
    return text;
}

std::u16string GuidText(REFGUID guid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return FromWide(text);
}

ComPtr<ICustomDestinationList> CreateDestinationList() {
    ComPtr<IUnknown> object;
    const HRESULT result = ::CoCreateInstance(kClsidDestinationList, nullptr, kDestinationListClassContext,
                                              IID_IUnknown, object.ReceiveVoid());
    if (FAILED(result)) {
        throw EOleSysError(SystemOrGenericText(result) + u", ClassID: " + GuidText(kClsidDestinationList), result);
    }
    ComPtr<ICustomDestinationList> list = object.Query<ICustomDestinationList>();
    if (!list) throw EIntfCastError(u"Interface not supported");
    return list;
}

// Closes a list build that was begun but not committed, whatever ends the commit.
class ListBuildGuard {
public:
    explicit ListBuildGuard(ICustomDestinationList& list) : list_(list) {}
    ~ListBuildGuard() { Abort(); }
    ListBuildGuard(const ListBuildGuard&) = delete;
    ListBuildGuard& operator=(const ListBuildGuard&) = delete;

    void Arm() { armed_ = true; }
    void Disarm() { armed_ = false; }
    void Abort() {
        if (armed_) {
            armed_ = false;
            list_.AbortList();  // its own failure changes nothing: the commit failed already
        }
    }

private:
    ICustomDestinationList& list_;
    bool armed_ = false;
};

UINT ElementCount(IObjectArray& array) {
    UINT count = 0;
    array.GetCount(&count);
    return count;
}

}  // namespace

std::u16string OleErrorMessage(HRESULT result) {
    ComPtr<IErrorInfo> info;
    if (::GetErrorInfo(0, info.Receive()) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description) {
            std::u16string text = FromWide(description, ::SysStringLen(description));
            ::SysFreeString(description);
            if (!text.empty()) return text;
        }
    }
    return SystemOrGenericText(result);
}

void OleCheck(HRESULT result) {
    if (FAILED(result)) throw EOleException(OleErrorMessage(result), result);
}

std::u16string CommitFailureText(const Error& error) {
    return error.ClassName() + u" error raised, with message : " + error.Message();
}

TvzJumpLists::TvzJumpLists() {
    if (::IsWindows7OrGreater()) {
        description_.DisplayKnowCategories = {TJumpListKnowCategory::jlkcFrequent, TJumpListKnowCategory::jlkcRecent};
        destinationList_ = CreateDestinationList();
    }
}

TvzJumpLists::TvzJumpLists(ComPtr<ICustomDestinationList> destinationList)
    : destinationList_(std::move(destinationList)) {
    if (destinationList_) {
        description_.DisplayKnowCategories = {TJumpListKnowCategory::jlkcFrequent, TJumpListKnowCategory::jlkcRecent};
    }
}

void TvzJumpLists::AdoptLinks(JumpListDescription&& built) {
    description_.Categories = std::move(built.Categories);
    description_.Tasks = std::move(built.Tasks);
    description_.TasksIfCategoriesRefused = std::move(built.TasksIfCategoriesRefused);
}

void TvzJumpLists::SetAppID(std::u16string appId) {
    appId_ = std::move(appId);
    if (destinationList_) OleCheck(destinationList_->SetAppID(Wide(appId_)));
}

bool TvzJumpLists::Commit() {
    if (!destinationList_) return false;
    ListBuildGuard guard(*destinationList_);
    try {
        // Armed before BeginList: a failed BeginList leaves nothing open, and
        // AbortList then only answers that there is no list build.
        guard.Arm();
        CommitSteps();
        guard.Disarm();
        return true;
    } catch (const Error& error) {
        // No list build may stay open behind the message box.
        guard.Abort();
        ShowMessage(CommitFailureText(error));
        return false;
    }
}

void TvzJumpLists::CommitSteps() {
    ICustomDestinationList& list = *destinationList_;
    removedArguments_.clear();
    categoriesRefused_ = false;
    UINT minSlots = 0;
    ComPtr<IObjectArray> removed;
    OleCheck(list.BeginList(&minSlots, IID_IObjectArray, removed.ReceiveVoid()));
    removedArguments_ = RemovedLinkArguments(removed.Get());
    removed.Reset();
    for (std::size_t i = 0; i < description_.Categories.Count(); ++i) {
        const TvzLinkCategoryItem& category = description_.Categories[i];
        if (category.Items.Empty()) continue;
        const ComPtr<IObjectArray> array = TObjectArray::Create(category.Items, removedArguments_);
        // Every link of it was removed by the user or could not be made.
        if (ElementCount(*array) == 0) continue;
        const HRESULT appended = list.AppendCategory(Wide(category.Title), array.Get());
        // A privacy policy or setting forbids custom categories: the
        // documentation asks to go on with the tasks and commit.
        if (appended == E_ACCESSDENIED) {
            categoriesRefused_ = true;
            break;
        }
        OleCheck(appended);
    }
    const TvzLinkObjectList& tasks = categoriesRefused_ && !description_.TasksIfCategoriesRefused.Empty()
                                         ? description_.TasksIfCategoriesRefused
                                         : description_.Tasks;
    if (!tasks.Empty()) {
        const ComPtr<IObjectArray> array = TObjectArray::Create(tasks, removedArguments_);
        if (ElementCount(*array) != 0) OleCheck(list.AddUserTasks(array.Get()));
    }
    // Refused by the same privacy setting, a known category would show nothing.
    const auto appendKnown = [&](KNOWNDESTCATEGORY category) {
        const HRESULT appended = list.AppendKnownCategory(category);
        if (appended != E_ACCESSDENIED) OleCheck(appended);
    };
    if (description_.DisplayKnowCategories.Contains(TJumpListKnowCategory::jlkcFrequent)) appendKnown(KDC_FREQUENT);
    if (description_.DisplayKnowCategories.Contains(TJumpListKnowCategory::jlkcRecent)) appendKnown(KDC_RECENT);
    OleCheck(list.CommitList());
}

}  // namespace tarnlink::win32
