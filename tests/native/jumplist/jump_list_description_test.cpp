#include "core/jumplist/JumpListDescription.h"

#include <gtest/gtest.h>

namespace tarnlink {
namespace {

TEST(JumpListDescriptionTest, ANewLinkObjectIsAnEmptyShellItem) {
    TvzLinkObjectList list;
    const TvzLinkObjectItem& item = list.Add();
    EXPECT_EQ(item.ObjectType, TvzLinkObjectType::lotShellItem);
    EXPECT_EQ(item.Tag, 0);
    EXPECT_EQ(item.ShellItem.Filename, u"");
    EXPECT_EQ(item.ShellLink, TvzShellLink{});
    EXPECT_EQ(list.Count(), 1u);
}

TEST(JumpListDescriptionTest, AddShellLinkSetsTheFourFieldsAndKeepsTheRest) {
    TvzLinkObjectList list;
    list.Add().ShellItem.Filename = u"C:\\first.txt";
    const TvzLinkObjectItem& item = list.AddShellLink(u"Name", u"/args", u"C:\\i.ico", 3);
    EXPECT_EQ(item.ObjectType, TvzLinkObjectType::lotShellLink);
    EXPECT_EQ(item.ShellLink, (TvzShellLink{u"Name", u"/args", u"C:\\i.ico", 3}));
    EXPECT_EQ(item.Tag, 0);
    EXPECT_EQ(item.ShellItem.Filename, u"");
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(&list[1], &item);
    EXPECT_EQ(list[0].ShellItem.Filename, u"C:\\first.txt");
}

TEST(JumpListDescriptionTest, ItemsKeepTheirAddressWhenMoreAreAdded) {
    TvzLinkCategoryList categories;
    TvzLinkCategoryItem& first = categories.Add();
    for (int i = 0; i < 100; ++i) categories.Add();
    first.Items.AddShellLink(u"a", u"b", u"", 0);
    EXPECT_EQ(categories[0].Items.Count(), 1u);
}

TEST(JumpListDescriptionTest, CategoryAssignmentCopiesTitleAndTagButNotLinks) {
    TvzLinkCategoryItem source;
    source.Title = u"Source";
    source.Tag = 7;
    source.Items.AddShellLink(u"s", u"/s", u"", 0);
    TvzLinkCategoryItem target;
    target.Items.AddShellLink(u"t1", u"/t1", u"", 0);
    target.Items.AddShellLink(u"t2", u"/t2", u"", 0);

    target.Assign(source);

    EXPECT_EQ(target.Title, u"Source");
    EXPECT_EQ(target.Tag, 7);
    ASSERT_EQ(target.Items.Count(), 2u);
    EXPECT_EQ(target.Items[0].ShellLink.DisplayName, u"t1");
    EXPECT_EQ(target.Items[1].ShellLink.DisplayName, u"t2");
    EXPECT_EQ(source.Items.Count(), 1u);
}

TEST(JumpListDescriptionTest, CategoryListAssignmentGivesTitlesAndTagsWithoutLinks) {
    TvzLinkCategoryList source;
    TvzLinkCategoryItem& a = source.Add();
    a.Title = u"A";
    a.Tag = 1;
    a.Items.AddShellLink(u"x", u"/x", u"", 0);
    source.Add().Title = u"B";
    TvzLinkCategoryList target;
    target.Add().Title = u"old";

    target.Assign(source);

    ASSERT_EQ(target.Count(), 2u);
    EXPECT_EQ(target[0].Title, u"A");
    EXPECT_EQ(target[0].Tag, 1);
    EXPECT_EQ(target[0].Items.Count(), 0u);
    EXPECT_EQ(target[1].Title, u"B");
}

TEST(JumpListDescriptionTest, LinkListAssignmentCopiesEveryFieldIntoNewItems) {
    TvzLinkObjectList source;
    TvzLinkObjectItem& link = source.AddShellLink(u"L", u"/l", u"C:\\l.ico", 2);
    link.Tag = 9;
    TvzLinkObjectItem& item = source.Add();
    item.ShellItem.Filename = u"C:\\doc.txt";
    TvzLinkObjectList target;
    target.Add();
    target.Add();
    target.Add();

    target.Assign(source);

    ASSERT_EQ(target.Count(), 2u);
    EXPECT_EQ(target[0], link);
    EXPECT_EQ(target[1], item);
    EXPECT_NE(&target[0], &link);
    target[0].ShellLink.Arguments = u"changed";
    EXPECT_EQ(link.ShellLink.Arguments, u"/l");
}

TEST(JumpListDescriptionTest, CategoryItemsSetterCopiesTheGivenList) {
    TvzLinkObjectList links;
    links.AddShellLink(u"n", u"/n", u"", 0);
    TvzLinkCategoryItem category;
    category.Items.Add();
    category.SetItems(links);
    ASSERT_EQ(category.Items.Count(), 1u);
    EXPECT_EQ(category.Items[0], links[0]);
}

TEST(JumpListDescriptionTest, KnownCategoriesAreOneByteBitZeroFrequentBitOneRecent) {
    using enum TJumpListKnowCategory;
    EXPECT_EQ(TJumpListKnowCategories{}.Byte(), 0);
    EXPECT_EQ((TJumpListKnowCategories{jlkcFrequent}).Byte(), 1);
    EXPECT_EQ((TJumpListKnowCategories{jlkcRecent}).Byte(), 2);
    EXPECT_EQ((TJumpListKnowCategories{jlkcFrequent, jlkcRecent}).Byte(), 3);
    TJumpListKnowCategories set = TJumpListKnowCategories::FromByte(3);
    set.Exclude(jlkcFrequent);
    EXPECT_FALSE(set.Contains(jlkcFrequent));
    EXPECT_TRUE(set.Contains(jlkcRecent));
    EXPECT_TRUE(JumpListDescription{}.DisplayKnowCategories.Empty());
}

}  // namespace
}  // namespace tarnlink
