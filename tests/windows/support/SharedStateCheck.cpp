// Linked into each Windows test binary: a test that leaves the shared state
// (see SharedState.h) changed fails, naming what it left, and the state is put
// back so the next test starts from the same place.
#include <gtest/gtest.h>

#include "support/SharedState.h"

namespace tarnlink::testing {
namespace {

class SharedStateCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = ReadSharedState(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const SharedState after = ReadSharedState();
        if (after == before_) return;
        ADD_FAILURE() << "the test left shared state changed:\n" << SharedStateDifferences(before_, after);
        RestoreSharedState(before_);
    }

    SharedState before_;
};

// Appended last, so its end comes before the printers report the test.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateCheck);
    return true;
}();

}  // namespace
}  // namespace tarnlink::testing
