// Tree building of the scene-graph container: root, links, cycles and depth,
// progress events, the property table, unknown units, and FormatJTDate.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "ElementWriter.h"
#include "PropertyRows.h"
#include "SceneGraphElements.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTools.h"

namespace {

// The elements are written in this version, and R opens its readers as 9, 5, so the two must
// change together.
const JTVersion kJT9{9, 5, "JT9"};

// Files elements through the container's members, as the dispatch does.
class Graph {
public:
  ZUNOJTLSGData lsg;

  // Children come before attributes here, the reverse of the sg builders, so calls without
  // attributes can leave them out. The ID goes in twice, once inside the element's bytes and once
  // as the argument of the read member.
  void Partition(int id, const sg::Ids& children, const sg::Ids& attrs = {}) {
    lsg.ReadPartitionNodeData(R(sg::Partition(kJT9, id, attrs, children)), jt::kPartitionNodeGuid, id);
  }
  void Group(int id, const sg::Ids& children, const sg::Ids& attrs = {}) {
    lsg.ReadGroupNodeData(R(sg::Group(kJT9, id, attrs, children)), jt::kGroupNodeGuid, id);
  }
  void Meta(int id, const sg::Ids& children) {
    lsg.ReadMetaNodeData(R(sg::Meta(kJT9, id, {}, children)), jt::kMetaDataNodeGuid, id);
  }
  void Part(int id, const sg::Ids& children = {}) {
    lsg.ReadPartNodeData(R(sg::Part(kJT9, id, {}, children)), jt::kPartNodeGuid, id);
  }
  void RangeLOD(int id, const sg::Ids& children) {
    lsg.ReadRangeLODNodeData(R(sg::RangeLOD(kJT9, id, {}, children)), jt::kRangeLODNodeGuid, id);
  }
  void Instance(int id, int child, const sg::Ids& attrs = {}) {
    lsg.ReadInstanceNodeData(R(sg::Instance(kJT9, id, attrs, child)), jt::kInstanceNodeGuid, id);
  }
  void Material(int id) { lsg.ReadMaterialData(R(sg::Material(kJT9, id, 1, 0, 0)), id); }
  // ReadTransformData also wants the element's byte length, which R leaves in last_. R therefore
  // runs in a statement of its own: inside one call the order in which arguments are evaluated is
  // not fixed, and last_ could still hold the previous element's size.
  void Transform(int id, double scale) {
    ZUNOJTReader* r = R(sg::Transform(kJT9, id, 0xFFFF, Scaled(scale)));
    lsg.ReadTransformData(r, id, static_cast<int>(last_));
  }
  void String(int id, const std::u16string& text) { lsg.ReadStringPropertyData(R(sg::StringAtom(kJT9, id, text)), id); }
  void Integer(int id, int value) { lsg.ReadIntegerPropertyData(R(sg::IntegerAtom(kJT9, id, value)), id); }
  void Float(int id, float value) { lsg.ReadFloatPropertyData(R(sg::FloatAtom(kJT9, id, value)), id); }
  void Date(int id, const ZUNOJTDate& d) { lsg.ReadDatePropertyData(R(sg::DateAtom(kJT9, id, d)), id); }
  void Reference(int id, int to) { lsg.ReadObjectReferencePropertyData(R(sg::ObjectReferenceAtom(kJT9, id, to)), id); }
  // The segment number becomes Data1 of the GUID and the rest stays zero, so a test can tell
  // late-loaded atoms apart by Data1 alone.
  void Late(int id, uint32_t segment) {
    lsg.ReadLateLoadedPropertyData(R(sg::LateLoadedAtom(kJT9, id, _GUID{segment, 0, 0, {}}, 2)), id);
  }
  void Table(const std::vector<testjt::PropertyTableEntry>& entries) { lsg.ReadPropertyTableData(R(testjt::PropertyTable(entries))); }
  // Links, properties and units can be checked only after this call; the members above just file
  // elements. The two counts feed the progress events and are not derived from what was filed.
  void Build(int partitions = 1, int parts = 0) { lsg.BuildLSGTree(ZUNOJTToolsProgressTrackingInfo{partitions, parts}); }

