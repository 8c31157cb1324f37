#pragma once
// TvzJumpLists: the jump-list component. It holds a description (categories,
// tasks, known categories) and commits it through the shell's custom
// destination list.
#include <string>
#include <vector>

#include "core/errors/Errors.h"
#include "core/jumplist/JumpListDescription.h"
#include "win32/ComPtr.h"
#include "jumplist/vzCustomDestinationList.h"

namespace tarnlink::win32 {

class TvzJumpLists {
public:
    // On Windows 7 or later: shows the frequent and recent categories and
    // creates the shell's destination list (CoCreateInstance with class context
    // 5, asking for IUnknown, then ICustomDestinationList). Raises EOleSysError
    // "<system text>, ClassID: {77F10CF0-...}" when the object cannot be made,
    // EIntfCastError when it lacks the interface. Earlier systems: no list.
    TvzJumpLists();
    // Uses `destinationList` instead of creating one (tests pass a fake). With a
    // list the known categories are both shown; with none, Available() is false.
    explicit TvzJumpLists(ComPtr<ICustomDestinationList> destinationList);
    TvzJumpLists(const TvzJumpLists&) = delete;
    TvzJumpLists& operator=(const TvzJumpLists&) = delete;
    ~TvzJumpLists() = default;

    bool Available() const { return static_cast<bool>(destinationList_); }
    ICustomDestinationList* DestinationList() const { return destinationList_.Get(); }

    JumpListDescription& Description() { return description_; }
    const JumpListDescription& Description() const { return description_; }
    TvzLinkCategoryList& Categories() { return description_.Categories; }
    TvzLinkObjectList& Tasks() { return description_.Tasks; }
    TJumpListKnowCategories DisplayKnowCategories() const { return description_.DisplayKnowCategories; }
    void SetDisplayKnowCategories(TJumpListKnowCategories value) { description_.DisplayKnowCategories = value; }

    // Takes over the categories and tasks of a built description; the known
    // categories stay as this component has them.
    void AdoptLinks(JumpListDescription&& built);

    const std::u16string& AppID() const { return appId_; }
    // Stores the identifier, then passes it to the destination list's SetAppID;
    // a failing result raises EOleException (the text is stored already).
    // Without a destination list the text is only stored.
    void SetAppID(std::u16string appId);

    // Replaces the application's jump list by the description: BeginList,
    // AppendCategory for each category with links, AddUserTasks when there are
    // tasks (links whose arguments equal those of a link the user removed, and
    // objects that could not be made, are left out; a category or task list
    // left with nothing is skipped), AppendKnownCategory frequent then recent, CommitList. True when all
    // of it succeeded. False at once without a destination list. On a failure
    // the list build is aborted (AbortList), then the message
    // "<class name> error raised, with message : <text>" is shown, and the
    // answer is false. Errors that are no tarnlink::Error pass through (after
    // the abort).
    // A privacy setting makes AppendCategory answer E_ACCESSDENIED: then no
    // further category is appended, TasksIfCategoriesRefused (when it holds
    // links) is added instead of Tasks, and the commit goes on
    // (CategoriesRefused() tells). A known category answering E_ACCESSDENIED
    // is left out the same way.
    bool Commit();

    // What the last commit learnt from the shell: the arguments of the links
    // the user removed from the jump list (reported by BeginList), and whether
    // the custom categories were refused.
    const std::vector<std::u16string>& RemovedArguments() const { return removedArguments_; }
    bool CategoriesRefused() const { return categoriesRefused_; }

private:
    void CommitSteps();

    JumpListDescription description_;
    ComPtr<ICustomDestinationList> destinationList_;
    std::u16string appId_;
    std::vector<std::u16string> removedArguments_;
    bool categoriesRefused_ = false;
};

// The message text of a failed COM call: the error description the failing
// object left for the thread, else the system's text for the code, else
// "OLE error " and the code as eight hexadecimal digits.
std::u16string OleErrorMessage(HRESULT result);
// Raises EOleException with that text when `result` is negative.
void OleCheck(HRESULT result);

// The text Commit shows for an error.
std::u16string CommitFailureText(const Error& error);

}  // namespace tarnlink::win32
