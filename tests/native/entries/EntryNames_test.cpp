#include "core/entries/EntryNames.h"

#include <gtest/gtest.h>

#include "entries/Fakes.h"

namespace tarnlink {
namespace {

struct NameCase {
    const char16_t* path;
    const char16_t* name;
};

TEST(EntryNames, AChosenFileIsNamedUpToTheLastDotOfItsFileName) {
    const NameCase cases[] = {
        {u"C:\\Tools\\setup.x86.exe", u"setup.x86"}, {u"C:\\Docs\\readme", u""},
        {u"C:\\v1.2\\readme", u""},                  {u"D:archive.tar.gz", u"archive.tar"},
        {u"C:\\Tools\\.profile", u""},               {u"notes.txt", u"notes"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(FileEntryName(c.path), c.name) << ToUtf8(c.path);
}

TEST(EntryNames, AChosenFolderIsNamedAfterItsLastBackslashUnlessItIsADriveRoot) {
    const NameCase cases[] = {
        {u"C:\\", u"C:\\"},
        {u"D:\\Games\\Tools", u"Tools"},
        {u"\\\\server\\share\\Music", u"Music"},
        {u"D:\\Games\\", u""},
        {u"Tools", u"Tools"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(FolderEntryName(c.path), c.name) << ToUtf8(c.path);
}

TEST(EntryNames, ADroppedFolderKeepsAllAfterTheFirstBackslashAndAnythingElseIsAFile) {
    const testing::FakeFolders folders({u"E:\\", u"D:\\Music", u"C:\\Users\\me\\Docs", u"Folder", u"C:\\Data.d"});
    const NameCase cases[] = {
        {u"E:\\", u"E:\\"},
        {u"D:\\Music", u"Music"},
        {u"C:\\Users\\me\\Docs", u"Users\\me\\Docs"},
        {u"Folder", u"Folder"},
        {u"C:\\Data.d", u"Data.d"},
        {u"C:\\Users\\me\\README", u""},
        {u"C:\\Users\\me\\archive.tar.gz", u"archive.tar"},
        {u"C:\\Missing\\Folder", u""},  // not there: named like a file
        {u"F:\\", u""},
    };
    for (const NameCase& c : cases) EXPECT_EQ(DroppedPathEntryName(c.path, folders), c.name) << ToUtf8(c.path);
}

}  // namespace
}  // namespace tarnlink