  ZUNOJTBaseNodeData* Node(int id) const { return lsg.FindNodeByID(id); }
  ZUNOJTGroupNodeData* GroupAt(int id) const { return dynamic_cast<ZUNOJTGroupNodeData*>(Node(id)); }
  ZUNOJTInstanceNodeData* InstanceAt(int id) const { return dynamic_cast<ZUNOJTInstanceNodeData*>(Node(id)); }

private:
  // A 4x4 matrix in 16 values: s sits at indexes 0, 5 and 10, and index 15 stays 1, so the scale
  // is uniform and nothing is translated.
  static std::vector<double> Scaled(double s) {
    return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1};
  }
  // Returns a raw pointer that readers_ owns. It stays valid when the vector grows, because only
  // the unique_ptrs move and not the readers they point to.
  ZUNOJTReader* R(const std::vector<uint8_t>& data) {
    last_ = data.size();
    readers_.push_back(MemReader(data, 9, 5));
    return readers_.back().get();
  }
  std::vector<std::unique_ptr<ZUNOJTReaderMemory>> readers_;
  // Byte count of the element most recently passed to R; the next call overwrites it.
  size_t last_ = 0;
};

// An instance keeps its single child outside the indexed child list, so it needs its own branch. A
// null child of an instance is left out, which makes the size of the result the number of real
// links. The node itself must not be null.
std::vector<ZUNOJTBaseNodeData*> Children(const ZUNOJTBaseNodeData* n) {
  std::vector<ZUNOJTBaseNodeData*> out;
  if (auto* i = dynamic_cast<const ZUNOJTInstanceNodeData*>(n)) {
    if (i->GetChild()) out.push_back(i->GetChild());
  } else {
    for (int k = 0; k < n->GetChildCount(); ++k) out.push_back(n->GetChildAt(k));
  }
  return out;
}

// Longest path below the node; fails the test past `limit` levels.
int Depth(const ZUNOJTBaseNodeData* n, int limit) {
  // The limit counts the links still allowed. With 5, a chain of five links ends in a call with 0
  // and passes; a sixth link arrives with -1, records a failure and returns, which also ends the
  // recursion on a cycle.
  if (limit < 0) {
    ADD_FAILURE() << "deeper than expected (or cyclic)";
    return 0;
  }
  int d = 0;
  for (auto* c : Children(n)) d = std::max(d, 1 + Depth(c, limit - 1));
  return d;
}

// Events, activation and the child-process switch are static state shared by all tests in the
// process. SetUp gives each test an empty recorder and both switches off, and TearDown puts the
// switches back so that a test which turns one on does not affect later ones.
class LSGTree : public ::testing::Test {
protected:
  void SetUp() override {
    ZUNOEventRecorder::Clear();
    ZUNOIxoSystem::SetActivated(false);
    ZUNOMProcSystemBase::SetChildProcess(false);
  }
  void TearDown() override {
    ZUNOIxoSystem::SetActivated(false);
    ZUNOMProcSystemBase::SetChildProcess(false);
  }
  // Recorded texts keep their final newline, so expected strings must contain it.
  static std::vector<std::string> Warnings() { return ZUNOEventRecorder::Texts(ZUNOEventKind::Warning); }
};

// Group 10 names children that are filed after it, so links can be made only once everything is
// filed. IDs that resolve to nothing leave no gap: from {11, 99, 13} the group keeps 11 and 13 at
// indexes 0 and 1.
TEST_F(LSGTree, RootLinksAndMissingIds) {
  Graph g;
  g.Group(10, {11, 99, 13}, {50, 51});  // 99 and attribute 51 are not filed
  g.Partition(1, {10});
  g.Instance(11, 12);
  g.Part(12);
  g.Instance(13, 404);
  g.Material(50);
  g.Build();
  ASSERT_EQ(g.lsg.GetRoot(), g.Node(1));  // the first partition, though a group comes first
  EXPECT_TRUE(g.lsg.IsMonolithicFile());
  ZUNOJTGroupNodeData* group = g.GroupAt(10);
  ASSERT_EQ(group->GetChildCount(), 2);
  EXPECT_EQ(group->GetChildAt(0), g.Node(11));
  EXPECT_EQ(group->GetChildAt(1), g.Node(13));
  ASSERT_EQ(group->GetAttributePointers().GetSize(), 1);
  EXPECT_EQ(group->GetAttributePointers()[0]->GetAttributeType(), 1);
  EXPECT_EQ(g.InstanceAt(11)->GetChild(), g.Node(12));
  EXPECT_EQ(g.InstanceAt(13)->GetChild(), nullptr);
  EXPECT_EQ(g.Node(12)->GetParent(), g.Node(11));
  EXPECT_EQ(g.Node(11)->GetParent(), g.Node(10));
  EXPECT_EQ(g.Node(10)->GetParent(), g.Node(1));
  EXPECT_EQ(g.Node(1)->GetParent(), nullptr);
  // Red starts at 0, so the 1.0 checked below has to come from material 50. The lookup starts at
  // part 12, which has no material, and climbs through instance 11 to group 10.
  RGBA c{0, 0, 0, 0};
  EXPECT_TRUE(g.lsg.GetColorByNode(g.Node(12), c));  // the group's material, reached through the parents
  EXPECT_EQ(c.red, 1.0f);
  // Cleared after building; the nodes stay filed.
  EXPECT_EQ(g.lsg.FindAttrByID(50), nullptr);
  EXPECT_EQ(g.lsg.GetAttributeMap().GetSlotCount(), 17);
  EXPECT_EQ(g.lsg.GetPropertyAtomMap().GetSlotCount(), 17);
  EXPECT_EQ(g.lsg.GetAttributeMap().GetSize(), 0);
  EXPECT_EQ(g.lsg.GetPropertyTable().GetSize(), 0);
  EXPECT_NE(g.lsg.FindNodeByID(12), nullptr);
}

