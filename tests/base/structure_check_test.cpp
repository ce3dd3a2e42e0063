// The structure check and the shape-identifier walk over hand-linked trees.
#include <gtest/gtest.h>

#include <functional>

#include "NodeKit.h"
#include "TempDir.h"
#include "ZUNOJTMaterialAttributeData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTTransformData.h"

namespace {
// Puts the number in the first field and zeros in the rest, so two test GUIDs are equal exactly
// when their numbers are.
_GUID G(uint32_t n) { return _GUID{n, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}; }

// A group holds its children twice, as identifiers and as pointers. This helper copies the
// identifier list and Children copies the pointer list, so a test can check that both lose the
// same entries.
std::vector<int> Ids(const ZUNOJTGroupNodeData* g) { return g->GetChildIDs().std(); }
std::vector<ZUNOJTBaseNodeData*> Children(const ZUNOJTGroupNodeData* g) {
  std::vector<ZUNOJTBaseNodeData*> out;
  for (int i = 0; i < g->GetChildCount(); ++i) out.push_back(g->GetChildAt(i));
  return out;
}

// Option state is process-wide; every test leaves it as it found it.
class StructureCheck : public ::testing::Test {
protected:
  // A fatal assertion in SetUp keeps the test body from running, so no test works with a directory
  // that could not be made. The path names a root file inside that directory, which is where
  // relative partition names are looked for.
  void SetUp() override {
    ZUNOJTOptions::ResetForTest();
    ASSERT_TRUE(dir.ok());
    file = ZUNOFilePath(ZUNOString::FromUTF8((dir.path() / "root.jt").string()));
  }
  // Runs after a fatal assertion in the body too. PartWithTwoRangeLODsKeepsTheLaterSelection
  // relies on it, because it leaves the LOD option pointing at one of its locals.
  void TearDown() override { ZUNOJTOptions::ResetForTest(); }

  TempDir dir;  // holds no partition files: every external reference is missing
  ZUNOFilePath file;
  ZUNOJTBaseNodeData::FilePathMapPtr map;
  // Tests that loop over cases build a local NodeKit for each pass instead, so a tree changed by
  // one check is not met again by the next.
  NodeKit kit;
};
}  // namespace

TEST_F(StructureCheck, UnresolvedChildrenLeaveBothListsUnlessMissingComponentsAreKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "missing components kept" : "missing components dropped");
    ZUNOJTOptions::_pEnableMissingComponentsData = keep;
    // The check edits the child lists and stores its result, so each setting needs a freshly built
    // tree.
    NodeKit k;
    auto* p1 = k.Part(11);
    auto* missing = k.Partition(12, u"missing.jt;1");
    auto* emptyGroup = k.Group(13);
    auto* p2 = k.Part(14);
    // Resolvable parts stand at both ends, with the doubtful entries between them, so the
    // expectations also show that the order of the survivors is kept. The null pointer takes the
    // identifier -1.
    auto* g = k.Group(10, {p1, missing, emptyGroup, nullptr, p2});
    EXPECT_TRUE(g->BuildVerifiedStructure(file, map));
    if (keep) {
      EXPECT_EQ(Ids(g), (std::vector<int>{11, 12, 13, -1, 14}));
      EXPECT_EQ(Children(g), (std::vector<ZUNOJTBaseNodeData*>{p1, missing, emptyGroup, nullptr, p2}));
      // The version suffix is cut off and the rest is joined to the directory of the file being
      // checked: "missing.jt;1" becomes missing.jt beside root.jt. When missing components are
      // dropped, the path stays empty.
      EXPECT_EQ(missing->GetExpectedPath().toUTF8(), (dir.path() / "missing.jt").string());
    } else {
      EXPECT_EQ(Ids(g), (std::vector<int>{11, -1, 14}));  // the null entry is kept unchecked
      EXPECT_EQ(Children(g), (std::vector<ZUNOJTBaseNodeData*>{p1, nullptr, p2}));
      EXPECT_TRUE(missing->GetExpectedPath().isEmpty());
    }
  }
}

