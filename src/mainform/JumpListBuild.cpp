// The update button: everything the jump list serves, brought up to date in
// one go, and what the shell's answers to the commit mean for the stored files
// and the user's list.
#include <windows.h>

#include "core/defaultstart/DefaultStartRecord.h"
#include "core/iconstore/IconCleanup.h"
#include "core/jumplist/CommitOutcome.h"
#include "core/jumplist/JumpListPlan.h"
#include "core/settings/TrackDocs.h"
#include "mainform/MainForm.h"
#include "support/DbugIntf.h"
#include "win32/Files.h"
#include "win32/Registry.h"

namespace tarnlink {

namespace {
constexpr char16_t kCommitFailedMessage[] =
    u"Couldnt create the Jumplist.\rThis issue should be fixed by now.\n\rPlease post details about your system in my blog";
}

void TForm1::JumplistErzeugenClick() {
    // An error ends the build at its step (shown by RunCommand); what earlier
    // steps wrote stays written.
    RunCommand([this] {
        {
            win32::Registry currentUser(HKEY_CURRENT_USER);
            EnsureRecentItemsTracked(currentUser, *this);
        }
        const TIconDateiNamen iconNames = SaveIconStore();
        SaveEntryListFile();
        auto jumpList = makeJumpList_();
        const bool taskList = ::SendMessageW(Control(idCreateTaskList), BM_GETCHECK, 0, 0) == BST_CHECKED;
        JumpListBuildPlan plan =
            PlanJumpList(entries_.VST, JumpListBuildInput{taskList, folder_, win32::ExecutablePath(), iconNames});
        for (const std::u16string& line : plan.debugLines) WriteDebugLine(line);
        jumpList->AdoptLinks(std::move(plan.description));

        const std::u16string recordName(kDefaultStartFileName);
        const std::u16string recordPath = folder_ + recordName;
        win32::DeleteFiles(folder_, recordName);
        if (plan.defaultStart) {
            win32::WriteWholeFile(recordPath,
                                  EncodeDefaultStartRecord(plan.defaultStart->path, plan.defaultStart->escapedParams));
        } else if (win32::FileExists(recordPath)) {
            // Left in place, the record would keep launching an entry the user unticked.
            throw EWriteError(u"Cannot delete file \"" + recordPath + u"\". " +
                              win32::SystemErrorMessage(::GetLastError()));
        }
        lastBuild_ = std::move(jumpList);
        const bool committed = lastBuild_->Commit();
        DeleteStaleIconFiles(committed);
        if (!committed) {
            ShowMessage(kCommitFailedMessage);
            return;
        }
        // Known only now: BeginList reports the links the user removed. The
        // shell forgets them at CommitList, so their entries go at once, or
        // the next build would bring them back. Before any message box, while
        // the planned nodes are surely the tree's.
        RemoveEntries(EntriesOfRemovedLinks(plan.entryLinks, lastBuild_->RemovedArguments()));
        // The list the shell shows now names no copy the tree does not; after
        // a failed commit the one still shown may, so they all stay.
        DeleteUnusedShortcutCopies();
        if (lastBuild_->CategoriesRefused()) ShowMessage(kCategoriesRefusedMessage);
    });
}

void TForm1::DeleteStaleIconFiles(bool committed) {
    if (!savedIconIndexes_) return;
    const std::u16string icons = folder_ + std::u16string(kIconFolderName);
    // Never through a link to another place (the save refuses one too).
    if (!win32::IsReparsePoint(icons)) {
        // Every name, not a "*.ico" mask, which also matches 8.3 short names;
        // only files of Tarnlink's own form are answered, each deleted by its
        // exact name.
        const auto existing = win32::FileNamesIn(icons + u"\\", u"*");
        for (const std::u16string& fileName :
             IconFilesToDelete(existing, savedIconIndexes_->current, savedIconIndexes_->previous, committed)) {
            win32::DeleteFileForced(icons + u"\\" + fileName);
        }
    }
    savedIconIndexes_.reset();
}

void TForm1::RemoveEntries(const std::vector<Node*>& entries) {
    if (entries.empty()) return;
    std::vector<std::u16string> names;
    for (const Node* entry : entries) names.push_back(entry->Data().Name);
    {
        // From the back: a node is never deleted after its parent. Their
        // pictures stay in the image list, as every picture does.
        UpdateBatch batch(entries_.VST);
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) entries_.VST.DeleteNode(*entry);
    }
    SaveEntryListFile();
    ShowMessage(RemovedEntriesMessage(names));
}

}  // namespace tarnlink
