#include "core/entrylist/EntryListFile.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors/Errors.h"
#include "core/text/Text.h"
#include "entries/Fakes.h"
#include "entrylist/EntryListBytes.h"
#include "tree/TreeText.h"

namespace tarnlink {
namespace {

using namespace tarnlink::testing;

constexpr std::uint16_t kEntryStates = 0x0081;           // initialised, visible
constexpr std::uint16_t kOpenGroupStates = 0x00E1;       // + expanded, has children
constexpr std::uint16_t kSelectedEntryStates = 0x0181;   // + selected

BaseFields Group(std::uint32_t children, std::uint16_t states) { return {children, states, 0, 0}; }
BaseFields Entry(std::uint16_t states = kEntryStates, std::uint8_t checkState = 0) {
    return {0, states, checkState, 2};
}

// The message of the EReadError the load raises, or "loaded".
std::string LoadMessage(Tree& tree, const Bytes& bytes) {
    try {
        LoadEntryList(tree, bytes);
    } catch (const EReadError& e) {
        return ToUtf8(e.Message());
    }
    return "loaded";
}

class EntryListFile : public FormFixture, public ::testing::Test {};

TEST_F(EntryListFile, OneGroupIs110BytesExactly) {
    form.RootErzeugen();
    const Bytes expected = {
        0x45, 0x20, 0x56, 0x00, 0x54, 0x00, 0x02, 0x00, 0x20, 0x00, 0x46, 0x20,  // signature
        0x01, 0x00, 0x00, 0x00,                                                  // one top-level node
        0x01, 0x00, 0x00, 0x00, 0x56, 0x00, 0x00, 0x00,                          // node chunk, 86 bytes
        0x02, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,                          // base chunk, 17 bytes
        0x00, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x81, 0x00, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00,  // record chunk, 31 bytes
        0x0E, 0x00, 0x00, 0x00, 'G', 0, 'r', 0, 'o', 0, 'u', 0, 'p', 0, ' ', 0, '1', 0,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00,  // caption chunk, 14 bytes
        'G', 0, 'r', 0, 'o', 0, 'u', 0, 'p', 0, ' ', 0, '1', 0};
    ASSERT_EQ(expected.size(), 110u);
    EXPECT_EQ(SaveEntryList(tree), expected);
}

TEST_F(EntryListFile, GroupsHoldTheirEntriesInsideTheBaseChunkBeforeTheirRecord) {
    Build(tree, "G1[a,b] G2[c]");
    Find(tree, "a")->Data() = TTreeData{u"a", u"C:\\a.exe", u"-x \"y\"", 0, 1};
    Find(tree, "b")->Data() = TTreeData{u"b", u"C:\\\u4e2d.txt", {}, 0, 2};
    Find(tree, "c")->Data() = TTreeData{u"c", u"D:\\", {}, 0, 3};
    const Bytes expected = File(2, {
        Named(u"G1", Group(2, kOpenGroupStates),
              Cat({Named(u"a", Entry(), {}, u"C:\\a.exe", u"-x \"y\"", 1),
                   Named(u"b", Entry(), {}, u"C:\\\u4e2d.txt", {}, 2)})),
        Named(u"G2", Group(1, kOpenGroupStates), Named(u"c", Entry(), {}, u"D:\\", {}, 3)),
    });
    EXPECT_EQ(SaveEntryList(tree), expected);
}

TEST_F(EntryListFile, TickedSelectedEntryAndEmptyNameComeBack) {
    Build(tree, "G[a,b*+]");
    AddDataNode(tree, tree.GetFirst(), TTreeData{});
    const Bytes expected = File(1, {
        Named(u"G", Group(3, kOpenGroupStates),
              Cat({Named(u"a", Entry()), Named(u"b", Entry(kSelectedEntryStates, 2)),
                   // An empty name: a zero count in the record, and no caption chunk.
                   NodeChunk({Base(Entry()), Record(u"")})})),
    });
    const Bytes saved = SaveEntryList(tree);
    EXPECT_EQ(saved, expected);

    FormFixture other;
    LoadEntryList(other.tree, saved);
    EXPECT_EQ(Render(other.tree), "G[a,b*+,]");
    Node* b = Find(other.tree, "b");
    EXPECT_EQ(b->CheckType(), TCheckType::ctCheckBox);
    EXPECT_EQ(other.tree.GetFirstSelected(), b);
    EXPECT_EQ(SaveEntryList(other.tree), saved);
}

TEST_F(EntryListFile, RoundTripsEveryField) {
    for (const char* shape : {"G[]", "G1[a,b] G2[] G3[c*]", "A[x+] B*[y,z]", "G[a[deep[deeper]]]"}) {
        FormFixture first;
        Build(first.tree, shape);
        int icon = 0;
        for (Node* n = first.tree.GetFirst(); n != nullptr; n = first.tree.GetNext(n)) {
            n->Data().Path = u"C:\\\u6587\u4ef6\\" + n->Data().Name;
            n->Data().Params = u"\"" + n->Data().Name + u"\"";
            n->Data().IconIndex = icon++ - 1;
            n->Data().DefaultStart = 7;  // only 1 means anything; any other byte is kept
        }
        const Bytes saved = SaveEntryList(first.tree);
        FormFixture second;
        LoadEntryList(second.tree, saved);
        EXPECT_EQ(Render(second.tree), shape);
        for (Node *n = first.tree.GetFirst(), *m = second.tree.GetFirst(); n != nullptr;
             n = first.tree.GetNext(n), m = second.tree.GetNext(m)) {
            ASSERT_NE(m, nullptr) << shape;
            EXPECT_EQ(m->Data(), n->Data()) << shape;
            EXPECT_EQ(m->States(), n->States()) << shape;
        }
        EXPECT_EQ(SaveEntryList(second.tree), saved) << shape;
    }
}

TEST_F(EntryListFile, SavingInitialisesNodesAndStoresOnlyLastingStateBits) {
    Node* group = tree.AddChild(nullptr);  // bare nodes, as if never shown
    Node* entry = tree.AddChild(group);
    group->SetStates(0xFFFF);
    entry->SetStates(0);
    const Bytes expected = File(1, {NodeChunk({Base({1, 0xDDE9, 0, 0}, NodeChunk({Base(Entry(0x0081)), Record(u"")})),
                                               Record(u"")})});
    EXPECT_EQ(SaveEntryList(tree), expected);
    EXPECT_TRUE(entry->IsInitialized());
    EXPECT_EQ(entry->CheckType(), TCheckType::ctCheckBox);  // given by the init event
}

TEST_F(EntryListFile, CheckBoxesFollowTheLevelAndDefaultStartTicks) {
    // Stored check types are not trusted: entries get a box, other levels none.
    // DefaultStart 1 ticks whatever the stored check state; 0 keeps it.
    const Bytes bytes = File(1, {NodeChunk({
        Base({4, kOpenGroupStates, 0, 2},
             Cat({NodeChunk({Base({0, kEntryStates, 0, 0}), Record(u"a", {}, {}, 1, 0)}),
                  NodeChunk({Base({0, kEntryStates, 2, 4}), Record(u"b", {}, {}, 0, 0)}),
                  NodeChunk({Base({1, kOpenGroupStates, 0, 2}, NodeChunk({Base({0, kEntryStates, 0, 2}),
                                                                          Record(u"d", {}, {}, 1, 0)})),
                             Record(u"c", {}, {}, 0, 0)}),
                  // The record ahead of its base chunk, which stores no tick and no visible flag.
                  NodeChunk({Record(u"e", {}, {}, 1, 0), Base({0, 0x0001, 0, 0})})})),
        Record(u"G")})});
    LoadEntryList(tree, bytes);
    EXPECT_EQ(Render(tree), "G[a+,b+,c[d+],e+]");
    EXPECT_EQ(Find(tree, "e")->States(), 0x0081);
    EXPECT_EQ(Find(tree, "G")->CheckType(), TCheckType::ctNone);
    EXPECT_EQ(Find(tree, "a")->CheckType(), TCheckType::ctCheckBox);
    EXPECT_EQ(Find(tree, "b")->CheckType(), TCheckType::ctCheckBox);
    EXPECT_EQ(Find(tree, "c")->CheckType(), TCheckType::ctCheckBox);
    EXPECT_EQ(Find(tree, "d")->CheckType(), TCheckType::ctNone);
}

TEST_F(EntryListFile, RecordHandlersWriteAndReadTheFiveFields) {
    Build(tree, "G[e]");
    Node* e = Find(tree, "e");
    e->SetCheckType(TCheckType::ctNone);
    const TTreeData data{u"e", u"C:\\e.exe", u"-x", 1, -3};
    ByteWriter out;
    VSTSaveNode(*Find(tree, "G"), out);
    e->Data() = data;
    VSTSaveNode(*e, out);
    EXPECT_EQ(out.Bytes(), Cat({RecordBody(u"G"), RecordBody(u"e", u"C:\\e.exe", u"-x", 1, -3)}));

    const Bytes second(out.Bytes().begin() + static_cast<std::ptrdiff_t>(RecordBody(u"G").size()), out.Bytes().end());
    e->Data() = {};
    ByteReader in(second);
    VSTLoadNode(tree, *e, in);
    EXPECT_EQ(e->Data(), data);
    EXPECT_EQ(e->CheckType(), TCheckType::ctCheckBox);
    EXPECT_TRUE(e->IsChecked());
}

TEST_F(EntryListFile, LoadsOldVersionsWithoutCountAndNarrowFlags) {
    for (std::uint16_t version : {0, 1}) {
        // One-byte flags: bit 7 meant selected; visible was implied.
        const Bytes bytes = Cat({Signature(version),
                                 NodeChunk({Chunk(2, Cat({OldBaseBody(1, 0x21),
                                                          NodeChunk({Chunk(2, OldBaseBody(0, 0x81, 2, 2)),
                                                                     Record(u"e", u"C:\\e.exe", {}, 0, 5)})})),
                                            Record(u"G")}),
                                 NodeChunk({Chunk(2, OldBaseBody(0, 0x01)), Record(u"H")})});
        FormFixture f;
        ASSERT_EQ(LoadMessage(f.tree, bytes), "loaded") << version;
        EXPECT_EQ(Render(f.tree), "G[e*+] H[]") << version;
        EXPECT_EQ(Find(f.tree, "G")->States(), 0x00E1) << version;
        EXPECT_EQ(Find(f.tree, "e")->States(), 0x0181) << version;
        EXPECT_EQ(Find(f.tree, "e")->Data().IconIndex, 5) << version;
    }
}

TEST_F(EntryListFile, TopLevelCountBoundsTheNodesRead) {
    const Bytes g1 = Named(u"G1", Group(0, kEntryStates));
    const Bytes g2 = Named(u"G2", Group(0, kEntryStates));
    struct Case {
        Bytes bytes;
        const char* tree;
    } cases[] = {
        {File(1, {g1, g2}), "G1[]"},                                // more chunks than the count: ignored
        {File(3, {g1, g2}), "G1[] G2[]"},                           // fewer: stops at the end
        {Cat({Signature(2, u'x'), U32(1), g1}), "G1[]"},            // the fifth code unit is not looked at
        {File(0xFFFFFFFF, {g1}), "G1[]"},                           // a huge count reserves nothing
    };
    for (const Case& c : cases) {
        FormFixture f;
        EXPECT_EQ(LoadMessage(f.tree, c.bytes), "loaded");
        EXPECT_EQ(Render(f.tree), c.tree);
    }
}

TEST_F(EntryListFile, ToleratedDamageLeavesTheRestIntact) {
    const Bytes after = Named(u"next", Group(0, kEntryStates));
    auto one = [&](const Bytes& groupChunks) { return File(2, {NodeChunk({Base(Group(0, kEntryStates)), groupChunks}), after}); };
    ByteWriter oddName;  // count 3: one code unit kept, the odd byte consumed
    oddName.WriteI32(3);
    oddName.WriteBytes(Bytes{'a', 0, 'b'});
    oddName.WriteBytes(Cat({U32(2), Bytes{'p', 0}, U32(0), Bytes{0}, U32(9)}));
    ByteWriter tooLong;  // the name's count reaches past its chunk
    tooLong.WriteI32(100);
    tooLong.WriteBytes(Bytes{'a', 0, 'b', 0, 'c'});
    const Bytes shortRecord = RecordBody(u"r", u"p");  // cut behind the path
    struct Case {
        const char* what;
        Bytes chunks;
        TTreeData data;
    } cases[] = {
        {"odd text count", Chunk(4, oddName.Take()), {u"a", u"p", u"", 0, 9}},
        {"odd caption size", Cat({Record(u"x"), ChunkSized(3, 3, Bytes{'c', 0, 'd'})}), {u"c", u"", u"", 0, 0}},
        {"record chunk longer than the record",
         Chunk(4, Cat({RecordBody(u"r", u"p", {}, 0, 4), Bytes{1, 2, 3, 4, 5}})), {u"r", u"p", u"", 0, 4}},
        {"record chunk shorter than the record", Chunk(4, Bytes(shortRecord.begin(), shortRecord.begin() + 12)),
         {u"r", u"p", u"", 0, 0}},
        {"text count past the record chunk", Chunk(4, tooLong.Take()), {u"ab", u"", u"", 0, 0}},
        {"empty record chunk", Chunk(4, {}), {}},
        {"unknown chunk types", Cat({Chunk(9, Bytes{1, 2, 3}), Record(u"r"), Chunk(-5, {})}), {u"r", u"", u"", 0, 0}},
    };
    for (const Case& c : cases) {
        FormFixture f;
        ASSERT_EQ(LoadMessage(f.tree, one(c.chunks)), "loaded") << c.what;
        ASSERT_EQ(f.tree.TopLevelCount(), 2u) << c.what;
        EXPECT_EQ(f.tree.GetFirst()->Data(), c.data) << c.what;
        EXPECT_EQ(f.tree.GetFirst()->NextSibling()->Data().Name, u"next") << c.what;
    }
}

// Nodes nested `depth` deep, each holding the next, as the writer stores them.
Bytes Chain(int depth) {
    Bytes inner;
    for (int level = depth - 1; level >= 0; --level) {
        const BaseFields f{inner.empty() ? 0u : 1u, static_cast<std::uint16_t>(inner.empty() ? 0x81 : 0xC1), 0,
                           static_cast<std::uint8_t>(level == 1 ? 2 : 0)};
        inner = NodeChunk({Base(f, inner), Record(u"n"), Caption(u"n")});
    }
    return inner;
}

TEST_F(EntryListFile, DamagedFilesRaiseTheirTextAndKeepWhatWasRead) {
    const Bytes good = Named(u"G1", Group(0, kEntryStates));
    const Bytes base = Base(Group(0, kEntryStates));
    const Bytes signature = Signature();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
        const char* tree;
    } cases[] = {
        {"empty file", {}, "Unable to load tree structure, not enough data available.", ""},
        {"short signature", Bytes(signature.begin(), signature.begin() + 11),
         "Unable to load tree structure, not enough data available.", ""},
        {"wrong signature", Cat({Bytes{0x45, 0x20, 'W', 0}, Bytes(signature.begin() + 4, signature.end()), U32(0)}),
         "Unable to load tree structure, the format is wrong.", ""},
        {"version 3", Cat({Signature(3), U32(0)}), "Unable to load tree structure, the version is unknown.", ""},
        {"header only", Signature(), "Stream read error", ""},
        {"short count", Cat({Signature(), Bytes{1, 0}}), "Stream read error", ""},
        {"stray bytes after the last node", Cat({File(2, {good}), Bytes{1, 0, 0}}), "Stream read error", "G1[] []"},
        {"no node chunk", File(1, {base}), "Stream data corrupt. A node's anchor chunk is missing.", "[]"},
        {"node chunk past the end of the file", File(1, {ChunkSized(1, 1000, base)}), "Stream read error", "[]"},
        {"negative node chunk size", File(1, {ChunkSized(1, -8, base)}), "Stream data corrupt. A chunk's size is invalid.",
         "[]"},
        {"chunk reaching past its node", File(2, {NodeChunk({ChunkSized(3, 40, Bytes{'a', 0})}), good}),
         "Stream data corrupt. Unexpected data after node's end position.", "[]"},
        {"header crossing the node's end", File(1, {NodeChunk({Bytes{4, 0, 0, 0}}), good}),
         "Stream data corrupt. Unexpected data after node's end position.", "[]"},
        {"base chunk shorter than its body", File(1, {NodeChunk({Chunk(2, Bytes(12, 0))})}),
         "Stream data corrupt. A chunk's size is invalid.", "[]"},
        {"fewer children than counted",
         File(1, {NodeChunk({Base(Group(2, kOpenGroupStates), Named(u"a", Entry())), Record(u"G")})}),
         "Stream data corrupt. A node's anchor chunk is missing.", "[a,]"},
        {"child reaching past the base chunk",
         File(1, {NodeChunk({Chunk(2, Cat({BaseBody(Group(1, kOpenGroupStates)), ChunkSized(1, 30, {})})),
                             Bytes(30, 0)})}),
         "Stream data corrupt. Unexpected data after node's end position.", "[]"},
        {"huge child count", File(1, {NodeChunk({Base(Group(0xFFFFFFFF, kOpenGroupStates), Named(u"a", Entry())),
                                      Record(u"G")})}),
         "Stream data corrupt. A node's anchor chunk is missing.", "[a,]"},
        {"negative text count", File(2, {good, NodeChunk({base, Chunk(4, Cat({U32(0xFFFFFFFE), Bytes(13, 0)}))})}),
         "Stream data corrupt. A text's length is negative.", "G1[] []"},
        {"nested too deeply", File(1, {Chain(kMaxEntryListDepth + 1)}), "Stream data corrupt. Nodes are nested too deeply.",
         nullptr},  // keeps the first 256 levels, checked below
    };
    for (const Case& c : cases) {
        FormFixture f;
        Build(f.tree, "Old[x]");  // removed before anything is checked
        EXPECT_EQ(LoadMessage(f.tree, c.bytes), c.message) << c.what;
        if (c.tree != nullptr) {
            EXPECT_EQ(Render(f.tree), c.tree) << c.what;
        }
        // What stays is settled as after a good load.
        for (Node* n = f.tree.GetFirst(); n != nullptr; n = f.tree.GetNext(n)) {
            EXPECT_TRUE(n->IsInitialized()) << c.what;
            EXPECT_EQ(n->HasCheckBox(), f.tree.Level(*n) == 1) << c.what;
        }
        EXPECT_FALSE(f.tree.IsUpdating()) << c.what;
    }
    FormFixture f;
    LoadMessage(f.tree, File(1, {Chain(kMaxEntryListDepth + 1)}));
    EXPECT_EQ(f.tree.Level(*f.tree.GetLast()), kMaxEntryListDepth - 1);
}

TEST_F(EntryListFile, NestingUpToTheLimitRoundTripsAndBeyondIsNeverWritten) {
    LoadEntryList(tree, File(1, {Chain(kMaxEntryListDepth)}));
    EXPECT_EQ(SaveEntryList(tree), File(1, {Chain(kMaxEntryListDepth)}));

    Node* deepest = tree.GetLast();
    tree.AddChild(deepest);
    try {
        SaveEntryList(tree);
        FAIL() << "saved a tree it could not read back";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), u"Unable to save tree structure, the nodes are nested too deeply.");
    }
}

TEST_F(EntryListFile, LoadsInOneUpdateBatch) {
    Build(tree, "Old[x]");
    int changes = 0;
    Node* reported = tree.GetFirst();
    auto installed = tree.OnStructureChange;
    tree.OnStructureChange = [&](Tree& t, Node* node, TChangeReason reason) {
        ++changes;
        reported = node;
        EXPECT_EQ(reason, TChangeReason::crAccumulated);
        installed(t, node, reason);
    };
    form.Panel.addEntryEnabled = false;
    LoadEntryList(tree, File(2, {Named(u"G1", Group(0, kEntryStates)), Named(u"G2", Group(0, kEntryStates))}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(reported, nullptr);
    EXPECT_TRUE(form.Panel.addEntryEnabled);  // the window's structure handler ran once, at the end
}

}  // namespace
}  // namespace tarnlink
