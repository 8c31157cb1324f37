#include "core/instance/FolderKey.h"

#include <gtest/gtest.h>

#include "core/text/Text.h"

namespace tarnlink {
namespace {

struct SameFolderCase {
    const char16_t* a;
    const char16_t* b;
};
void PrintTo(const SameFolderCase& c, std::ostream* os) { *os << ToUtf8(c.a) << " ~ " << ToUtf8(c.b); }

class SameFolderTest : public testing::TestWithParam<SameFolderCase> {};

TEST_P(SameFolderTest, GivesOneKeyAndOneSetOfNames) {
    const std::u16string a = FolderKey(GetParam().a);
    const std::u16string b = FolderKey(GetParam().b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(FolderLockName(a), FolderLockName(b));
    EXPECT_EQ(WindowRecordName(a), WindowRecordName(b));
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, SameFolderTest,
    testing::Values(SameFolderCase{u"C:\\Tools\\Tarnlink\\", u"c:\\tools\\TARNLINK"},
                    SameFolderCase{u"C:\\Tools\\Tarnlink", u"C:\\Tools\\Tarnlink\\\\"},
                    SameFolderCase{u"\\\\?\\C:\\Tools\\Tarnlink", u"C:\\Tools\\Tarnlink\\"},
                    SameFolderCase{u"\\\\?\\UNC\\server\\share\\Tarnlink", u"\\\\SERVER\\share\\tarnlink\\"},
                    SameFolderCase{u"C:/Tools/Tarnlink/", u"C:\\Tools\\Tarnlink"},
                    // The local folder of read-only copies, however its known folder is spelt.
                    SameFolderCase{u"C:\\Users\\Ann\\AppData\\Local\\Tarnlink\\",
                                   u"\\\\?\\c:\\users\\ann\\appdata\\local\\tarnlink"}));

TEST(FolderKeyTest, KeyIsThePlainUpperCasePathWithoutTrailingSeparator) {
    EXPECT_EQ(FolderKey(u"\\\\?\\c:\\Tools\\Tarnlink\\"), u"C:\\TOOLS\\TARNLINK");
    EXPECT_EQ(FolderKey(u"\\\\?\\UNC\\srv\\s\\"), u"\\\\SRV\\S");
    // Letters beyond ASCII are the system's to upper-case; they pass unchanged.
    EXPECT_EQ(FolderKey(u"C:\\\u00e4\u00df\\"), u"C:\\\u00e4\u00df");
}

TEST(FolderKeyTest, DifferentFoldersGetDifferentNames) {
    const std::u16string one = FolderKey(u"C:\\Tools\\Tarnlink\\");
    for (const char16_t* other : {u"C:\\Tools\\Tarnlink2\\", u"D:\\Tools\\Tarnlink\\", u"C:\\Tools\\",
                                  u"C:\\Users\\Ann\\AppData\\Local\\Tarnlink\\"}) {
        EXPECT_NE(FolderLockName(one), FolderLockName(FolderKey(other))) << ToUtf8(other);
    }
    EXPECT_NE(FolderLockName(one), WindowRecordName(one));
}

TEST(FolderKeyTest, NamesAreLocalToTheSessionAndCarryTheHash) {
    // FNV-1a 64 of the bytes 'A' 0: the offset basis, xor 0x41, times the prime,
    // then times the prime again for the zero byte.
    std::uint64_t expected = (14695981039346656037ull ^ 0x41) * 1099511628211ull;
    expected *= 1099511628211ull;
    EXPECT_EQ(FolderKeyHash(u"A"), expected);
    EXPECT_EQ(FolderKeyHash(u""), 14695981039346656037ull);
    EXPECT_EQ(FolderLockName(u""), u"Local\\Tarnlink-CBF29CE484222325");
    EXPECT_EQ(WindowRecordName(u""), u"Local\\Tarnlink-CBF29CE484222325-window");
}

}  // namespace
}  // namespace tarnlink
