#include "app/Tarnlink.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "app/Launching.h"
#include "app/OneWindow.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/launch/CommandLine.h"
#include "core/storage/StorageFolder.h"
#include "core/text/Text.h"
#include "mainform/MainForm.h"
#include "mainform/Storage.h"
#include "support/DbugIntf.h"
#include "win32/Application.h"
#include "win32/ComApartment.h"
#include "win32/Files.h"
#include "win32/StorageQueries.h"

namespace tarnlink {

namespace {

// A jump-list link was picked: "/open<path>/par<params>".
void RunOpenMode(const std::u16string& argument) {
    WriteDebugLine(argument);
    LaunchRequest request = ParseOpenArgument(argument);
    request.folder = ExpandEnvStrings(request.folder);
    WriteDebugLine(u"Name: " + request.fileName);
    WriteDebugLine(u"Path: " + request.folder);
    WriteDebugLine(u"Parameter: " + request.params);
    LaunchTarget(request);
}

// A bare start launches the recorded default-start entry exactly as its jump-list
// link would. Returns false when there is no usable record.
bool RunDefaultStartMode() {
    // Beside the executable, else in the local folder a read-only
    // installation keeps its files in; nothing is created looking.
    win32::SystemStorageQueries queries;
    const std::optional<std::u16string> recordPath = FindDefaultStartRecord(win32::ExecutableFolder(), queries);
    if (!recordPath) return false;
    const auto bytes = win32::TryReadWholeFile(*recordPath);
    if (!bytes) return false;
    const auto record = DecodeDefaultStartRecord(*bytes);
    if (!record) return false;
    LaunchTarget(MakeLaunchRequest(record->path, record->escapedParams));
    return true;
}

// Add mode's paths as full paths: the window that may take them runs in another folder.
std::vector<std::u16string> FullPaths(std::vector<std::u16string> paths) {
    for (std::u16string& path : paths) {
        if (!IsShellName(path)) path = win32::FullPathName(path);
    }
    return paths;
}

// Configuration mode, and add mode when `addPaths` holds any.
int RunWindowMode(const std::vector<std::u16string>& addPaths) {
    const bool adding = !addPaths.empty();
    win32::SystemStorageQueries queries;
    const std::u16string executableFolder = win32::ExecutableFolder();
    const StorageChoice choice = ChooseStorageFolder(executableFolder, queries);
    // Before anything is read: a window open on the same folder takes the
    // request instead, and a process writing the files is waited for.
    FolderLock lock(choice.folder);
    switch (lock.TakeOrHandOver(HandOver{adding ? HandOverRequest::Add : HandOverRequest::Show, 0, addPaths})) {
        case FolderAccess::HandedOver:
            return 0;
        case FolderAccess::NotResponding:
            win32::ShowMessage(adding ? kWindowNotRespondingAddMessage : kWindowNotRespondingMessage);
            return 1;
        case FolderAccess::Busy:
            win32::ShowMessage(adding ? kWindowBusyAddMessage : kWindowBusyMessage);
            return 1;
        case FolderAccess::Taken:
            break;
    }
    // OLE rather than plain COM: the window is a drag-and-drop target.
    const win32::ComApartment apartment(win32::ComApartment::Kind::Ole);
    win32::SetApplicationTitle(u"Tarnlink");
    bool storageReady = true;
    const std::u16string folder = PrepareStorageFolder(choice, executableFolder, [&](const Error& error) {
        storageReady = false;
        win32::ShowError(error);
    });
    TForm1 form(StandardDialogs(), folder);
    try {
        form.Create();
    } catch (const Error& error) {
        win32::ShowError(error);
    }
    if (adding) {
        // What could not be read is not replaced: nothing is added or written.
        if (!storageReady || form.StartupLoadFailed()) return 1;
        // The window is never shown and no message loop runs.
        try {
            form.AddAfterDragStart(addPaths);
        } catch (const Error& error) {
            win32::ShowError(error);
        }
        return 0;
    }
    form.AcceptHandOvers(lock.Secret());
    lock.PublishWindow(form.Handle());
    form.Show();
    const int exitCode = form.RunMessageLoop();
    lock.WithdrawWindow();
    return exitCode;
}

}  // namespace

int RunTarnlink(std::u16string_view commandLine) {
    // Only add mode takes the arguments after the first.
    std::vector<std::u16string> arguments = Arguments(commandLine);
    const std::u16string argument = arguments.empty() ? std::u16string() : arguments.front();
    switch (ChooseMode(argument)) {
        case StartMode::Open:
            RunOpenMode(argument);
            return 0;
        case StartMode::DefaultStart:
            if (RunDefaultStartMode()) return 0;
            return RunWindowMode({});
        case StartMode::Configuration:
            return RunWindowMode({});
        case StartMode::Add:
            return RunWindowMode(FullPaths(std::move(arguments)));
    }
    return 0;
}

}  // namespace tarnlink
