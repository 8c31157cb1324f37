// Replacing a file someone else holds open, and left-over temporary files.
#include "win32/Files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <thread>

#include "../mainform/FormFixture.h"
#include "core/errors/Errors.h"
#include "core/text/Text.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

struct ReplaceTest : ::testing::Test {
    testing::ScratchFolder folder;
    std::u16string target = folder.Path() + u"settings.dat";

    // Opens the target as a virus scanner would: reading, without sharing delete.
    FileHandle Hold() {
        return FileHandle(::CreateFileW(Wide(target), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
};

TEST_F(ReplaceTest, AFileHeldOpenForAMomentIsReplacedOnceItIsClosed) {
    WriteWholeFile(target, Bytes{1, 2, 3});
    std::promise<void> opened;
    std::thread holder([&] {
        FileHandle held = Hold();
        ASSERT_TRUE(held);
        // Without waiting, the replace is refused: the case the retry is for.
        const std::u16string other = folder.Path() + u"other.tmp";
        WriteWholeFile(other, Bytes{9});
        EXPECT_FALSE(::MoveFileExW(Wide(other), Wide(target), MOVEFILE_REPLACE_EXISTING));
        opened.set_value();
        std::this_thread::sleep_for(200ms);
    });
    opened.get_future().wait();
    WriteWholeFile(target, Bytes{4, 5});
    holder.join();
    EXPECT_EQ(TryReadWholeFile(target), (Bytes{4, 5}));
    EXPECT_FALSE(FileExists(target + u".tmp"));
}

TEST_F(ReplaceTest, AFileHeldLongerIsReportedAndKeptAsItWas) {
    WriteWholeFile(target, Bytes{1, 2, 3});
    const FileHandle held = Hold();
    ASSERT_TRUE(held);
    try {
        WriteWholeFile(target, Bytes{4, 5});
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        // Windows answers either, depending on who holds the file and how.
        const std::u16string prefix = u"Cannot create file \"" + target + u"\". ";
        EXPECT_TRUE(error.Message() == prefix + SystemErrorMessage(ERROR_SHARING_VIOLATION) ||
                    error.Message() == prefix + SystemErrorMessage(ERROR_ACCESS_DENIED))
            << ToUtf8(error.Message());
    }
    EXPECT_EQ(TryReadWholeFile(target), (Bytes{1, 2, 3}));
    EXPECT_FALSE(FileExists(target + u".tmp"));
}

TEST_F(ReplaceTest, ALeftOverTemporaryFileThatIsHiddenAndReadOnlyIsClearedFirst) {
    WriteWholeFile(target + u".tmp", Bytes{7});
    ASSERT_TRUE(::SetFileAttributesW(Wide(target + u".tmp"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    WriteWholeFile(target, Bytes{4, 5});
    EXPECT_EQ(TryReadWholeFile(target), (Bytes{4, 5}));
    EXPECT_FALSE(FileExists(target + u".tmp"));
}

}  // namespace
}  // namespace tarnlink::win32