// A group resolves when at least one child counts as resolved. Shape nodes count, null entries do
// not, and a partition whose file is absent counts just when missing components are kept. Keeping
// them does not help a group that has no children at all.
TEST_F(StructureCheck, GroupResolvesWhenAnyChildDoes) {
  struct Case {
    const char* name;
    // A builder rather than a ready node, so that each case creates its tree in the kit of its own
    // pass.
    std::function<ZUNOJTGroupNodeData*(NodeKit&)> build;
    bool keep;
    bool resolved;
  } cases[] = {
      {"no children", [](NodeKit& k) { return k.Group(1); }, false, false},
      {"no children, missing kept", [](NodeKit& k) { return k.Group(1); }, true, false},
      {"only null children", [](NodeKit& k) { return k.Group(1, {nullptr}); }, false, false},
      {"only shape nodes", [](NodeKit& k) { return k.Group(1, {k.TriStrip(2), k.TriStrip(3)}); }, false, true},
      {"only an unresolved partition", [](NodeKit& k) { return k.Group(1, {k.Partition(2, u"x.jt")}); }, false,
       false},
      {"only an unresolved partition, missing kept",
       [](NodeKit& k) { return k.Group(1, {k.Partition(2, u"x.jt")}); }, true, true},
      {"a child group without children", [](NodeKit& k) { return k.Group(1, {k.Group(2)}); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTOptions::_pEnableMissingComponentsData = c.keep;
    NodeKit k;
    ZUNOJTGroupNodeData* g = c.build(k);
    EXPECT_EQ(g->BuildVerifiedStructure(file, map), c.resolved);
    // A second check answers the stored flag without walking again.
    EXPECT_EQ(g->BuildVerifiedStructure(file, map), c.resolved);
  }
}

// The instance passes its trimmed name down to a part that has none, so "bolt.part;1" arrives as
// "bolt". A part with a name of its own keeps it.
TEST_F(StructureCheck, InstanceNamesItsUnnamedPartAndSettlesTheAssemblyFlag) {
  auto* unnamed = kit.Part(2);
  auto* inst = kit.Instance(1, unnamed);
  kit.Name(inst, u"bolt.part;1");
  EXPECT_TRUE(inst->BuildVerifiedStructure(file, map));
  EXPECT_EQ(unnamed->GetStoredTrimmedName().toUTF8(), "bolt");
  EXPECT_EQ(inst->GetAssemblyFlag(), 0);

  auto* named = kit.Part(4);
  kit.Name(named, u"nut");
  auto* inst2 = kit.Instance(3, named);
  kit.Name(inst2, u"other");
  // Starts at 1 so that the 0 expected below can only come from the check writing the flag.
  inst2->SetAssemblyFlag(1);
  EXPECT_TRUE(inst2->BuildVerifiedStructure(file, map));
  EXPECT_EQ(named->GetStoredTrimmedName().toUTF8(), "nut");
  EXPECT_EQ(inst2->GetAssemblyFlag(), 0);  // over a part

  // With nothing to instance there is nothing to resolve, so the check fails.
  EXPECT_FALSE(kit.Instance(5, nullptr)->BuildVerifiedStructure(file, map));
}

// A group holding parts or another group makes the instance an assembly, even when it holds just
// one. Over a single meta node the instance takes over that node's flag, and over a single shape
// node it gets 0.
TEST_F(StructureCheck, InstanceAssemblyFlagFollowsWhatItInstances) {
  struct Case {
    const char* name;
    std::function<ZUNOJTBaseNodeData*(NodeKit&)> child;
    // Set to the opposite of the expected value in each case, so a check that leaves the flag
    // alone fails the test.
    int before;
    int after;
  } cases[] = {
      {"group with two parts", [](NodeKit& k) { return k.Group(2, {k.Part(3), k.Part(4)}); }, 0, 1},
      {"group with one part", [](NodeKit& k) { return k.Group(2, {k.Part(3)}); }, 0, 1},
      {"group with one group", [](NodeKit& k) { return k.Group(2, {k.Group(3, {k.Part(4)})}); }, 0, 1},
      {"group with one meta node flagged 1",
       [](NodeKit& k) {
         // The flag has to be on the meta node before the instance is checked, since the
         // instance's own flag is derived from it during that check.
         auto* meta = k.Meta(3, {k.TriStrip(4)});
         meta->SetAssemblyFlag(1);
         return k.Group(2, {meta});
       },
       0, 1},
      {"group with one meta node flagged 0", [](NodeKit& k) { return k.Group(2, {k.Meta(3, {k.TriStrip(4)})}); }, 1,
       0},
      {"group with one shape node", [](NodeKit& k) { return k.Group(2, {k.TriStrip(3)}); }, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NodeKit k;
    auto* inst = k.Instance(1, c.child(k));
    inst->SetAssemblyFlag(c.before);
    EXPECT_TRUE(inst->BuildVerifiedStructure(file, map));
    EXPECT_EQ(inst->GetAssemblyFlag(), c.after);
  }
}

// Failure travels upwards: the partition is missing, so the instance over it fails, and the group
// then drops the instance and ends up empty.
TEST_F(StructureCheck, InstanceOverUnresolvedChildFails) {
  // Stated outright because the outcome depends on it: with missing components kept, an unresolved
  // partition would count as resolved.
  ZUNOJTOptions::_pEnableMissingComponentsData = false;
  auto* inst = kit.Instance(1, kit.Partition(2, u"absent.jt"));
  EXPECT_FALSE(inst->BuildVerifiedStructure(file, map));
  auto* group = kit.Group(3, {inst});
  EXPECT_FALSE(group->BuildVerifiedStructure(file, map));
  EXPECT_EQ(group->GetChildCount(), 0);
}

// One check of the root fills three places: the part's pairs of meta data GUID and name, its list
// of other segment GUIDs, and the reader's index from part name to those GUIDs.
TEST_F(StructureCheck, PartCollectsItsIdentifiersAndRegistersThem) {
  auto* part = kit.Part(2, {kit.TriStrip(3)});
  kit.Name(part, u"bracket.part;1");
  // The last argument decides where the GUID goes. Type 4 is paired with the part's trimmed name,
  // while types 2 and 7 go to the component list in the order they were added.
  kit.LateLoaded(part, G(0x40), 4);  // meta data
  kit.LateLoaded(part, G(0x20), 2);  // B-rep
  kit.LateLoaded(part, G(0x70), 7);  // shape LOD
  // The texts are split at blanks and empty pieces are dropped, so the double and trailing spaces
  // here still give two values, and the empty text further down gives none.
  part->AddAngularPropertyOfLOD(ZUNOString("0.5  0.25 "));
  part->AddChordalPropertyOfLOD(ZUNOString(" 0.1"));
  part->AddSegLengthPropertyOfLOD(ZUNOString(""));
  auto* root = kit.Partition(1, u"", {part});
  ZUNOJTReaderFile reader(ZUNOFileHandle(), false, true);
  // Only the root is given the reader, so the part has to reach it through the tree in order to
  // register its GUIDs.
  root->SetJTReader(&reader);

  EXPECT_TRUE(root->BuildVerifiedStructure(file, map));
  auto pairs = part->GetMetaDataGUIDsVsName();
  // Fatal, because the next lines index the first pair. The size checks on the angular and chordal
  // lists are fatal for the same reason.
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, G(0x40));
  EXPECT_EQ(pairs[0].second.toUTF8(), "bracket");
  EXPECT_EQ(part->GetCompGUIDs().std(), (std::vector<_GUID>{G(0x20), G(0x70)}));

  ZUNODynamicArray<ZUNOString> angular, chordal, segLength;
  part->GetAngularProperties(angular);
  part->GetChordalProperties(chordal);
  part->GetSegLengthProperties(segLength);
  ASSERT_EQ(angular.GetSize(), 2);
  EXPECT_EQ(angular[0].toUTF8(), "0.5");
  EXPECT_EQ(angular[1].toUTF8(), "0.25");
  ASSERT_EQ(chordal.GetSize(), 1);
  EXPECT_EQ(chordal[0].toUTF8(), "0.1");
  EXPECT_EQ(segLength.GetSize(), 0);

  ZUNODynamicArray<_GUID> filed;
  reader.GetGUIDFromPName(ZUNOString("bracket.part;1"), filed);  // under the name atom's text
  EXPECT_EQ(filed.std(), (std::vector<_GUID>{G(0x20), G(0x70)}));
  ZUNOString storage;
  part->GetStorageName(storage);
  EXPECT_TRUE(storage.isEmpty());  // the root partition is no assembly of sub-node parts
}

// The tree is the same in both passes and the sub-node check holds in both, so the root's assembly
// flag alone decides whether the part is given the path of the checked file as its storage name.
TEST_F(StructureCheck, PartUnderAnAssemblyOfSubNodePartsTakesTheFilePathAsStorageName) {
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    NodeKit k;
    auto* part = k.Part(3, {k.TriStrip(4)});
    auto* inst = k.Instance(2, part);
    // Marks the instance and not the part, which is enough for the root to pass the sub-node
    // check.
    inst->SetSubNode(true);
    auto* root = k.Partition(1, u"", {inst});
    root->SetAssemblyFlag(flag);
    EXPECT_TRUE(root->CheckForSubNodeProperty());
    EXPECT_TRUE(root->BuildVerifiedStructure(file, map));
    ZUNOString storage;
    part->GetStorageName(storage);
    EXPECT_EQ(storage, flag == 1 ? file.GetPath() : ZUNOString());
  }
}

// The root's trimmed name serves two purposes here: it names the unnamed part, and it is paired
// with the meta data GUID found on the child group. "top.asm;1" becomes "top" in both places.
TEST_F(StructureCheck, RootPartitionPairsItsChildrensMetaDataWithItsName) {
  auto* unnamedPart = kit.Part(2, {kit.TriStrip(5)});
  auto* group = kit.Group(3, {kit.TriStrip(4)});
  kit.LateLoaded(group, G(0x41), 4);
  kit.LateLoaded(group, G(0x21), 2);  // not meta data: no pair
  auto* root = kit.Partition(1, u"", {unnamedPart, group});
  kit.Name(root, u"top.asm;1");
  EXPECT_TRUE(root->BuildVerifiedStructure(file, map));
  EXPECT_EQ(unnamedPart->GetStoredTrimmedName().toUTF8(), "top");
  auto pairs = root->GetMetaDataGUIDsVsName();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, G(0x41));
  EXPECT_EQ(pairs[0].second.toUTF8(), "top");
}

