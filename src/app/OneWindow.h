#pragma once
// One configuration window per storage folder. Every Tarnlink process that
// reads or writes a folder's files first takes the folder's lock; the window
// holds it for its whole life and keeps a record of itself beside it, through
// which a later start hands its work to that window instead of opening another.
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/instance/HandOver.h"
#include "win32/NamedObjects.h"

namespace tarnlink {

inline constexpr char16_t kWindowNotRespondingAddMessage[] =
    u"Tarnlink's configuration window does not respond, so nothing was added.";
inline constexpr char16_t kWindowBusyAddMessage[] = u"Tarnlink's configuration window is busy, so nothing was added.";
inline constexpr char16_t kWindowNotRespondingMessage[] = u"Tarnlink's configuration window does not respond.";
inline constexpr char16_t kWindowBusyMessage[] = u"Tarnlink's configuration window is busy.";

// How long a start waits for the folder's lock, and for the open window to
// take what it hands over.
inline constexpr std::chrono::milliseconds kLockPatience{20000};
inline constexpr std::chrono::milliseconds kHandOverPatience{5000};

enum class FolderAccess {
    Taken,          // this process holds the lock: no window is open for the folder
    HandedOver,     // the open window took the request
    NotResponding,  // a window is open but did not answer in time
    Busy,           // another process held the lock for longer than the patience
};

class FolderLock {
public:
    // `folder`: the storage folder in use, with its trailing backslash.
    explicit FolderLock(const std::u16string& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Until the lock is taken or the folder's open window has taken `request`
    // (its secret is filled in here).
    FolderAccess TakeOrHandOver(HandOver request, std::chrono::milliseconds lockPatience = kLockPatience,
                                std::chrono::milliseconds handOverPatience = kHandOverPatience);
    // The window, once started up, makes itself known; its record lasts until
    // WithdrawWindow or the object's end, and vanishes with the process.
    void PublishWindow(HWND window);
    void WithdrawWindow() { record_.reset(); }
    // What senders must show to be heard (drawn once per process).
    std::uint64_t Secret() const { return secret_; }

private:
    std::u16string key_;
    win32::NamedMutex mutex_;
    std::u16string recordName_;
    std::uint64_t secret_;
    std::unique_ptr<win32::SharedBlock> record_;
};

}  // namespace tarnlink
