#include "core/entries/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/entries/EntryForm.h"
#include "entries/Fakes.h"
#include "tree/TreeText.h"

namespace tarnlink {
namespace {

using testing::Build;
using testing::Find;

// Pictures by IconIndex, as the image list holds them.
struct Pictures {
    std::map<int, PictureSet> images{{0, PictureSet(AlphaBitmap(16, 16, 0xFF000001))},
                                     {1, PictureSet(AlphaBitmap(16, 16, 0xFF000002))}};
    std::optional<PictureSet> operator()(const Node& node) const {
        const auto found = images.find(node.Data().IconIndex);
        return found == images.end() ? std::nullopt : std::optional<PictureSet>(found->second);
    }
};

TEST(TreeSnapshotTest, CountsWhatIsStoredAndNotSelectionOrExpansion) {
    struct Case {
        const char* name;
        std::function<void(Tree&, Pictures&)> change;
        bool differs;
    };
    const Case cases[] = {
        {"nothing", [](Tree&, Pictures&) {}, false},
        {"selection and focus",
         [](Tree& t, Pictures&) {
             t.SetSelected(*Find(t, "b"), true);
             t.SetFocusedNode(Find(t, "b"));
         },
         false},
        {"expansion", [](Tree& t, Pictures&) { t.SetExpanded(*Find(t, "G1"), false); }, false},
        {"a name", [](Tree& t, Pictures&) { Find(t, "a")->Data().Name = u"A"; }, true},
        {"a name changed back",
         [](Tree& t, Pictures&) {
             Find(t, "a")->Data().Name = u"A";
             Find(t, "A")->Data().Name = u"a";
         },
         false},
        {"a path", [](Tree& t, Pictures&) { Find(t, "a")->Data().Path = u"C:\\x.exe"; }, true},
        {"parameters", [](Tree& t, Pictures&) { Find(t, "a")->Data().Params = u"-x"; }, true},
        {"a tick", [](Tree& t, Pictures&) { Find(t, "b")->SetCheckState(TCheckState::csCheckedNormal); }, true},
        {"the picture's pixels",
         [](Tree&, Pictures& p) {
             AlphaBitmap changed = p.images.at(1).Small();
             changed.Set(3, 3, 0xFF123456);
             p.images.insert_or_assign(1, PictureSet(changed));
         },
         true},
        {"a larger image of the picture",
         [](Tree&, Pictures& p) {
             PictureSet larger = p.images.at(1);
             larger.AddLarger(AlphaBitmap(32, 32, 0xFF000002));
             p.images.insert_or_assign(1, larger);
         },
         true},
        {"the order", [](Tree& t, Pictures&) { t.MoveTo(Find(t, "b"), Find(t, "a"), TAttachMode::amInsertBefore); },
         true},
        {"a level", [](Tree& t, Pictures&) { t.MoveTo(Find(t, "b"), Find(t, "G2"), TAttachMode::amInsertAfter); },
         true},
        {"a deletion", [](Tree& t, Pictures&) { t.DeleteNode(Find(t, "G2")); }, true},
    };
    for (const Case& c : cases) {
        testing::FormFixture f;
        Build(f.tree, "G1[a,b] G2[]");
        Find(f.tree, "a")->Data().IconIndex = 1;
        Find(f.tree, "b")->Data().IconIndex = 7;  // no such image: no picture
        Pictures pictures;
        const TreeSnapshot before = SnapshotOf(f.tree, std::cref(pictures));
        c.change(f.tree, pictures);
        EXPECT_EQ(SnapshotOf(f.tree, std::cref(pictures)) != before, c.differs) << c.name;
    }
}

}  // namespace
}  // namespace tarnlink