namespace {
// part -> range LOD -> three groups, each with one tri-strip set naming
// segment 0x100 + level.
struct ThreeLevels {
  // Level i gets group 10 + i, tri-strip 20 + i and segment G(0x100 + i); level 2, for instance,
  // is group 12 over tri-strip 22 with G(0x102). Distinct numbers let a failed comparison show
  // which level was picked.
  explicit ThreeLevels(NodeKit& k) {
    std::vector<ZUNOJTBaseNodeData*> levels;
    for (uint32_t i = 1; i <= 3; ++i) {
      auto* shape = k.TriStrip(static_cast<int>(20 + i));
      k.LateLoaded(shape, G(0x100 + i), 7);
      levels.push_back(k.Group(static_cast<int>(10 + i), {shape}));
    }
    range = k.RangeLOD(3, levels);
    part = k.Part(2, {range});
    root = k.Partition(1, u"", {part});
  }
  ZUNOJTRangeLODNodeData* range;
  ZUNOJTPartNodeData* part;
  ZUNOJTPartitionNodeData* root;
};
}  // namespace

// Two steps are compared. The check collects the GUIDs of all levels and records a level, then the
// walk returns the GUIDs of one level. An option above the level count falls back to 1, and option
// 0 is recorded as 0 but walked as level 1.
TEST_F(StructureCheck, RangeLODCollectsOnceThenSelectsTheOptionsLevel) {
  struct Case { int option; int collected; int selectedLevel; } cases[] = {
      {0, 0, 1},  // stored as read by the collection, level 1 in the walk
      {1, 1, 1},
      {2, 2, 2},
      {5, 1, 1},  // above the three levels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    ZUNOOption lod(ZUNOString("LODIdentifier"), c.option);
    // The option is held by pointer to a local of this pass, so it is cleared at the end of the
    // loop body, before the object goes away.
    ZUNOJTOptions::_pLODIdentifier = &lod;
    NodeKit k;
    ThreeLevels t(k);
    ZUNOJTReaderFile reader(ZUNOFileHandle(), false, true);
    t.root->SetJTReader(&reader);
    EXPECT_TRUE(t.root->BuildVerifiedStructure(file, map));
    // The part registers every level's shapes with its reader.
    EXPECT_EQ(reader.GetShapeLODGuids(), (std::vector<_GUID>{G(0x101), G(0x102), G(0x103)}));
    // Both start at a value that is not expected in any case, so a getter that leaves its argument
    // alone is noticed.
    int current = -1, count = -1;
    t.range->GetCurrentSelectedLOD(current);
    t.range->GetLODCount(count);
    EXPECT_EQ(current, c.collected);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(t.part->GetSelectedLOD(), c.collected);
    // Collection keeps one list for each level, whatever the option says. The choice of a level
    // takes effect only in the walk below.
    EXPECT_EQ(t.part->GetShapeGUIDs(),
              (ZUNOJTBaseNodeData::ShapeGUIDLists{{G(0x101)}, {G(0x102)}, {G(0x103)}}));

    ZUNOJTBaseNodeData::ShapeGUIDLists lists;
    ZUNOJTBaseNodeData::ShapeAttributesMap attributes;
    EXPECT_EQ(t.root->GetAllShapeGUIDsAndAttributes(lists, attributes), jt::kOk);
    EXPECT_EQ(lists, (ZUNOJTBaseNodeData::ShapeGUIDLists{{G(0x100 + static_cast<uint32_t>(c.selectedLevel))}}));
    // The walk writes the level it used back to the part. With option 0 this moves the part from 0
    // to 1.
    EXPECT_EQ(t.part->GetSelectedLOD(), c.selectedLevel);
    ZUNOJTOptions::_pLODIdentifier = nullptr;
  }
}

