// Dropped shortcuts that stay shortcuts: their copies in the storage folder's
// "shortcuts", made at the drop and deleted once no entry names them.
#include "core/entries/ShortcutCopies.h"
#include "core/iconstore/Random.h"
#include "mainform/MainForm.h"
#include "mainform/Storage.h"
#include "win32/Files.h"

namespace tarnlink {

std::u16string TForm1::KeepShortcut(const std::u16string& shortcut) {
    // Never through a link to another place: the clean-up deletes there.
    const std::u16string folder = UsableShortcutsFolder(folder_);
    win32::EnsureFolder(folder);
    // A byte copy: it keeps all the shortcut holds, also what a re-save
    // through a system's shell link would drop. Drawn again while the name is
    // taken.
    for (int attempt = 0;; ++attempt) {
        const std::u16string copy = folder + DrawShortcutCopyName(ProgramRandom());
        if (win32::CopyToNewFile(shortcut, copy)) return copy;
        if (attempt == 100) {
            throw EFCreateError(u"Cannot copy file \"" + shortcut + u"\" to \"" + folder +
                                u"\": every name drawn is taken.");
        }
    }
}

void TForm1::FollowMovedShortcutCopies() {
    const std::u16string here = folder_ + std::u16string(kShortcutFolderName) + u"\\";
    const auto exists = [](const std::u16string& path) { return win32::FileExists(path); };
    for (Node* node = entries_.VST.GetFirst(); node != nullptr; node = entries_.VST.GetNext(node)) {
        if (auto moved = MovedShortcutCopy(node->Data().Path, here, exists)) node->Data().Path = std::move(*moved);
    }
}

void TForm1::DeleteUnusedShortcutCopies() {
    if (startupLoadFailed_) return;
    const std::u16string shortcuts = folder_ + std::u16string(kShortcutFolderName);
    // Never through a link to another place.
    if (!win32::FolderExists(shortcuts) || win32::IsReparsePoint(shortcuts)) return;
    std::vector<std::u16string> paths;
    for (const Node* node = entries_.VST.GetFirst(); node != nullptr; node = entries_.VST.GetNext(node)) {
        paths.push_back(node->Data().Path);
    }
    // Every name, not a "*.lnk" mask, which also matches 8.3 short names; each
    // copy is deleted by its exact name.
    for (const std::u16string& fileName : ShortcutCopiesToDelete(win32::FileNamesIn(shortcuts + u"\\", u"*"), paths)) {
        win32::DeleteFileForced(shortcuts + u"\\" + fileName);
    }
}

}  // namespace tarnlink
