#include "core/iconstore/IconCleanup.h"

#include <gtest/gtest.h>

#include "core/iconstore/IconStore.h"

namespace tarnlink {
namespace {

using Names = std::vector<std::u16string>;

TEST(IconFilesToDelete, AfterACommitAllButTheNewIndexsFilesGoAfterAFailureTheLastTwoSetsStay) {
    const Names previous = {u"11111111", u"22222222"};
    const Names current = {u"33333333", u"44444444"};
    const auto previousIndex = EncodeIconIndex(previous);
    const auto newIndex = EncodeIconIndex(current);
    // Files of both sets, of an older build, a stray one, names in other case.
    const Names existing = {u"11111111.ico", u"22222222.ICO", u"33333333.ico", u"44444444.Ico",
                            u"55555555.ico", u"stray.ico"};

    EXPECT_EQ(IconFilesToDelete(existing, newIndex, previousIndex, true),
              (Names{u"11111111.ico", u"22222222.ICO", u"55555555.ico", u"stray.ico"}));
    EXPECT_EQ(IconFilesToDelete(existing, newIndex, previousIndex, false), (Names{u"55555555.ico", u"stray.ico"}));
    // No previous index (the first build): a failure keeps the new set alone.
    EXPECT_EQ(IconFilesToDelete(existing, newIndex, {}, false),
              (Names{u"11111111.ico", u"22222222.ICO", u"55555555.ico", u"stray.ico"}));
    EXPECT_EQ(IconFilesToDelete({}, newIndex, previousIndex, true), Names{});
}

TEST(IconFilesToDelete, AnIndexWithoutRecordsKeepsNothing) {
    const Names existing = {u"11111111.ico"};
    EXPECT_EQ(IconFilesToDelete(existing, EncodeIconIndex(Names{}), {}, true), existing);
    // A damaged previous index protects nothing beyond what it names.
    const std::vector<std::uint8_t> damaged = {5, 0, 0, 0, '1', 0};
    EXPECT_EQ(IconFilesToDelete(existing, EncodeIconIndex(Names{}), damaged, false), existing);
}

}  // namespace
}  // namespace tarnlink
