// The storage folder's lock and the open window's record, in-process: what
// a later start hands over, what the window refuses, and the answers a start
// gets from a window that hangs, a lock that is held, and a holder that died.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cwctype>
#include <thread>

#include "../../native/tree/TreeText.h"
#include "../mainform/FormFixture.h"
#include "app/OneWindow.h"
#include "core/entries/TreeHelpers.h"
#include "core/instance/FolderKey.h"
#include "win32/FolderIdentity.h"
#include "win32/Handles.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::FormFixture;
using testing::PumpUntil;
using Paths = std::vector<std::u16string>;

LRESULT SendCopyData(HWND window, ULONG_PTR kind, std::vector<std::uint8_t> bytes) {
    COPYDATASTRUCT data{kind, static_cast<DWORD>(bytes.size()), bytes.data()};
    return ::SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

class OneWindowTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        ASSERT_EQ(lock.TakeOrHandOver(HandOver{}), FolderAccess::Taken);
        form.AcceptHandOvers(lock.Secret());
        lock.PublishWindow(form.Handle());
    }
    // A later start of the same folder, on a thread of its own as in its own
    // process (the lock is the window thread's).
    FolderAccess StartLater(HandOver request) {
        std::atomic<bool> done{false};
        FolderAccess access{};
        std::thread start([&] {
            FolderLock later(folder.Path());
            access = later.TakeOrHandOver(std::move(request), 2s, 2s);
            done = true;
        });
        PumpUntil([&] { return done.load(); });
        start.join();
        return access;
    }
    FolderLock lock{folder.Path()};
};

TEST_F(OneWindowTest, PathsHandedOverBecomeEntriesOfTheSelectedGroupAndTheLastIsSelected) {
    Press(idAddGroup);  // "Group 2"
    tree().SetSelected(*tree().GetFirst(), true);
    const Paths paths{folder.Path() + u"one.txt", folder.Path() + u"two.txt"};
    EXPECT_EQ(StartLater(HandOver{HandOverRequest::Add, 0, paths}), FolderAccess::HandedOver);
    PumpUntil([&] { return CountNodesAtLevel(tree(), 1) == 2; });
    EXPECT_EQ(testing::Render(tree()), "Group 1[one,two*] Group 2[]");
    EXPECT_EQ(Entry(0, 0)->Data().Path, paths[0]);
    EXPECT_EQ(Entry(0, 1)->Data().Path, paths[1]);
    // Entries like any other: the close question covers them.
    EXPECT_TRUE(form.PendingHandOvers().empty());
}

TEST_F(OneWindowTest, MoreThanOneMessageOfPathsArriveWhole) {
    Paths paths;
    for (int i = 0; i < 300; ++i) paths.push_back(folder.Path() + u"f" + ToDecimal(i) + u".txt");
    testing::DialogWatcher watcher;
    EXPECT_EQ(StartLater(HandOver{HandOverRequest::Add, 0, paths}), FolderAccess::HandedOver);
    PumpUntil([&] { return CountNodesAtLevel(tree(), 1) == 60 && form.PendingHandOvers().empty(); });
    PumpUntil([] { return false; }, 500ms);  // a little longer: nothing more comes
    // The limit refuses the 61st, once, and the rest of the flood with it.
    EXPECT_EQ(CountNodesAtLevel(tree(), 1), 60);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].text, u"The Jumplist can only contain 60 entries");
    EXPECT_EQ(Entry(0, 59)->Data().Path, paths[59]);
}

TEST_F(OneWindowTest, ASecondConfigurationStartBringsTheWindowBack) {
    form.Show();
    ::ShowWindow(form.Handle(), SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(form.Handle()));
    EXPECT_EQ(StartLater(HandOver{HandOverRequest::Show, 0, {}}), FolderAccess::HandedOver);
    EXPECT_FALSE(::IsIconic(form.Handle()));
    EXPECT_TRUE(::IsWindowVisible(form.Handle()));
}

TEST_F(OneWindowTest, OnlyWellFormedRequestsWithTheSecretAreTaken) {
    const Paths paths{u"C:\\x.txt"};
    struct Case {
        const char* name;
        ULONG_PTR kind;
        std::vector<std::uint8_t> bytes;
    };
    auto wrongSecret = EncodeHandOver(HandOver{HandOverRequest::Add, lock.Secret() + 1, paths});
    auto good = EncodeHandOver(HandOver{HandOverRequest::Add, lock.Secret(), paths});
    auto truncated = good;
    truncated.pop_back();
    const Case refused[] = {
        {"another secret", kHandOverMagic, wrongSecret},
        {"another kind of data", kHandOverMagic + 1, good},
        {"truncated", kHandOverMagic, truncated},
        {"nothing", kHandOverMagic, {}},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(SendCopyData(form.Handle(), c.kind, c.bytes), FALSE) << c.name;
        EXPECT_TRUE(form.PendingHandOvers().empty()) << c.name;
    }
    PumpUntil([] { return false; }, 500ms);
    EXPECT_EQ(CountNodesAtLevel(tree(), 1), 0);
    EXPECT_EQ(SendCopyData(form.Handle(), kHandOverMagic, good), TRUE);
    PumpUntil([&] { return CountNodesAtLevel(tree(), 1) == 1; });
    EXPECT_EQ(Entry(0, 0)->Data().Path, u"C:\\x.txt");
}