// Both range LODs add their lists to the part, so it ends with three. The selected level and the
// level count are overwritten instead, which is why the count is 2, from the second node, and not
// 3.
TEST_F(StructureCheck, PartWithTwoRangeLODsKeepsTheLaterSelection) {
  ZUNOOption lod(ZUNOString("LODIdentifier"), 2);
  ZUNOJTOptions::_pLODIdentifier = &lod;
  auto* a = kit.TriStrip(5);
  kit.LateLoaded(a, G(0x1), 7);
  auto* b = kit.TriStrip(6);
  kit.LateLoaded(b, G(0x2), 7);
  auto* c = kit.TriStrip(7);
  kit.LateLoaded(c, G(0x3), 7);
  auto* first = kit.RangeLOD(3, {a});         // one level: option 2 -> 1
  auto* second = kit.RangeLOD(4, {b, c});     // two levels: 2
  auto* part = kit.Part(2, {first, second});
  EXPECT_TRUE(part->BuildVerifiedStructure(file, map));
  EXPECT_EQ(part->GetSelectedLOD(), 2);
  EXPECT_EQ(part->GetLODCount(), 2);
  EXPECT_EQ(part->GetShapeGUIDs(), (ZUNOJTBaseNodeData::ShapeGUIDLists{{G(0x1)}, {G(0x2)}, {G(0x3)}}));
}

