#pragma once
// What the application's taskbar jump list is to hold, as plain data: custom
// categories of links, user tasks, and which of the shell's known categories
// follow them. Committing it through the shell is the Win32 side's job.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tarnlink {

enum class TJumpListKnowCategory : std::uint8_t { jlkcFrequent = 0, jlkcRecent = 1 };

// A set of known categories, stored as one byte: bit 0 frequent, bit 1 recent.
class TJumpListKnowCategories {
public:
    constexpr TJumpListKnowCategories() = default;
    constexpr TJumpListKnowCategories(std::initializer_list<TJumpListKnowCategory> members) {
        for (const TJumpListKnowCategory member : members) Include(member);
    }
    static constexpr TJumpListKnowCategories FromByte(std::uint8_t bits) {
        TJumpListKnowCategories set;
        set.bits_ = static_cast<std::uint8_t>(bits & 3u);
        return set;
    }
    constexpr std::uint8_t Byte() const { return bits_; }
    constexpr bool Contains(TJumpListKnowCategory member) const { return (bits_ & Bit(member)) != 0; }
    constexpr void Include(TJumpListKnowCategory member) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(member)); }
    constexpr void Exclude(TJumpListKnowCategory member) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(member)); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const TJumpListKnowCategories&) const = default;

private:
    static constexpr std::uint8_t Bit(TJumpListKnowCategory member) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(member));
    }
    std::uint8_t bits_ = 0;
};

enum class TvzLinkObjectType : std::uint8_t { lotShellLink = 0, lotShellItem = 1 };

// A link that starts the running executable itself; its target is not a field.
struct TvzShellLink {
    std::u16string DisplayName;   // the title the jump list shows
    std::u16string Arguments;
    std::u16string IconFilename;  // empty: the executable's own first icon
    std::int32_t IconIndex = 0;

    void Assign(const TvzShellLink& source) { *this = source; }
    bool operator==(const TvzShellLink&) const = default;
};

// A path (or other shell parsing name) turned into a shell item on commit.
struct TvzShellItem {
    std::u16string Filename;

    void Assign(const TvzShellItem& source) { *this = source; }
    bool operator==(const TvzShellItem&) const = default;
};

// One element of a category or of the tasks. Both descriptions always exist;
// ObjectType says which one the commit uses.
struct TvzLinkObjectItem {
    std::int32_t Tag = 0;
    TvzLinkObjectType ObjectType = TvzLinkObjectType::lotShellItem;
    TvzShellItem ShellItem;
    TvzShellLink ShellLink;

    void Assign(const TvzLinkObjectItem& source) { *this = source; }
    bool operator==(const TvzLinkObjectItem&) const = default;
};

// An owning, ordered list of link objects. Items keep their address while the
// list lives, so a reference from Add stays valid after later Adds.
class TvzLinkObjectList {
public:
    TvzLinkObjectList() = default;
    TvzLinkObjectList(const TvzLinkObjectList&) = delete;
    TvzLinkObjectList& operator=(const TvzLinkObjectList&) = delete;
    TvzLinkObjectList(TvzLinkObjectList&&) noexcept = default;
    TvzLinkObjectList& operator=(TvzLinkObjectList&&) noexcept = default;

    // A new shell item with an empty file name.
    TvzLinkObjectItem& Add();
    TvzLinkObjectItem& AddShellLink(std::u16string displayName, std::u16string arguments,
                                    std::u16string iconFilename, std::int32_t iconIndex);

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    TvzLinkObjectItem& operator[](std::size_t index) { return *items_.at(index); }
    const TvzLinkObjectItem& operator[](std::size_t index) const { return *items_.at(index); }

    // Clears this list, then appends a copy of each item of `source`.
    void Assign(const TvzLinkObjectList& source);

private:
    std::vector<std::unique_ptr<TvzLinkObjectItem>> items_;
};

class TvzLinkCategoryItem {
public:
    TvzLinkCategoryItem() = default;
    TvzLinkCategoryItem(const TvzLinkCategoryItem&) = delete;
    TvzLinkCategoryItem& operator=(const TvzLinkCategoryItem&) = delete;

    std::u16string Title;  // the heading in the jump list
    std::int32_t Tag = 0;
    TvzLinkObjectList Items;

    // Copies Title and Tag only; the links stay as they are.
    void Assign(const TvzLinkCategoryItem& source) {
        Title = source.Title;
        Tag = source.Tag;
    }
    // Replaces the links by copies of `source`'s.
    void SetItems(const TvzLinkObjectList& source) { Items.Assign(source); }
};

class TvzLinkCategoryList {
public:
    TvzLinkCategoryList() = default;
    TvzLinkCategoryList(const TvzLinkCategoryList&) = delete;
    TvzLinkCategoryList& operator=(const TvzLinkCategoryList&) = delete;
    TvzLinkCategoryList(TvzLinkCategoryList&&) noexcept = default;
    TvzLinkCategoryList& operator=(TvzLinkCategoryList&&) noexcept = default;

    // A new category: empty title, tag 0, no links.
    TvzLinkCategoryItem& Add();

    std::size_t Count() const { return items_.size(); }
    TvzLinkCategoryItem& operator[](std::size_t index) { return *items_.at(index); }
    const TvzLinkCategoryItem& operator[](std::size_t index) const { return *items_.at(index); }

    // Clears this list, then appends a new category assigned from each source
    // category in order: title and tag, no links (the category assignment rule).
    void Assign(const TvzLinkCategoryList& source);

private:
    std::vector<std::unique_ptr<TvzLinkCategoryItem>> items_;
};

// The whole description a jump-list component commits.
struct JumpListDescription {
    // Appended after the categories and tasks. The component sets both on
    // Windows 7 and later; a bare description starts empty.
    TJumpListKnowCategories DisplayKnowCategories;
    TvzLinkCategoryList Categories;
    TvzLinkObjectList Tasks;
    // Committed instead of Tasks when the shell refuses custom categories (a
    // privacy setting): the links as the task list would hold them. Empty: the
    // tasks stay as they are.
    TvzLinkObjectList TasksIfCategoriesRefused;
};

}  // namespace tarnlink
