#include "core/storage/StorageFolder.h"

#include <gtest/gtest.h>

#include <set>

#include "core/text/Text.h"

namespace tarnlink {
namespace {

constexpr char16_t kExe[] = u"C:\\Program Files\\Tarnlink\\";
constexpr char16_t kLocalAppData[] = u"C:\\Users\\me\\AppData\\Local";
constexpr char16_t kLocal[] = u"C:\\Users\\me\\AppData\\Local\\Tarnlink\\";

// The system as a table; records what was asked, in order.
struct FakeQueries : IStorageQueries {
    bool writable = true;
    std::optional<std::u16string> localAppData = std::u16string(kLocalAppData);
    std::set<std::u16string> files;
    std::vector<std::string> asked;

    bool CanWriteIn(const std::u16string& folder) override {
        asked.push_back("write " + ToUtf8(folder));
        return writable;
    }
    std::optional<std::u16string> LocalAppData() override {
        asked.push_back("local");
        return localAppData;
    }
    bool FileExists(const std::u16string& path) override {
        asked.push_back("exists " + ToUtf8(path));
        return files.count(path) != 0;
    }
};

const std::u16string kExeList = std::u16string(kExe) + u"settings.dat";
const std::u16string kLocalList = std::u16string(kLocal) + u"settings.dat";

TEST(ChooseStorageFolder, AWritableExecutableFolderIsUsedAndNothingElseAsked) {
    FakeQueries queries;
    queries.files = {kLocalList};
    EXPECT_EQ(ChooseStorageFolder(kExe, queries), (StorageChoice{kExe, false, false}));
    EXPECT_EQ(queries.asked, std::vector<std::string>{"write " + ToUtf8(kExe)});
}

struct ChoiceCase {
    const char* name;
    std::set<std::u16string> files;
    std::optional<std::u16string> localAppData;
    StorageChoice choice;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class UnwritableFolderTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(UnwritableFolderTest, TheLocalFolderIsUsedAndStartsFromACopyOnlyWhenItHasNoListYet) {
    FakeQueries queries;
    queries.writable = false;
    queries.files = GetParam().files;
    queries.localAppData = GetParam().localAppData;
    EXPECT_EQ(ChooseStorageFolder(kExe, queries), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableFolderTest,
    ::testing::Values(
        ChoiceCase{"FirstUseCopiesTheExecutableFoldersList", {kExeList}, kLocalAppData, {kLocal, true, false}},
        ChoiceCase{"ALocalListIsNeverOverwritten", {kExeList, kLocalList}, kLocalAppData, {kLocal, false, false}},
        ChoiceCase{"NothingToCopy", {}, kLocalAppData, {kLocal, false, false}},
        ChoiceCase{"AKnownFolderPathWithItsBackslash", {}, std::u16string(kLocalAppData) + u"\\",
                   {kLocal, false, false}},
        // Nowhere else to go: the executable's folder, where saving reports its error.
        ChoiceCase{"NoLocalFolder", {kExeList}, std::nullopt, {kExe, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilesToCopy, IconFilesFirstThenTheIndexTheRecordAndTheListLast) {
    const std::u16string icons[] = {u"0123abcd.ico", u"ffff0000.ico"};
    EXPECT_EQ(FilesToCopy(icons), (std::vector<std::u16string>{u"icons\\0123abcd.ico", u"icons\\ffff0000.ico",
                                                               u"icons\\IconInfo.dat", u"defaultstart.dat",
                                                               u"settings.dat"}));
    EXPECT_EQ(FilesToCopy({}), (std::vector<std::u16string>{u"icons\\IconInfo.dat", u"defaultstart.dat",
                                                            u"settings.dat"}));
}

TEST(FindDefaultStartRecord, BesideTheExecutableElseInTheLocalFolderWithoutProbingAnything) {
    const std::u16string exeRecord = std::u16string(kExe) + u"defaultstart.dat";
    const std::u16string localRecord = std::u16string(kLocal) + u"defaultstart.dat";
    FakeQueries both;
    both.files = {exeRecord, localRecord};
    EXPECT_EQ(FindDefaultStartRecord(kExe, both), exeRecord);
    EXPECT_EQ(both.asked, std::vector<std::string>{"exists " + ToUtf8(exeRecord)});

    FakeQueries local;
    local.files = {localRecord};
    EXPECT_EQ(FindDefaultStartRecord(kExe, local), localRecord);
    EXPECT_EQ(local.asked, (std::vector<std::string>{"exists " + ToUtf8(exeRecord), "local",
                                                     "exists " + ToUtf8(localRecord)}));

    FakeQueries none;
    EXPECT_EQ(FindDefaultStartRecord(kExe, none), std::nullopt);
    none.localAppData.reset();
    EXPECT_EQ(FindDefaultStartRecord(kExe, none), std::nullopt);
}

}  // namespace
}  // namespace tarnlink
