#include "core/iconstore/IconStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/iconstore/IconFile.h"
#include "core/iconstore/Random.h"
#include "core/text/Text.h"

namespace tarnlink {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes NameBytes(std::u16string_view name) {
    Bytes out;
    for (char16_t c : name) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Hands out the given names in turn.
std::function<std::u16string()> Scripted(std::vector<std::u16string> names) {
    auto next = std::make_shared<std::size_t>(0);
    return [names = std::move(names), next] { return names.at((*next)++); };
}

TEST(ProgramRandom, StepsTheSeedAndScalesIntoTheRange) {
    LinearCongruentialRandom random(0x12345678);
    const std::uint32_t seeds[] = {0xCB5B9059, 0x79FFB5BE, 0xD9A484B7, 0xF25CF394, 0xE60911E5};
    const std::uint32_t values[] = {79, 47, 85, 94, 89};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(random.Below(100), values[i]) << i;
        EXPECT_EQ(random.Seed(), seeds[i]) << i;
    }
    EXPECT_EQ(random.Below(0), 0u);

    LinearCongruentialRandom fromZero(0);
    EXPECT_EQ(RandomName(8, kIconNameAlphabet, fromZero), u"11d45a63");
    LinearCongruentialRandom again(0x12345678);
    EXPECT_EQ(DrawIconName(again), u"c8dfee0c");
    EXPECT_EQ(DrawIconName(again), u"6db207f3");
}

TEST(IconIndex, EncodesCountAndNames) {
    EXPECT_EQ(EncodeIconIndex({}), (Bytes{0, 0, 0, 0}));
    const std::vector<std::u16string> names = {u"0123abcd", u"ffffffff", u"12345678"};
    const Bytes bytes = EncodeIconIndex(names);
    ASSERT_EQ(bytes.size(), 52u);
    EXPECT_EQ(bytes, Cat({Bytes{3, 0, 0, 0}, NameBytes(u"0123abcd"), NameBytes(u"ffffffff"), NameBytes(u"12345678")}));
}

TEST(IconIndex, DecodesOnlyRecordsPresentAndOnlyValidNames) {
    using Records = std::vector<std::optional<std::u16string>>;
    const Bytes a = NameBytes(u"aaaaaaaa");
    const Bytes b = NameBytes(u"bbbbbbbb");
    struct Case {
        const char* what;
        Bytes bytes;
        Records records;
    } cases[] = {
        {"empty file", {}, {}},
        {"zero", {0, 0, 0, 0}, {}},
        {"two records", Cat({Bytes{2, 0, 0, 0}, a, b}), {u"aaaaaaaa", u"bbbbbbbb"}},
        {"stale tail behind the last record", Cat({Bytes{1, 0, 0, 0}, a, b}), {u"aaaaaaaa"}},
        {"count beyond the records", Cat({Bytes{0xFF, 0xFF, 0xFF, 0x7F}, a, b, Bytes{'c', 0, 'c'}}),
         {u"aaaaaaaa", u"bbbbbbbb"}},
        {"negative count", Cat({Bytes{0xFF, 0xFF, 0xFF, 0xFF}, a}), {}},
        {"names not of the alphabet",
         Cat({Bytes{4, 0, 0, 0}, NameBytes(u"ABCDEF12"), NameBytes(u"..\\..\\xy"), NameBytes(std::u16string(8, u'\0')),
              a}),
         {std::nullopt, std::nullopt, std::nullopt, u"aaaaaaaa"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeIconIndex(c.bytes), c.records) << c.what;
}

TEST(IconStoreSave, NoEntryPicturesGiveAFourByteIndexAndTwoEmptyNames) {
    const auto plan = PlanIconStoreSave({}, {}, Scripted({}));
    EXPECT_TRUE(plan.writes.empty());
    EXPECT_EQ(plan.indexFile, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(plan.names, (TIconDateiNamen{u"", u""}));
}

TEST(IconStoreSave, WritesEachPictureUnderAFreshNameThenTheIndex) {
    const std::vector<PictureSet> pictures = {PictureSet(AlphaBitmap(16, 16, 0xFF112233)),
                                              PictureSet(AlphaBitmap(16, 16, 0xFF445566)),
                                              PictureSet::FromIcon(AlphaBitmap(32, 32, 0x80402010))};
    const Bytes oldIndex = Cat({Bytes{2, 0, 0, 0}, NameBytes(u"0000000a"), NameBytes(u"0000000b")});
    // The old index's names and a name drawn twice are drawn again.
    const auto plan = PlanIconStoreSave(pictures, oldIndex,
                                        Scripted({u"0000000a", u"c0ffee00", u"0000000b", u"c0ffee00", u"12345678",
                                                  u"abcdef01"}));
    EXPECT_EQ(plan.names, (TIconDateiNamen{u"", u"c0ffee00", u"12345678", u"abcdef01", u""}));
    ASSERT_EQ(plan.writes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plan.writes[i].fileName, plan.names[i + 1] + u".ico");
        EXPECT_EQ(plan.writes[i].bytes, EncodeIcon(pictures[i]));
    }
    EXPECT_EQ(plan.indexFile, EncodeIconIndex(std::vector<std::u16string>{u"c0ffee00", u"12345678", u"abcdef01"}));
}

TEST(IconStoreLoad, OnePicturePerRecordWithNoneForTheFallback) {
    const PictureSet red = PictureSet::FromIcon(AlphaBitmap(32, 32, 0xFFFF0000));
    std::map<std::u16string, Bytes> files = {{u"aaaaaaaa.ico", EncodeIcon(red)}, {u"cccccccc.ico", Bytes{1, 2, 3}}};
    std::vector<std::string> asked;
    const IconFileReader read = [&](std::u16string_view name) -> std::optional<Bytes> {
        asked.push_back(ToUtf8(name));
        auto found = files.find(std::u16string(name));
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
    const Bytes index = Cat({Bytes{4, 0, 0, 0}, NameBytes(u"aaaaaaaa"), NameBytes(u"bbbbbbbb"),
                             NameBytes(u"..\\..\\a\\"), NameBytes(u"cccccccc")});
    const auto pictures = LoadIconPictures(index, read);
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures[0], red);
    EXPECT_EQ(pictures[1], std::nullopt);  // missing file
    EXPECT_EQ(pictures[2], std::nullopt);  // never used as a path
    EXPECT_EQ(pictures[3], std::nullopt);  // not an icon
    EXPECT_EQ(asked, (std::vector<std::string>{"aaaaaaaa.ico", "bbbbbbbb.ico", "cccccccc.ico"}));
}

}  // namespace
}  // namespace tarnlink
