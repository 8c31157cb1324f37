#include "app/Tarnlink.h"

#include <windows.h>

#include <optional>

#include "app/Launching.h"
#include "core/defaultstart/DefaultStartRecord.h"
#include "core/launch/CommandLine.h"
#include "core/storage/StorageFolder.h"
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

// Configuration mode, and add mode when `addPath` is given.
int RunWindowMode(const std::optional<std::u16string>& addPath) {
    // OLE rather than plain COM: the window is a drag-and-drop target.
    const win32::ComApartment apartment(win32::ComApartment::Kind::Ole);
    win32::SetApplicationTitle(u"Tarnlink");
    win32::SystemStorageQueries queries;
    bool storageReady = true;
    const std::u16string folder = PrepareStorageFolder(win32::ExecutableFolder(), queries, [&](const Error& error) {
        storageReady = false;
        win32::ShowError(error);
    });
    TForm1 form(StandardDialogs(), folder);
    try {
        form.Create();
    } catch (const Error& error) {
        win32::ShowError(error);
    }
    if (addPath) {
        // What could not be read is not replaced: nothing is added or written.
        if (!storageReady || form.StartupLoadFailed()) return 1;
        // The window is never shown and no message loop runs.
        try {
            form.AddAfterDragStart(*addPath);
        } catch (const Error& error) {
            win32::ShowError(error);
        }
        return 0;
    }
    form.Show();
    return form.RunMessageLoop();
}

}  // namespace

int RunTarnlink(std::u16string_view commandLine) {
    const std::u16string argument = FirstArgument(commandLine);
    switch (ChooseMode(argument)) {
        case StartMode::Open:
            RunOpenMode(argument);
            return 0;
        case StartMode::DefaultStart:
            if (RunDefaultStartMode()) return 0;
            return RunWindowMode(std::nullopt);
        case StartMode::Configuration:
            return RunWindowMode(std::nullopt);
        case StartMode::Add:
            return RunWindowMode(argument);
    }
    return 0;
}

}  // namespace tarnlink
