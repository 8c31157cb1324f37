#pragma once
// A test whose environment is missing here (no chattr, no visual styles, a
// prefix at another DPI) skips with the reason on a developer's machine. In CI
// (CI=true) the same skip fails the test: there it would test nothing and
// nobody would know.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tarnlink::testing {

inline bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0);
}

}  // namespace tarnlink::testing

// Ends the running test: skipped with `reason`, or failed in CI.
#define TARNLINK_SKIP_OUTSIDE_CI(reason)                                                          \
    if (::tarnlink::testing::RunningInCi())                                                       \
        GTEST_FAIL() << "CI=true: this test must run here, but " << reason;                       \
    else                                                                                          \
        GTEST_SKIP() << reason
