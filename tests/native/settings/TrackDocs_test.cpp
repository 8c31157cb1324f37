#include "core/settings/TrackDocs.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"
#include "entries/Fakes.h"
#include "settings/FakeRegistry.h"

namespace tarnlink {
namespace {

using testing::FakeMessages;
using testing::FakeRegistry;

const std::u16string kKey(kCurrentUserAdvancedKey);

struct TrackCase {
    const char* what;
    std::optional<FakeRegistry::Value> stored;
    FakeRegistry::Value after;
};
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.what; }

class TrackDocsTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TrackDocsTest, LeavesTrackingSwitchedOn) {
    FakeRegistry registry;
    FakeMessages messages;
    if (GetParam().stored) registry.keys[kKey][u"Start_TrackDocs"] = *GetParam().stored;
    EnsureRecentItemsTracked(registry, messages);
    EXPECT_EQ(registry.keys[kKey][u"Start_TrackDocs"], GetParam().after);
    EXPECT_TRUE(messages.shown.empty());
    // Read and set, nothing more.
    EXPECT_EQ(registry.log.front(), "open " + ToUtf8(kKey) + " (read, write)");
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackDocsTest,
                         ::testing::Values(TrackCase{"zero becomes one", FakeRegistry::Value(0), FakeRegistry::Value(1)},
                                           TrackCase{"five stays", FakeRegistry::Value(5), FakeRegistry::Value(5)},
                                           TrackCase{"missing is created", std::nullopt, FakeRegistry::Value(1)},
                                           TrackCase{"text is replaced", FakeRegistry::Value(std::u16string(u"x")),
                                                     FakeRegistry::Value(1)}));

TEST(TrackDocsTest, AKeyThatCannotBeWrittenShowsThePrivacyMessageOnce) {
    FakeRegistry registry;
    FakeMessages messages;
    registry.refuseAll = true;
    EnsureRecentItemsTracked(registry, messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "Couldnt change privacy settings.\n\r1. Please right-click on the Start-button\n\r2. Click on "
              "Preferences\n\r3. Switch to the 2nd tab (start menu)\n\r4. Check the 2nd option in the data "
              "privacy-box\n\r5. Try again creating a Jumplist");
}

}  // namespace
}  // namespace tarnlink
