#include "core/jumplist/JumpListDescription.h"

namespace tarnlink {

TvzLinkObjectItem& TvzLinkObjectList::Add() {
    items_.push_back(std::make_unique<TvzLinkObjectItem>());
    return *items_.back();
}

TvzLinkObjectItem& TvzLinkObjectList::AddShellLink(std::u16string displayName, std::u16string arguments,
                                                   std::u16string iconFilename, std::int32_t iconIndex) {
    TvzLinkObjectItem& item = Add();
    item.ObjectType = TvzLinkObjectType::lotShellLink;
    item.ShellLink.DisplayName = std::move(displayName);
    item.ShellLink.Arguments = std::move(arguments);
    item.ShellLink.IconFilename = std::move(iconFilename);
    item.ShellLink.IconIndex = iconIndex;
    return item;
}

void TvzLinkObjectList::Assign(const TvzLinkObjectList& source) {
    if (&source == this) return;
    items_.clear();
    for (const auto& item : source.items_) Add().Assign(*item);
}

TvzLinkCategoryItem& TvzLinkCategoryList::Add() {
    items_.push_back(std::make_unique<TvzLinkCategoryItem>());
    return *items_.back();
}

void TvzLinkCategoryList::Assign(const TvzLinkCategoryList& source) {
    if (&source == this) return;
    items_.clear();
    for (const auto& category : source.items_) Add().Assign(*category);
}

}  // namespace tarnlink