TEST_F(StructureCheck, ShapeWalkResults) {
  ZUNOJTBaseNodeData::ShapeGUIDLists lists;
  ZUNOJTBaseNodeData::ShapeAttributesMap attributes;
  // A tri-strip met directly under a group, with no part above it, ends the walk with a result
  // code of its own. The next line pins that code's number.
  EXPECT_EQ(kit.Group(1, {kit.TriStrip(2)})->GetAllShapeGUIDsAndAttributes(lists, attributes),
            jt::kTriStripInShapeWalk);
  EXPECT_EQ(jt::kTriStripInShapeWalk, 0x1000015u);
  // A group without children fails, whereas the group further down, whose entries are all skipped,
  // succeeds with empty lists.
  EXPECT_EQ(kit.Group(3)->GetAllShapeGUIDsAndAttributes(lists, attributes), jt::kFailure);
  EXPECT_EQ(kit.Part(4)->GetAllShapeGUIDsAndAttributes(lists, attributes), jt::kFailure);  // no lists
  // An instance stands for its child; a null child is skipped.
  auto* inst = kit.Instance(5, nullptr);
  EXPECT_EQ(kit.Group(6, {nullptr, inst})->GetAllShapeGUIDsAndAttributes(lists, attributes), jt::kOk);
  EXPECT_TRUE(lists.empty());
}

TEST_F(StructureCheck, ShapesShareTheirPartsAttributesWhenOnlyThePartHasAny) {
  ZUNOJTMaterialAttributeData material;
  material.GetMaterial()->SetDiffuseColor(0.2f, 0.4f, 0.6f, 1.0f);
  auto* s1 = kit.TriStrip(5);
  kit.LateLoaded(s1, G(0x1), 7);
  auto* s2 = kit.TriStrip(6);
  kit.LateLoaded(s2, G(0x2), 7);
  auto* range = kit.RangeLOD(3, {kit.Group(4, {s1, s2})});
  auto* part = kit.Part(2, {range});
  // The part is given the address of the local material, which therefore has to live until the
  // walk has read it.
  part->AddAttributePointer(&material);
  auto* root = kit.Partition(1, u"", {part});
  EXPECT_TRUE(root->BuildVerifiedStructure(file, map));

  ZUNOJTBaseNodeData::ShapeGUIDLists lists;
  ZUNOJTBaseNodeData::ShapeAttributesMap attributes;
  EXPECT_EQ(root->GetAllShapeGUIDsAndAttributes(lists, attributes), jt::kOk);
  EXPECT_EQ(lists, (ZUNOJTBaseNodeData::ShapeGUIDLists{{G(0x1), G(0x2)}}));
  ZUNOJTBaseNodeData::ShapeAttributesPtr a1, a2;
  ASSERT_TRUE(attributes.Find(G(0x1), a1));
  ASSERT_TRUE(attributes.Find(G(0x2), a2));
  // Compares addresses: both shapes must map to the very same attributes object, not to two equal
  // copies.
  EXPECT_EQ(a1.get(), a2.get());
  EXPECT_EQ(a1->GetGuid(), G(0x2));  // the last GUID set
  std::vector<ZUNOJTShapeAttributes::MaterialPtr> materials;
  EXPECT_EQ(a1->GetMaterialAttributes(materials), jt::kOk);
  EXPECT_EQ(materials.size(), 1u);
}

