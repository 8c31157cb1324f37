#include "core/iconstore/IconCleanup.h"

#include <gtest/gtest.h>

#include "core/iconstore/IconStore.h"
#include "core/text/Text.h"

namespace tarnlink {
namespace {

using Names = std::vector<std::u16string>;

TEST(IconFilesToDelete, AfterACommitAllButTheNewIndexsFilesGoAfterAFailureTheLastTwoSetsStay) {
    const Names previous = {u"11111111", u"22222222"};
    const Names current = {u"33333333", u"44444444"};
    const auto previousIndex = EncodeIconIndex(previous);
    const auto newIndex = EncodeIconIndex(current);
    // Files of both sets and of an older build.
    const Names existing = {u"11111111.ico", u"22222222.ico", u"33333333.ico", u"44444444.ico", u"55555555.ico"};

    EXPECT_EQ(IconFilesToDelete(existing, newIndex, previousIndex, true),
              (Names{u"11111111.ico", u"22222222.ico", u"55555555.ico"}));
    EXPECT_EQ(IconFilesToDelete(existing, newIndex, previousIndex, false), (Names{u"55555555.ico"}));
    // No previous index (the first build): a failure keeps the new set alone.
    EXPECT_EQ(IconFilesToDelete(existing, newIndex, {}, false),
              (Names{u"11111111.ico", u"22222222.ico", u"55555555.ico"}));
    EXPECT_EQ(IconFilesToDelete({}, newIndex, previousIndex, true), Names{});
}

TEST(IconFilesToDelete, AnIndexWithoutRecordsKeepsNothing) {
    const Names existing = {u"11111111.ico"};
    EXPECT_EQ(IconFilesToDelete(existing, EncodeIconIndex(Names{}), {}, true), existing);
    // A damaged previous index protects nothing beyond what it names.
    const std::vector<std::uint8_t> damaged = {5, 0, 0, 0, '1', 0};
    EXPECT_EQ(IconFilesToDelete(existing, EncodeIconIndex(Names{}), damaged, false), existing);
}

// Only files of Tarnlink's own form go, whatever else lies in the folder: the
// listing also matches "*.ico" on 8.3 short names (NOTES~1.ICO for
// "notes.icox"), and a user's file there is not the build's to delete.
TEST(IconFilesToDelete, OnlyNamesOfTheBuildsOwnFormAreDeleted) {
    struct Case {
        std::u16string name;
        bool own;
    };
    const Case cases[] = {
        {u"0a1b2c3d.ico", true},
        {u"ffffffff.ico", true},
        {u"0a1b2c3d.ICO", false},   // another case: not a name the build writes
        {u"0A1B2C3D.ico", false},
        {u"0a1b2c3d.icon", false},  // its short name ends in .ICO
        {u"0a1b2c3d.icox", false},
        {u"x.icon", false},
        {u"notes.icox", false},
        {u"0a1b2c3.ico", false},    // 7 characters
        {u"0a1b2c3d0.ico", false},  // 9 characters
        {u"0a1b2c3g.ico", false},   // g is not in the alphabet
        {u"0a1b2c3d.ico ", false},
        {u"stray.ico", false},
        {u"0a1b2c3d", false},
        {u".ico", false},
        {u"", false},
        {u"ICONS~1.ICO", false},
    };
    Names existing;
    Names expected;
    for (const Case& c : cases) {
        EXPECT_EQ(IsIconFileName(c.name), c.own) << ToUtf8(c.name);
        existing.push_back(c.name);
        if (c.own) expected.push_back(c.name);
    }
    // Neither index names any of them: exactly the own ones go, in listing order.
    EXPECT_EQ(IconFilesToDelete(existing, EncodeIconIndex(Names{u"11111111"}), {}, true), expected);
}

}  // namespace
}  // namespace tarnlink