TEST_F(LSGTree, SecondPartitionClearsTheMonolithicFlag) {
  Graph g;
  g.Partition(1, {2});
  g.Partition(2, {});
  g.Build(2, 0);
  EXPECT_FALSE(g.lsg.IsMonolithicFile());
  EXPECT_EQ(g.Node(2)->GetParent(), g.Node(1));
}

// Without a root the build leaves its input alone: the table, atoms and attributes are still there
// and no child is linked. Progress is activated because an empty event list would prove little
// otherwise. The table size of 4 is element 2, key 20, value 21 and the closing 0.
TEST_F(LSGTree, WithoutPartitionNothingHappens) {
  ZUNOIxoSystem::SetActivated(true);
  Graph g;
  g.Group(1, {2});
  g.Part(2);
  g.String(20, u"JT_PROP_NAME");
  g.String(21, u"x");
  g.Material(30);
  g.Table({{2, {{20, 21}}}});
  g.Build(1, 1);
  EXPECT_EQ(g.lsg.GetRoot(), nullptr);
  EXPECT_TRUE(ZUNOEventRecorder::Events().empty());  // no progress, no LOD warning
  EXPECT_EQ(g.lsg.GetPropertyTable().GetSize(), 4);
  EXPECT_NE(g.lsg.FindPropertyAtomByID(20), nullptr);
  EXPECT_NE(g.lsg.FindAttrByID(30), nullptr);
  EXPECT_EQ(g.GroupAt(1)->GetChildCount(), 0);
}

// A duplicated object ID names the first node; it is linked once.
TEST_F(LSGTree, DuplicateIdLinksOnce) {
  Graph g;
  g.Partition(1, {2});
  g.Group(2, {3}, {50});
  g.Group(2, {3, 3});  // dropped by the container, its ID read twice
  g.Part(3);
  g.Material(50);
  g.Build();
  // The read order is 1, 2, 2, 3: the repeated ID is recorded although its second node is dropped.
  // The build therefore meets group 2 twice and must not add child 3 or attribute 50 a second
  // time.
  EXPECT_EQ(g.lsg.GetReadOrder().GetSize(), 4);
  EXPECT_EQ(g.GroupAt(2)->GetChildCount(), 1);
  EXPECT_EQ(g.GroupAt(2)->GetAttributePointers().GetSize(), 1);
}