// For the property to hold, a child must be an instance that is marked as a sub-node or that
// stands for a marked part. A transform on the instance, an external root flag on the group, or a
// plain shape child rules it out. An empty group fails, yet a lone null child is skipped and does
// not.
TEST_F(StructureCheck, SubNodePropertyRules) {
  // The transform case captures this by reference and stores its address in the tree, so it is
  // declared outside the loop.
  ZUNOJTTransformData transform;
  struct Case {
    const char* name;
    std::function<ZUNOJTGroupNodeData*(NodeKit&)> build;
    bool expected;
  } cases[] = {
      {"no children", [](NodeKit& k) { return k.Group(1); }, false},
      {"external root",
       [](NodeKit& k) {
         auto* g = k.Group(1, {k.Group(2, {k.TriStrip(3)})});
         g->SetExternalRootFlag(1);
         return g;
       },
       false},
      {"instance with a transform",
       [&](NodeKit& k) {
         auto* inst = k.Instance(2, k.Part(3, {k.TriStrip(4)}));
         inst->AddAttributePointer(&transform);
         return k.Group(1, {inst});
       },
       false},
      {"instance of a sub-node part",
       [](NodeKit& k) {
         auto* part = k.Part(3, {k.TriStrip(4)});
         part->SetSubNode(true);
         return k.Group(1, {k.Instance(2, part)});
       },
       true},
      {"instance of a plain part",
       [](NodeKit& k) { return k.Group(1, {k.Instance(2, k.Part(3, {k.TriStrip(4)}))}); }, false},
      {"sub-node instance of a part",
       [](NodeKit& k) {
         auto* inst = k.Instance(2, k.Part(3));
         inst->SetSubNode(true);
         return k.Group(1, {inst});
       },
       true},
      {"sub-node instance of an external root without children",
       [](NodeKit& k) {
         // Here the instance is marked as a sub-node, but it stands for an external root with
         // nothing below it, and that outweighs the mark.
         auto* external = k.Partition(3, u"");
         external->SetExternalRootFlag(1);
         auto* inst = k.Instance(2, external);
         inst->SetSubNode(true);
         return k.Group(1, {inst});
       },
       false},
      {"a shape child", [](NodeKit& k) { return k.Group(1, {k.TriStrip(2)}); }, false},
      {"only a null child", [](NodeKit& k) { return k.Group(1, {nullptr}); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NodeKit k;
    EXPECT_EQ(c.build(k)->CheckForSubNodeProperty(), c.expected);
  }
}

// The text is cut at the semicolon, then at the last dot, provided that dot comes after the last
// slash or backslash. So "a.b.jt" gives "a.b", while "one.two/part1" stays whole.
TEST(PartitionFileName, StoredNameLosesVersionAndLastExtension) {
  struct Case { std::u16string stored; const char* name; } cases[] = {
      {u"part1.jt;1", "part1"},
      {u"sub/part1.jt;1", "sub/part1"},
      {u"part1.jt", "part1"},
      {u"a.b.jt", "a.b"},
      {u"plain", "plain"},
      {u"one.two/part1", "one.two/part1"},  // no extension: the directory keeps its dot
      {u"one.two\\part1.jt", "one.two\\part1"},
      {u";1", ""},
      {u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ZUNOString(c.stored).toUTF8());
    NodeKit k;
    // The preset text tells an empty result from no result: a stored name that is empty overwrites
    // it with nothing.
    ZUNOString name("untouched");
    k.Partition(1, c.stored)->GetFileName(name);
    EXPECT_EQ(name.toUTF8(), c.name);
  }
  // A partition that was never given a stored name leaves the caller's string as it was.
  ZUNOJTPartitionNodeData unread;
  ZUNOString name("untouched");
  unread.GetFileName(name);
  EXPECT_EQ(name.toUTF8(), "untouched");
}
