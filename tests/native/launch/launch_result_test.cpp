#include "core/launch/LaunchResult.h"

#include <gtest/gtest.h>

namespace tarnlink {
namespace {

struct ResultCase {
    bool succeeded;
    std::intptr_t instApp;
    std::uint32_t lastError;
    std::optional<std::int32_t> code;
};

TEST(LaunchFailureCode, ReadsTheOldStyleCodeFromHInstAppAndElseFromTheThreadsError) {
    const ResultCase cases[] = {
        // Success whatever hInstApp holds: it is only filled in on failure.
        {true, 0, 0, std::nullopt},
        {true, 42, 0, std::nullopt},
        // The SE_ERR_ code as ShellExecute answered it.
        {false, 2, 2, 2},
        {false, 31, 1155, 31},
        {false, 0, 8, 0},
        {false, 26, 32, 26},
        // No code there (the structure's value left as it was): the thread's error.
        {false, 33, 3, 3},
        {false, -1, 1155, 31},
        {false, 0x10000, 32, 26},
        {false, 0x10000, 1157, 32},
        {false, 0x10000, 1223, 1223},  // ERROR_CANCELLED: no older code, shown by number
    };
    for (const ResultCase& c : cases) {
        EXPECT_EQ(LaunchFailureCode(c.succeeded, c.instApp, c.lastError), c.code)
            << c.succeeded << " " << c.instApp << " " << c.lastError;
    }
}

}  // namespace
}  // namespace tarnlink