TEST_F(OneWindowTest, PathsThatArriveDuringAMessageBoxWaitUntilItEnds) {
    // The 60-entry message is up while the paths arrive.
    for (int i = 0; i < 60; ++i) {
        AddDataNode(tree(), tree().GetFirst(), TTreeData{u"e", u"C:\\e.exe", {}, 0, 0});
    }
    std::atomic<int> entriesWhileShown{-1};
    std::atomic<bool> sent{false};
    testing::DialogWatcher watcher;
    watcher.RespondWith([&](HWND dialog, const testing::SeenDialog&) {
        if (sent.exchange(true)) {
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
        const Paths paths{u"C:\\late.txt"};
        SendCopyData(form.Handle(), kHandOverMagic, EncodeHandOver(HandOver{HandOverRequest::Add, lock.Secret(), paths}));
        std::this_thread::sleep_for(300ms);  // time for the window thread to add it, were it not held back
        entriesWhileShown = static_cast<int>(form.PendingHandOvers().size());
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    files.push_back(u"C:\\sixty-first.exe");
    Press(idaddEntry);  // refused, with the message
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(entriesWhileShown.load(), 1) << "the path was not held back while the message was shown";
    // Then added once the command is over: refused too, at the limit, with a second message.
    PumpUntil([&] { return form.PendingHandOvers().empty() && watcher.Seen().size() == 2; });
    EXPECT_TRUE(form.PendingHandOvers().empty());
    EXPECT_EQ(watcher.Seen().size(), 2u);
}

// Another holder of the folder's lock, on a thread of its own.
class OtherHolder {
public:
    enum class Then {
        Hang,               // publishes a window and pumps nothing
        HoldWithoutWindow,  // a writer at work
        Die,                // ends without releasing the lock
    };
    OtherHolder(const std::u16string& folder, Then then) {
        thread_ = std::thread([this, folder, then] {
            if (then == Then::Die) {
                // The system marks a mutex abandoned when its owner thread ends.
                const HANDLE mutex = ::CreateMutexW(nullptr, FALSE,
                                                    win32::Wide(FolderLockName(win32::FolderKeyOf(folder))));
                ::WaitForSingleObject(mutex, INFINITE);
                ::CloseHandle(mutex);
                ready_ = true;
                return;
            }
            FolderLock lock(folder);
            lock.TakeOrHandOver(HandOver{});
            const win32::WindowHandle window(
                ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
            if (then == Then::Hang) lock.PublishWindow(window.Get());
            ready_ = true;
            while (!stop_) std::this_thread::sleep_for(10ms);
        });
        while (!ready_) std::this_thread::sleep_for(5ms);
    }
    ~OtherHolder() {
        stop_ = true;
        thread_.join();
    }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

private:
    std::atomic<bool> ready_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(FolderLockTest, AnswersForAHungWindowABusyWriterAndADeadHolder) {
    testing::ScratchFolder folder;
    const HandOver add{HandOverRequest::Add, 0, {u"C:\\x.txt"}};
    {
        const OtherHolder hung(folder.Path(), OtherHolder::Then::Hang);
        FolderLock later(folder.Path());
        EXPECT_EQ(later.TakeOrHandOver(add, 5s, 300ms), FolderAccess::NotResponding);
    }
    {
        const OtherHolder writer(folder.Path(), OtherHolder::Then::HoldWithoutWindow);
        FolderLock later(folder.Path());
        EXPECT_EQ(later.TakeOrHandOver(add, 300ms, 300ms), FolderAccess::Busy);
    }
    {
        const OtherHolder dead(folder.Path(), OtherHolder::Then::Die);
        FolderLock later(folder.Path());
        EXPECT_EQ(later.TakeOrHandOver(add, 300ms, 300ms), FolderAccess::Taken);
    }
}

TEST(FolderLockTest, ADifferentFolderHasALockOfItsOwn) {
    testing::ScratchFolder one;
    testing::ScratchFolder two;
    const OtherHolder writer(one.Path(), OtherHolder::Then::HoldWithoutWindow);
    FolderLock other(two.Path());
    EXPECT_EQ(other.TakeOrHandOver(HandOver{}, 300ms, 300ms), FolderAccess::Taken);
}

TEST(FolderIdentityTest, EverySpellingOfAFolderGivesItsKey) {
    testing::ScratchFolder scratch;
    const std::u16string folder = scratch.Path() + u"Tarn Link \u00c4";
    ASSERT_TRUE(::CreateDirectoryW(win32::Wide(folder), nullptr));
    const std::u16string key = win32::FolderKeyOf(folder + u"\\");
    EXPECT_EQ(key.substr(key.size() - 12), u"\\TARN LINK \u00c4");
    std::u16string lower = folder;
    for (char16_t& c : lower) c = c == u'\u00c4' ? u'\u00e4' : static_cast<char16_t>(std::towlower(c));
    for (const std::u16string& spelling :
         {folder, lower + u"\\", folder + u"\\.\\", folder + u"\\sub\\..\\", u"\\\\?\\" + folder}) {
        EXPECT_EQ(win32::FolderKeyOf(spelling), key) << ToUtf8(spelling);
    }
    // Not made yet (the local folder before its first use): through its parent.
    EXPECT_EQ(win32::FolderKeyOf(folder + u"\\New\\"), key + u"\\NEW");
    EXPECT_NE(win32::FolderKeyOf(scratch.Path()), key);
}

}  // namespace
}  // namespace tarnlink
