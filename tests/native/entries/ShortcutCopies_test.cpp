#include "core/entries/ShortcutCopies.h"

#include <gtest/gtest.h>

#include <set>

#include "core/text/Text.h"

namespace tarnlink {
namespace {

using Names = std::vector<std::u16string>;

TEST(ShortcutCopyNames, EightCharactersOfTheAlphabetAndLnkExactly) {
    for (const char16_t* name : {u"0a1b2c3d.lnk", u"12345678.lnk", u"ffffffff.lnk"}) {
        EXPECT_TRUE(IsShortcutCopyName(name)) << ToUtf8(name);
    }
    for (const char16_t* name : {u"0A1B2C3D.lnk", u"0a1b2c3d.LNK", u"0a1b2c3.lnk", u"0a1b2c3d0.lnk", u"0a1b2c3g.lnk",
                                 u"0a1b2c3d.lnk.bak", u"0A1B2~1.LNK", u"0a1b2c3d.ico", u"0a1b2c3d", u"Word.lnk", u""}) {
        EXPECT_FALSE(IsShortcutCopyName(name)) << ToUtf8(name);
    }
}

TEST(ShortcutCopyNames, DrawnAfreshInTheirForm) {
    LinearCongruentialRandom random(42);
    const std::u16string first = DrawShortcutCopyName(random);
    const std::u16string second = DrawShortcutCopyName(random);
    EXPECT_TRUE(IsShortcutCopyName(first)) << ToUtf8(first);
    EXPECT_TRUE(IsShortcutCopyName(second)) << ToUtf8(second);
    EXPECT_NE(first, second);
}

TEST(ShortcutCopyPaths, OnlyInTheGivenFolderSpelledAsTheWindowWritesIt) {
    const std::u16string folder = u"C:\\Tarnlink\\shortcuts\\";
    EXPECT_TRUE(IsShortcutCopyPath(folder + u"0a1b2c3d.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(u"D:\\Other\\shortcuts\\0a1b2c3d.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(folder + u"Word.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(folder + u"sub\\0a1b2c3d.lnk", folder));
    EXPECT_FALSE(IsShortcutCopyPath(u"0a1b2c3d.lnk", folder));
}

TEST(ShortcutCopiesToDelete, CopiesNoPathNamesGoAndNothingElse) {
    const Names existing = {u"11111111.lnk", u"22222222.lnk", u"33333333.lnk", u"44444444.lnk",
                            u"notes.lnk",    u"ABCDEF12.lnk", u"55555555.ico", u"66666666.lnk.bak"};
    const Names paths = {
        u"C:\\Tarnlink\\shortcuts\\11111111.lnk",
        // Retyped by the user in another case.
        u"C:\\TARNLINK\\SHORTCUTS\\22222222.LNK",
        u"C:\\Windows\\notepad.exe",
        u"",
        u"D:\\Music",
    };
    EXPECT_EQ(ShortcutCopiesToDelete(existing, paths), (Names{u"33333333.lnk", u"44444444.lnk"}));
    EXPECT_EQ(ShortcutCopiesToDelete(existing, Names{}), (Names{u"11111111.lnk", u"22222222.lnk", u"33333333.lnk",
                                                                u"44444444.lnk"}));
    EXPECT_EQ(ShortcutCopiesToDelete(Names{}, paths), Names{});
}

TEST(MovedShortcutCopy, AGoneCopyNamedInAnotherShortcutsFolderIsTheOneOfThatNameHere) {
    const std::u16string here = u"E:\\Tarnlink\\shortcuts\\";
    const std::set<std::u16string> files = {here + u"0a1b2c3d.lnk", here + u"11111111.lnk", here + u"22222222.lnk",
                                            u"C:\\Old\\shortcuts\\11111111.lnk"};
    const auto exists = [&](const std::u16string& path) { return files.count(path) != 0; };
    const auto moved = [&](const std::u16string& path) { return MovedShortcutCopy(path, here, exists); };
    EXPECT_EQ(moved(u"C:\\Old\\shortcuts\\0a1b2c3d.lnk"), here + u"0a1b2c3d.lnk");
    EXPECT_EQ(moved(u"C:\\Old\\SHORTCUTS\\0a1b2c3d.lnk"), here + u"0a1b2c3d.lnk");
    // Still there: it stays.
    EXPECT_EQ(moved(u"C:\\Old\\shortcuts\\11111111.lnk"), std::nullopt);
    // Not a copy of Tarnlink's, or not in a folder "shortcuts".
    EXPECT_EQ(moved(u"C:\\Old\\shortcuts\\Word.lnk"), std::nullopt);
    EXPECT_EQ(moved(u"C:\\Old\\tools\\22222222.lnk"), std::nullopt);
    EXPECT_EQ(moved(u"C:\\Old\\myshortcuts\\22222222.lnk"), std::nullopt);
    // None of that name here either; or already here.
    EXPECT_EQ(moved(u"C:\\Old\\shortcuts\\33333333.lnk"), std::nullopt);
    EXPECT_EQ(moved(here + u"0a1b2c3d.lnk"), std::nullopt);
    EXPECT_EQ(moved(here + u"33333333.lnk"), std::nullopt);
}

}  // namespace
}  // namespace tarnlink
