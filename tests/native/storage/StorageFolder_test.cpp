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

// The record the window keeps: a bare start follows what it last published.
TEST(FindDefaultStartRecord, TheRecordOfTheFolderTheWindowUses) {
    const std::u16string exeRecord = std::u16string(kExe) + u"defaultstart.dat";
    const std::u16string localRecord = std::u16string(kLocal) + u"defaultstart.dat";
    struct Case {
        const char* name;
        bool writable;
        bool localKnown;
        std::set<std::u16string> files;
        std::optional<std::u16string> found;
    };
    const Case cases[] = {
        // A writable installation keeps its files beside the executable.
        {"writable, both records", true, true, {exeRecord, localRecord, kLocalList}, exeRecord},
        {"writable, only a local record", true, true, {localRecord, kLocalList}, std::nullopt},
        // Read-only: the local folder once the window has used it, its lack of a
        // record included (the user unticked the default there).
        {"read-only, local list and record", false, true, {exeRecord, localRecord, kLocalList}, localRecord},
        {"read-only, local list without record", false, true, {exeRecord, kLocalList}, std::nullopt},
        // Before the window's first use: the prepared record beside the executable.
        {"read-only, no local list", false, true, {exeRecord, localRecord}, exeRecord},
        {"read-only, nothing local", false, true, {exeRecord}, exeRecord},
        {"read-only, no local folder known", false, false, {exeRecord, localRecord, kLocalList}, exeRecord},
        {"read-only, no record anywhere", false, true, {kLocalList}, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeQueries queries;
        queries.writable = c.writable;
        if (!c.localKnown) queries.localAppData.reset();
        queries.files = c.files;
        EXPECT_EQ(FindDefaultStartRecord(kExe, queries), c.found) << c.name;
    }
}

TEST(FindDefaultStartRecord, AWritableFolderAsksNothingOfTheLocalFolder) {
    FakeQueries queries;
    queries.files = {kLocalList};
    EXPECT_EQ(FindDefaultStartRecord(kExe, queries), std::nullopt);
    EXPECT_EQ(queries.asked, (std::vector<std::string>{"write " + ToUtf8(std::u16string(kExe)),
                                                       "exists " + ToUtf8(std::u16string(kExe)) + "defaultstart.dat"}));
}

}  // namespace
}  // namespace tarnlink