// Cyclic graphs become trees: walks up and down end.
TEST_F(LSGTree, CyclesAreDropped) {
  // Each graph has exactly one link too many, so the expected count is the number of filed links
  // minus one. The 3-cycle files 1-2, 2-3 and 3-1 and keeps two. The variants with another filing
  // order must give the same count.
  struct Case {
    const char* name;
    std::function<void(Graph&)> build;
    int links;  // kept child links in the result
  } cases[] = {
      {"self-child", [](Graph& g) { g.Partition(1, {1, 2}); g.Part(2); }, 1},
      {"2-cycle", [](Graph& g) { g.Partition(1, {2}); g.Group(2, {1}); }, 1},
      {"2-cycle, child first", [](Graph& g) { g.Group(2, {1}); g.Partition(1, {2}); }, 1},
      {"3-cycle", [](Graph& g) { g.Partition(1, {2}); g.Group(2, {3}); g.Group(3, {1}); }, 2},
      {"3-cycle, reversed", [](Graph& g) { g.Group(3, {1}); g.Group(2, {3}); g.Partition(1, {2}); }, 2},
      {"instance to grandparent", [](Graph& g) { g.Partition(1, {2}); g.Group(2, {3}); g.Instance(3, 1); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test and not per case; without this, the first warning could belong to
    // an earlier case.
    ZUNOEventRecorder::Clear();
    Graph g;
    c.build(g);
    // Unknown units everywhere make the unit walk visit every node.
    g.String(90, u"JT_PROP_MEASUREMENT_UNITS");
    g.String(91, u"unknown");
    std::vector<testjt::PropertyTableEntry> table;
    for (int id : g.lsg.GetReadOrder()) table.push_back({id, {{90, 91}}});
    g.Table(table);
    g.Build();
    ASSERT_NE(g.lsg.GetRoot(), nullptr);
    int links = 0;
    std::set<int> ids(g.lsg.GetReadOrder().begin(), g.lsg.GetReadOrder().end());
    for (int id : ids) {
      ZUNOJTBaseNodeData* n = g.Node(id);
      links += static_cast<int>(Children(n).size());
      // The longest chain left in these cases has two links, so 5 leaves room while still stopping
      // a cycle early.
      EXPECT_LE(Depth(n, 5), 5);
      int up = 0;
      // This has to be an ASSERT: it leaves the test at once, whereas an EXPECT would keep looping
      // on a parent chain that never ends.
      for (auto* p = n; p; p = p->GetParent()) ASSERT_LE(++up, 5);
      RGBA color;
      // The results of these three lookups do not matter; they only have to return.
      g.lsg.GetColorByNode(n, color);
      g.lsg.GetNameByNode(n);
      g.lsg.GetLayerByNode(n);
    }
    EXPECT_EQ(links, c.links);
    // Only the first warning is compared, since one about missing LOD parameters can follow it.
    EXPECT_EQ(Warnings().front(), "Scene graph: 1 links that close a cycle were dropped.\n");
  }
}

// Sharing is not a cycle: two instances of one part keep both links.
TEST_F(LSGTree, SharedPartIsKept) {
  Graph g;
  g.Partition(1, {2, 3});
  g.Instance(2, 4);
  g.Instance(3, 4);
  g.Part(4);
  g.Build();
  // Both instances point down to part 4, but the part has room for one parent only, so walking up
  // from it reaches just one of them.
  EXPECT_EQ(g.InstanceAt(2)->GetChild(), g.Node(4));
  EXPECT_EQ(g.InstanceAt(3)->GetChild(), g.Node(4));
  EXPECT_EQ(g.Node(4)->GetParent(), g.Node(3));  // the last link wins
  // Both the cycle and the depth warning begin with this text; other warnings are allowed here.
  for (const auto& w : Warnings()) EXPECT_EQ(w.find("Scene graph"), std::string::npos) << w;
}

TEST_F(LSGTree, DepthLimit) {
  // One chain exactly at the limit, which must stay whole, and one 80 levels beyond it.
  for (int levels : {ZUNOJTLSGData::kMaxTreeDepth, ZUNOJTLSGData::kMaxTreeDepth + 80}) {
    SCOPED_TRACE(levels);
    ZUNOEventRecorder::Clear();
    Graph g;
    g.Partition(1, {2});
    // Builds a single chain from root 1 through groups 2 to `levels` down to the part. At 1104
    // levels the link beyond level 1024 is dropped, and the warning counts that one link, not the
    // 80 levels cut off with it.
    for (int id = 2; id <= levels; ++id) g.Group(id, {id + 1});
    g.Part(levels + 1);  // `levels` levels below the root
    g.Build();
    const bool cut = levels > ZUNOJTLSGData::kMaxTreeDepth;
    EXPECT_EQ(Depth(g.lsg.GetRoot(), ZUNOJTLSGData::kMaxTreeDepth), std::min(levels, ZUNOJTLSGData::kMaxTreeDepth));
    auto w = Warnings();
    // The chain at the limit may still give some other warning, so the text is compared instead of
    // testing for an empty list. The emptiness check must come first because front() needs an
    // element.
    bool warned = !w.empty() && w.front() == "Scene graph deeper than 1024 levels: 1 links were dropped.\n";
    EXPECT_EQ(warned, cut);
  }
}

TEST_F(LSGTree, ProgressEvents) {
  // Both active cases number four entities, 0 to 3: partitions 1 and 4 and parts 2 and 5, even
  // when the part count is 0. The counts only change the stage's weight, 0.85 with parts and 0.05
  // without. A partition count of -1 or two zero counts silence everything.
  struct Case {
    const char* name;
    bool active;
    ZUNOJTToolsProgressTrackingInfo progress;
    std::vector<std::string> events;  // in order
  } cases[] = {
      {"by parts", true, {2, 2},
       {"Product Structure Load count=2 weight=0.85 flag=1", "Product Structure Load, JT Product Structure Load, 0",
        "Product Structure Load, JT Product Structure Load, 1", "Product Structure Load, JT Product Structure Load, 2",
        "Product Structure Load, JT Product Structure Load, 3", "Product Structure Load count=2 weight=0.85 flag=1"}},
      {"by partitions", true, {2, 0},
       {"Product Structure Load count=2 weight=0.05 flag=1", "Product Structure Load, JT Product Structure Load, 0",
        "Product Structure Load, JT Product Structure Load, 1", "Product Structure Load, JT Product Structure Load, 2",
        "Product Structure Load, JT Product Structure Load, 3", "Product Structure Load count=2 weight=0.05 flag=1"}},
      {"inactive", false, {2, 2}, {}},
      {"child of an assembly", true, {-1, 2}, {}},
      {"nothing counted", true, {0, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOEventRecorder::Clear();
    ZUNOIxoSystem::SetActivated(c.active);
    Graph g;
    g.Partition(1, {2, 3, 4});
    g.Part(2);
    g.Instance(3, 2);  // no event for instances
    g.Partition(4, {5});
    g.Part(5);
    g.lsg.BuildLSGTree(c.progress);
    std::vector<std::string> events;
    for (const auto& e : ZUNOEventRecorder::Events())
      if (e.kind == ZUNOEventKind::ConversionStage || e.kind == ZUNOEventKind::StartEntity ||
          e.kind == ZUNOEventKind::StageFinished)
        events.push_back(e.text);
    EXPECT_EQ(events, c.events);
    if (!c.events.empty()) {
      // The opening and closing events have the same text, so the list above cannot tell them
      // apart; the kind can. Looking at the unfiltered list also shows that nothing, not even a
      // warning, is recorded after the finish.
      EXPECT_EQ(ZUNOEventRecorder::Events().back().kind, ZUNOEventKind::StageFinished);
    }
  }
}

// The hand-built graph of the property-table table below.
//   1 partition -> 2 group -> 3, 4 instances of part 5; 6 meta node; 7 range LOD
//   attribute 60 (material) on the group
struct PropertyFixture {
  Graph g;
  // Atoms are found by ID, so the ranges must not overlap: keys count up from 100, values from
  // 200, and late-loaded atoms take 300 to 305.
  enum : int {
    kUnits = 100, kPartitionType, kLayer, kName, kBrep, kWfRep, kShapeImpl, kXtBrep, kMultiXtBrep, kSubNode,
    kMetaData, kAngular, kSegLength, kChordal, kLODLabel0, kColor, kMass, kCount, kRef, kWhen, kPMI, kLateKey,
    kShortLabel,
    vMillimeters = 200, vAssembly, vAssemblyLower, v12, vBolt, vOne, vHalf, vTen, vTenth, vRed, v15, vMinus7,
    vRef, vDate, vWheel, vSteel, vX, vInt,
    vLate1 = 300,  // ... vLate1 + 5
  };
  // Only files nodes and atoms; nothing is linked or assigned until Apply.
  PropertyFixture() {
    g.Partition(1, {2});
    g.Group(2, {3, 4, 6, 7}, {60});
    g.Instance(3, 5);
    g.Instance(4, 5);
    g.Part(5);
    g.Meta(6, {});
    g.RangeLOD(7, {});
    g.Material(60);
    const std::pair<int, std::u16string> keys[] = {
        {kUnits, u"JT_PROP_MEASUREMENT_UNITS"}, {kPartitionType, u"PartitionType"}, {kLayer, u"LAYER::"},
        {kName, u"JT_PROP_NAME"}, {kBrep, u"JT_LLPROP_BREP"}, {kWfRep, u"JT_LLPROP_WFREP"},
        {kShapeImpl, u"JT_LLPROP_SHAPEIMPL"}, {kXtBrep, u"JT_LLPROP_XTBREP"}, {kMultiXtBrep, u"JT_LLPROP_MULTIXTBREP"},
        {kSubNode, u"SUBNODE"}, {kMetaData, u"JT_LLPROP_METADATA"}, {kAngular, u"Angular"},
        {kSegLength, u"SegLength"}, {kChordal, u"Chordal"}, {kLODLabel0, u"LODLabel0"}, {kColor, u"Color"},
        {kMass, u"Mass"}, {kCount, u"Count"}, {kRef, u"Ref"}, {kWhen, u"When"}, {kPMI, u"JT_LLPROP_PMI"},
        {kLateKey, u"Late"}, {kShortLabel, u"LODLab"},
        {vMillimeters, u"Millimeters"}, {vAssembly, u"Assembly"}, {vAssemblyLower, u"assembly"}, {v12, u"12"},
        {vBolt, u"bolt.part;3"}, {vOne, u"1"}, {vHalf, u"0.5"}, {vTen, u"10"}, {vTenth, u"0.1"}, {vRed, u"red"},
        {vWheel, u"wheel"}, {vSteel, u"steel"}, {vX, u"x"}};
    // All of these become string atoms, including those that look like numbers, such as "12" and
    // "0.5". The typed atoms follow separately.
    for (const auto& [id, text] : keys) g.String(id, text);
    g.Float(v15, 1.5f);
    g.Integer(vMinus7, -7);
    g.Integer(vInt, 3);
    g.Reference(vRef, 5);
    g.Date(vDate, {2021, 0, 5, 9, 3, 7});
    // Data1 runs from 0x5000 to 0x5005, so the order in which atoms were attached can be read
    // back.
    for (int i = 0; i < 6; ++i) g.Late(vLate1 + i, 0x5000 + i);
  }
  // Works once per fixture, because the build empties both the table and the atom map.
  void Apply() {
    // The entry for 0 stands directly before the one for node 1: pairs leaking into the next entry
    // would make node 1 a subnode, which the test checks.
    g.Table({
        // An unresolved element ID of 0 with pairs: skipped whole.
        {0, {{kName, vBolt}, {kSubNode, vOne}}},
        {1, {{kPartitionType, vAssembly}}},
        {2, {{kPartitionType, vAssemblyLower}, {kUnits, vInt}, {kColor, vRed}}},
        {3, {{kName, vWheel}, {kAngular, vHalf}, {kLODLabel0, vX}, {kColor, vRed}, {kMass, v15}, {kCount, vMinus7},
             {kRef, vRef}, {kWhen, vDate}, {kPMI, vX}, {kLateKey, vLate1}, {kShortLabel, vX}, {vRed, vX}}},
        {5, {{kUnits, vMillimeters}, {kLayer, v12}, {kName, vBolt}, {kBrep, vLate1}, {kWfRep, vLate1 + 1},
             {kShapeImpl, vLate1 + 2}, {kXtBrep, vLate1 + 3}, {kMultiXtBrep, vLate1 + 4}, {kSubNode, vOne},
             {kMetaData, vLate1 + 5}, {kAngular, vHalf}, {kSegLength, vTen}, {kChordal, vTenth},
             {kLODLabel0, vX}, {kColor, vRed}, {kBrep, vX}}},
        {6, {{kSubNode, vTen}, {kAngular, vHalf}}},
        {7, {{kBrep, vX}}},
        {60, {{kName, vSteel}, {kPartitionType, vAssembly}}},
        // Integer key atoms are not keys.
        {6, {{vInt, vX}}},
    });
    g.Build();
  }
};

// The inner call goes to the overload that takes the container, so this is no recursion.
std::vector<std::string> PropertyRows(const ZUNOJTBaseNodeData* n) {
  ZUNOPropertyContainerHandle c;
  n->GetNodeUserProperties(c);
  return PropertyRows(c);
}

TEST_F(LSGTree, PropertyTableEffects) {
  PropertyFixture f;
  f.Apply();
  Graph& g = f.g;
  auto* part = dynamic_cast<ZUNOJTPartNodeData*>(g.Node(5));
  // A missing atom becomes "(none)", which shows up as a readable mismatch instead of a null
  // access.
  auto text = [](const ZUNOJTStringPropertyAtomData* a) { return a ? a->GetValue().toUTF8() : std::string("(none)"); };
  struct Effect {
    const char* key;
    std::function<void()> check;
  } effects[] = {
      {"JT_PROP_MEASUREMENT_UNITS", [&] {
         EXPECT_EQ(text(part->GetUnitAtom()), "Millimeters");
         EXPECT_EQ(text(g.Node(2)->GetUnitAtom()), "(none)");  // an integer value is skipped
         EXPECT_EQ(g.lsg.GetUnits(), ZUNOString("Millimeters"));
       }},
      {"PartitionType", [&] {
         EXPECT_EQ(g.Node(1)->GetAssemblyFlag(), 1);
         EXPECT_EQ(g.Node(2)->GetAssemblyFlag(), 0);  // "assembly" is not "Assembly"
       }},
      {"LAYER::", [&] { EXPECT_EQ(g.lsg.GetLayerByNode(part), 12); }},
      {"JT_PROP_NAME", [&] {
         // The table holds "bolt.part;3"; the stored name ends before the first dot.
         EXPECT_EQ(part->GetStoredTrimmedName(), ZUNOString("bolt"));
         EXPECT_EQ(g.Node(3)->GetStoredTrimmedName(), ZUNOString("wheel"));
         EXPECT_EQ(text(g.lsg.GetBaseAttributeData()[0]->GetNameAtom()), "steel");
         EXPECT_EQ(g.Node(1)->GetAssemblyFlag(), 1);
       }},
      {"JT_LLPROP_BREP .. MULTIXTBREP, METADATA", [&] {
         // ASSERT leaves only this lambda, so the remaining effects are still checked, and it
         // keeps the loop below within the attached atoms.
         ASSERT_EQ(part->GetNumberOfLateLoadedPropertyAtom(), 6);  // the string value is skipped
         for (int i = 0; i < 6; ++i) EXPECT_EQ(part->GetLateLoadedPropertyAtom(i)->GetSegmentGUID().Data1, 0x5000u + i);
         EXPECT_EQ(g.Node(7)->GetNumberOfLateLoadedPropertyAtom(), 0);
       }},
      {"SUBNODE", [&] {
         EXPECT_TRUE(part->IsSubNode());
         EXPECT_FALSE(g.Node(6)->IsSubNode());  // "10" is not "1"
       }},
      {"Angular, SegLength, Chordal", [&] {
         EXPECT_EQ(part->GetAngularText(), ZUNOString("0.5"));
         EXPECT_EQ(part->GetSegLengthText(), ZUNOString("10"));
         EXPECT_EQ(part->GetChordalText(), ZUNOString("0.1"));
       }},
      {"LODLabel", [&] { EXPECT_EQ(part->GetLODLabels(), (ZUNODynamicArray<ZUNOString>{ZUNOString("LODLabel0")})); }},
      {"user properties", [&] {
         // The second field follows the value atom: 1 string, 2 integer, 3 float, 4 reference,
         // with an empty value, and 5 date. Angular, LODLabel0, JT_LLPROP_PMI and the late-loaded
         // value give no row. "LODLab" is too short to count as an LOD label and stays an ordinary
         // property, and "red" shows that any string atom can act as a key.
         EXPECT_EQ(PropertyRows(g.Node(3)),
                   (std::vector<std::string>{"[wheel]", "Color,1,red", "Mass,3,1.5", "Count,2,-7", "Ref,4,",
                                             "When,5,2021/01/05-09:03:07", "LODLab,1,x", "red,1,x"}));
         // Node 4 shares part 5 with node 3 but gets none of its properties. Part 5 and group 2 do
         // have a Color pair in the table and still give no rows.
         EXPECT_TRUE(PropertyRows(g.Node(4)).empty());
         EXPECT_TRUE(PropertyRows(part).empty());
         EXPECT_TRUE(PropertyRows(g.Node(2)).empty());
       }},
      {"unresolved entry 0", [&] { EXPECT_FALSE(g.Node(1)->IsSubNode()); }},
  };
  for (const auto& e : effects) {
    SCOPED_TRACE(e.key);
    e.check();
  }
  EXPECT_TRUE(Warnings().empty());  // LOD parameters were given
  EXPECT_EQ(g.lsg.GetPropertyTable().GetSize(), 0);
  EXPECT_EQ(g.lsg.FindPropertyAtomByID(PropertyFixture::kName), nullptr);
}

TEST_F(LSGTree, NoUserPropertiesInAChildProcess) {
  // Must be set before Apply, since the properties are assigned during the build. Only the user
  // properties are left out; the name is still stored.
  ZUNOMProcSystemBase::SetChildProcess(true);
  PropertyFixture f;
  f.Apply();
  EXPECT_TRUE(PropertyRows(f.g.Node(3)).empty());
  EXPECT_EQ(f.g.Node(3)->GetStoredTrimmedName(), ZUNOString("wheel"));
}

TEST_F(LSGTree, MissingLODParameterWarning) {
  // One parameter on one part is enough to silence the warning, although part 4 has none. A
  // parameter on a group does not count.
  struct Case {
    const char* name;
    std::vector<testjt::PropertyTableEntry> table;
    bool warned;
  } cases[] = {
      {"empty table", {}, true},
      {"SegLength on one part", {{3, {{10, 11}}}}, false},
      {"Angular on a group only", {{2, {{12, 11}}}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOEventRecorder::Clear();
    Graph g;
    g.Partition(1, {2});
    g.Group(2, {3});
    g.Part(3);
    g.Part(4);
    g.String(10, u"SegLength");
    g.String(11, u"0.2");
    g.String(12, u"Angular");
    g.Table(c.table);
    g.Build();
    EXPECT_EQ(Warnings(), c.warned ? std::vector<std::string>{"Missing LOD parameter data.\n"} : std::vector<std::string>{});
  }
}

// Property tables come from the file: an entry without its 0 ends with the
// data, and a key ID in the last place has no value.
TEST_F(LSGTree, MalformedPropertyTables) {
  // The IDs form a flat run of element, key, value, key, value and so on. In {1, 10, 11, 10} the
  // pair 10, 11 still marks node 1 as a subnode and the last 10 is ignored; {1, 10} holds no
  // complete pair and changes nothing.
  struct Case {
    const char* name;
    std::vector<int32_t> ids;  // after the version and an element count of 1
    bool subNode;
  } cases[] = {
      {"entry without its 0", {1, 10, 11}, true},
      {"key in the last place", {1, 10, 11, 10}, true},
      {"only a key", {1, 10}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Graph g;
    g.Partition(1, {});
    g.String(10, u"SUBNODE");
    g.String(11, u"1");
    // Written by hand because the entries of testjt::PropertyTable consist of whole pairs and
    // cannot express a key without a value.
    ByteWriter w;
    w.u16(1).i32(1);                // version, element count
    for (int32_t id : c.ids) w.i32(id);
    auto r = MemReader(w, 9, 5);
    g.lsg.ReadPropertyTableData(r.get());
    // Reading keeps every ID, even of an incomplete entry; the build is what sorts out the pairs.
    ASSERT_EQ(g.lsg.GetPropertyTable().GetSize(), static_cast<int>(c.ids.size()));
    g.Build();
    EXPECT_EQ(g.Node(1)->IsSubNode(), c.subNode);
  }
}

TEST_F(LSGTree, UnknownUnitsTakeTheParentsUnit) {
  Graph g;
  g.Partition(1, {2});
  g.Meta(2, {3, 4, 6});
  g.Part(3);            // under the meta node: its text
  g.Instance(4, 5, {70});
  g.Part(5);            // under an instance scaled by 25.4
  g.Group(6, {7});
  g.Part(7);            // under a group without transform: left as it is
  g.Transform(70, 25.4);
  g.String(10, u"JT_PROP_MEASUREMENT_UNITS");
  g.String(11, u"Millimeters");
  g.String(12, u"Unknown");
  g.String(13, u"UNKNOWN");
  g.String(14, u"unknown");
  // The three spellings of "unknown" must be treated alike. Part 5 lies under instance 4, whose
  // scale of 25.4 turns the millimeters of meta node 2 into inches. Part 7 keeps its text because
  // group 6 has neither a unit nor a transform.
  g.Table({{2, {{10, 11}}}, {3, {{10, 12}}}, {5, {{10, 13}}}, {7, {{10, 14}}}});
  g.Build();
  EXPECT_EQ(g.Node(3)->GetUnitAtom()->GetValue(), ZUNOString("Millimeters"));
  EXPECT_EQ(g.Node(5)->GetUnitAtom()->GetValue(), ZUNOString("Inches"));  // 25.4 mm
  EXPECT_EQ(g.Node(7)->GetUnitAtom()->GetValue(), ZUNOString("unknown"));
  EXPECT_EQ(g.lsg.GetUnits(), ZUNOString("Millimeters"));
}

TEST(FormatJTDate, Texts) {
  // Months count from 0, so 11 prints as 12. Everything but the year is padded to two digits: {5,
  // 8, 10, 0, 10, 9} gives "5/09/10-00:10:09".
  struct Case {
    ZUNOJTDate date;
    const char* text;
  } cases[] = {
      {{2021, 0, 5, 9, 3, 7}, "2021/01/05-09:03:07"},
      {{1999, 11, 31, 23, 59, 59}, "1999/12/31-23:59:59"},
      {{5, 8, 10, 0, 10, 9}, "5/09/10-00:10:09"},
      {{2000, 9, 1, 1, 1, 1}, "2000/10/01-01:01:01"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatJTDate(c.date).toUTF8(), c.text);
}

}  // namespace
