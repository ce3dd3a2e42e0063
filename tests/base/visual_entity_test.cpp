// The visual-entity tree of the per-file model and the visual entity's members.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "ElementWriter.h"
#include "JTFormatConstants.h"
#include "ZUNOJTData.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTVisualEntity.h"

namespace {

// GUIDs for different n differ in the first field alone, so 3 gives 0xabc00003. The number given
// to Lod() and the one used as a key in the attribute map must match for a shape to find its
// attributes.
_GUID ShapeGuid(uint32_t n) { return _GUID{0xabc00000 + n, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}; }

// The LOD carries a type and a segment GUID but no vertex or mesh data. Tests that need arrays
// fill them in themselves.
ZUNOJTShapeLODHandle Lod(uint32_t n, const _GUID& type = jt::kTriStripSetLODGuid) {
  ZUNOJTShapeLODHandle h(new ZUNOJTShapeLOD(type, false));
  h->SetSegmentGUID(ShapeGuid(n));
  return h;
}

// Adds one material per colour, in list order. An empty list gives an attributes object without
// material, which the entity treats differently from a null pointer.
std::shared_ptr<ZUNOJTShapeAttributes> Attributes(std::initializer_list<std::array<float, 4>> diffuse) {
  auto a = std::make_shared<ZUNOJTShapeAttributes>();
  for (const auto& d : diffuse) {
    auto m = std::make_shared<ZUNOMaterialAttribute>();
    m->SetDiffuseColor(d[0], d[1], d[2], d[3]);
    a->AddMaterialAttribute(m);
  }
  return a;
}

// Null handles are kept as entries, so a group can have a hole in it.
ZUNODynamicArray<ZUNOJTShapeLODHandle> Group(std::initializer_list<ZUNOJTShapeLODHandle> lods) {
  ZUNODynamicArray<ZUNOJTShapeLODHandle> g;
  for (const auto& l : lods) g.Add(l);
  return g;
}

// Copies the index lists into standard vectors so that one comparison covers the number of groups,
// their order and their contents.
std::vector<std::vector<int>> Indices(const ZUNOJTVisualEntity& root) {
  std::vector<std::vector<int>> out;
  for (const auto& g : root.GetGroupChildIndices()) out.emplace_back(g.begin(), g.end());
  return out;
}

// Child indices run on across the groups. The null entry in g0 uses up no index, so g0 gives {0,
// 1}; the empty group keeps its place as {}; g1 continues with {2, 3, 4}. Dropping the empty group
// would shift the later groups against the model's shape lists.
TEST(VisualTree, ChildrenPerValidShapeLODInGroupOrder) {
  ZUNOJTData model(true, false, true);
  ZUNOJTShapeLODHandle lods[5] = {Lod(1), Lod(2), Lod(3), Lod(4), Lod(5)};
  auto g0 = Group({lods[0], ZUNOJTShapeLODHandle(), lods[1]});
  auto g1 = Group({lods[2], lods[3], lods[4]});
  auto empty = Group({});
  model.AddShape(g0);
  model.AddShape(empty);
  model.AddShape(g1);
  // The map is keyed by segment GUID. Shape 1 gets two materials, shape 3 gets attributes without
  // material and the others get no entry, which are the three cases the colour checks below tell
  // apart.
  model.GetShapeAttributeMap().Insert(ShapeGuid(1), Attributes({{0.25f, 0.5f, 0.75f, 1.0f}, {1, 1, 1, 1}}));
  model.GetShapeAttributeMap().Insert(ShapeGuid(3), Attributes({}));

  ZUNOJTVisualEntityHandle root;
  model.GetVisualEntity(root);
  ASSERT_TRUE(root.IsValid());
  EXPECT_FALSE(root->GetShapeLOD().IsValid());
  EXPECT_EQ(Indices(*root), (std::vector<std::vector<int>>{{0, 1}, {}, {2, 3, 4}}));
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  EXPECT_EQ(root->GetChildrens(children), 0u);
  ASSERT_EQ(children.GetSize(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(children[i]->GetShapeLOD() == lods[i]);
    ZUNOJTIxoTriStripsHandle mesh;
    ASSERT_EQ(children[i]->GetVisualMesh(mesh), 0u);
    EXPECT_TRUE(mesh->GetShapeLOD() == lods[i]);
    EXPECT_TRUE(mesh->IsTriStrip());
  }
  // Colour from the first material; attributes without material give none.
  float c[4] = {};
  ASSERT_EQ(children[0]->GetColor(c), 0u);
  EXPECT_EQ(c[0], 0.25f);
  EXPECT_EQ(c[1], 0.5f);
  EXPECT_EQ(c[2], 0.75f);
  EXPECT_EQ(c[3], 1.0f);
  std::shared_ptr<ZUNOJTShapeAttributes> attributes;
  EXPECT_EQ(children[0]->GetShapeAttributes(attributes), 0u);
  // Child 2 is shape 3: its attributes are handed out although they yield no colour. Child 1 is
  // shape 2, which has no map entry, so both calls fail.
  EXPECT_EQ(children[2]->GetColor(c), 0x1000001u);
  EXPECT_EQ(children[2]->GetShapeAttributes(attributes), 0u);
  EXPECT_EQ(children[1]->GetColor(c), 0x1000001u);
  EXPECT_EQ(children[1]->GetShapeAttributes(attributes), 0x1000001u);

  // Built once; shapes added later are not seen until the tree is cleared.
  auto late = Group({Lod(6)});
  model.AddShape(late);
  ZUNOJTVisualEntityHandle again;
  model.GetVisualEntity(again);
  EXPECT_TRUE(again == root);
  EXPECT_EQ(again->GetChildrenCount(), 5);

  // Set before clearing to show that ClearVisuData drops the shapes, GUID lists and attributes but
  // leaves this flag alone.
  model.SetVisualizationIsProcessed(true);
  model.ClearVisuData();
  EXPECT_EQ(model.GetShapeCount(), 0);
  EXPECT_TRUE(model.GetShapeGUIDLists().empty());
  EXPECT_EQ(model.GetShapeAttributeMap().GetSize(), 0);
  EXPECT_EQ(model.GetShapeAttributeMap().GetSlotCount(), 17);
  EXPECT_TRUE(model.IsVisualizationProcessed());
  ZUNOJTVisualEntityHandle rebuilt;
  model.GetVisualEntity(rebuilt);
  EXPECT_FALSE(rebuilt == root);
  EXPECT_EQ(rebuilt->GetChildrenCount(), 0);
  EXPECT_TRUE(rebuilt->GetGroupChildIndices().IsEmpty());
  // The old tree lives on while a handle holds it.
  EXPECT_EQ(root->GetChildrenCount(), 5);
}

// A polyline LOD still takes a child slot, so the numbering stays in step with the shapes, but
// asking that child for a mesh fails and leaves the handle null.
TEST(VisualTree, PolylineSetGivesAChildWithoutMesh) {
  ZUNOJTData model(true, false, true);
  auto g = Group({Lod(1, jt::kPolylineSetLODGuid)});
  model.AddShape(g);
  ZUNOJTVisualEntityHandle root;
  model.GetVisualEntity(root);
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  root->GetChildrens(children);
  ASSERT_EQ(children.GetSize(), 1);
  ZUNOJTIxoTriStripsHandle mesh;
  EXPECT_EQ(children[0]->GetVisualMesh(mesh), 0x1000001u);
  EXPECT_FALSE(mesh.IsValid());
}

TEST(VisualEntity, ShapeAttributesSetOnce) {
  ZUNOJTVisualEntity e;
  // No handle holds this stack object, so its reference is raised by hand.
  e.RaiseReference();
  // Starts out non-null so that the next call can be seen to reset it when the entity has no
  // attributes.
  std::shared_ptr<ZUNOJTShapeAttributes> out = Attributes({});
  EXPECT_EQ(e.GetShapeAttributes(out), 0x1000001u);
  EXPECT_EQ(out, nullptr);
  std::shared_ptr<ZUNOJTShapeAttributes> none;
  // Setting null does not use up the single assignment: the first real object is still accepted
  // afterwards, and the second is refused.
  EXPECT_EQ(e.SetShapeAttributes(none), 0u);  // accepted, still without attributes
  auto first = Attributes({}), second = Attributes({});
  EXPECT_EQ(e.SetShapeAttributes(first), 0u);
  EXPECT_EQ(e.SetShapeAttributes(second), 0x1000001u);
  EXPECT_EQ(e.GetShapeAttributes(out), 0u);
  // Both objects have no materials, so it is the pointer comparison that shows the first one was
  // kept.
  EXPECT_EQ(out, first);
}

TEST(VisualEntity, Colours) {
  ZUNOJTVisualEntity e;
  e.RaiseReference();
  // The 7s show whether a failed read has written to the caller's array.
  unsigned short u[4] = {7, 7, 7, 7};
  float f[4] = {7, 7, 7, 7};
  EXPECT_EQ(e.GetColor(u), 0x1000001u);
  EXPECT_EQ(u[0], 7);
  EXPECT_EQ(e.GetColor(f), 0x1000001u);
  // The casts pick the overload. A null source is refused and sets no colour, as the failing read
  // after it confirms.
  EXPECT_EQ(e.SetColor(static_cast<const unsigned short*>(nullptr)), 0x1000001u);
  EXPECT_EQ(e.SetColor(static_cast<const float*>(nullptr)), 0x1000001u);
  EXPECT_EQ(e.GetColor(f), 0x1000001u);

  const unsigned short in[4] = {255, 0, 128, 255};
  EXPECT_EQ(e.SetColor(in), 0u);
  EXPECT_EQ(e.GetColor(u), 0u);
  EXPECT_EQ(std::vector<unsigned short>(u, u + 4), (std::vector<unsigned short>{255, 0, 128, 255}));
  EXPECT_EQ(e.GetColor(f), 0u);
  // Short components span 0 to 255 and float ones 0 to 1, so 128 reads back as 128/255, about
  // 0.502.
  EXPECT_EQ(f[2], static_cast<float>(128.0 / 255.0));
  EXPECT_EQ(e.GetColor(static_cast<float*>(nullptr)), 0x1000001u);

  // Components from a file may be anything: clamped before the conversion.
  const float wild[4] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 2.0f, 0.5f};
  EXPECT_EQ(e.SetColor(wild), 0u);
  EXPECT_EQ(e.GetColor(u), 0u);
  // NaN and -1 become 0 and 2 becomes 255. The product 0.5 * 255 = 127.5 is cut to 127, not
  // rounded to 128.
  EXPECT_EQ(std::vector<unsigned short>(u, u + 4), (std::vector<unsigned short>{0, 0, 255, 127}));
}

// The copy owns its own colour record (the sanitizer build reports a double
// release otherwise).
TEST(VisualEntity, CopyDuplicatesTheColour) {
  auto* source = new ZUNOJTVisualEntity(Lod(1));
  ZUNOJTVisualEntityHandle hold(source);
  const float c[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  source->SetColor(c);
  ZUNOJTVisualEntityHandle child(new ZUNOJTVisualEntity());
  source->AddChild(child);
  ZUNOJTVisualEntityHandle copy(new ZUNOJTVisualEntity(*source));
  // Drops the test's handle to the source before the copy is read, so a copy that merely pointed
  // at the source's colour would fail here.
  hold = ZUNOJTVisualEntityHandle();
  float out[4];
  ASSERT_EQ(copy->GetColor(out), 0u);
  EXPECT_EQ(out[3], 0.4f);
  EXPECT_EQ(copy->GetChildrenCount(), 1);
  EXPECT_TRUE(copy->GetShapeLOD().IsValid());
}

TEST(VisualEntity, ChildrenMeshAndPMIChildren) {
  ZUNOJTVisualEntityHandle e(new ZUNOJTVisualEntity());
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> out;
  // Filled beforehand, so the empty result shows that GetChildrens clears the array instead of
  // appending to it.
  out.Add(e);
  EXPECT_EQ(e->GetChildrens(out), 0u);
  EXPECT_TRUE(out.IsEmpty());
  ZUNOJTIxoTriStripsHandle none, mesh;
  EXPECT_EQ(e->SetVisualMesh(none), 0x1000001u);
  EXPECT_EQ(e->GetVisualMesh(mesh), 0x1000001u);
  ZUNOJTShapeLODHandle lod = Lod(1);
  lod->GetMeshData(mesh);
  ASSERT_TRUE(mesh.IsValid());
  EXPECT_EQ(e->SetVisualMesh(mesh), 0u);
  // A null mesh is refused even when one is set, and the refusal leaves the earlier mesh in place.
  EXPECT_EQ(e->SetVisualMesh(none), 0x1000001u);
  ZUNOJTIxoTriStripsHandle got;
  EXPECT_EQ(e->GetVisualMesh(got), 0u);
  EXPECT_TRUE(got == mesh);
  ZUNOJTVisualPMIHandle pmi;
  // The handle is null and is added twice. Neither nulls nor duplicates are filtered, hence two
  // entries.
  EXPECT_EQ(e->AddPMIChild(pmi), 0u);
  EXPECT_EQ(e->AddPMIChild(pmi), 0u);
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> pmis;
  EXPECT_EQ(e->GetPMIChildren(pmis), 0u);
  EXPECT_EQ(pmis.GetSize(), 2);
}

// The options are static state, so they are reset on both sides of a test to keep one test's
// settings out of the next.
class Polylines : public ::testing::Test {
protected:
  void SetUp() override { ZUNOJTOptions::ResetForTest(); }
  void TearDown() override { ZUNOJTOptions::ResetForTest(); }
};

TEST_F(Polylines, ImportEdgesOffAddsNothing) {
  ZUNOJTOptions::Initialize();
  ZUNOJTOptions::_pImportEdges->SetValue(false);
  ZUNOJTVisualEntity e(Lod(1));
  e.RaiseReference();
  // The array already holds a line because an empty one would give the same failure with the
  // option on. With edges off, both arrays must come back unchanged.
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
  lines.Add(ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray(1)));
  ZUNODynamicArray<int> starts{9};
  EXPECT_EQ(e.GetVisualPolylines(lines, starts), 0x1000001u);
  EXPECT_EQ(lines.GetSize(), 1);
  EXPECT_TRUE(starts == ZUNODynamicArray<int>{9});
}

// Success means that the line array is non-empty after the call, not that the call added
// something: a root without LOD fails on an empty array and succeeds once the caller has put a
// line in. The unregistered pass has to run first, since Initialize stays in effect for the rest
// of the loop.
TEST_F(Polylines, ResultFollowsThePolylineArray) {
  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered);
    if (registered) ZUNOJTOptions::Initialize();
    ZUNOJTVisualEntity root;  // no shape LOD
    root.RaiseReference();
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    ZUNODynamicArray<int> starts;
    EXPECT_EQ(root.GetVisualPolylines(lines, starts), 0x1000001u);
    lines.Add(ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray(1)));
    EXPECT_EQ(root.GetVisualPolylines(lines, starts), 0u);
    ZUNOJTVisualEntity withLod(Lod(2));  // a LOD without mesh adds no polylines
    withLod.RaiseReference();
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> none;
    EXPECT_EQ(withLod.GetVisualPolylines(none, starts), 0x1000001u);
  }
}

TEST(VisualEntity, PurgeReplacesTheFiveVertexArrays) {
  ZUNOJTShapeLODHandle lod = Lod(1);
  // Forty entries push each array well past the capacity of 4 expected after the purge, so an
  // array that was emptied but kept its buffer would be noticed.
  for (int i = 0; i < 40; ++i) {
    lod->GetVertexCoordinates().Add(1.0f);
    lod->GetVertexNormals().Add(2.0f);
    lod->GetRawVertexData().Add(3.0f);
    lod->GetVertexColors().Add(4.0f);
    lod->GetVertexIndexList().Add(5);
  }
  // Texture coordinates are outside the purge and must survive it, as must the entity's colour.
  lod->GetTextureCoordinates().Add(6.0f);
  ZUNOJTVisualEntityHandle e(new ZUNOJTVisualEntity(lod));
  const float c[4] = {1, 1, 1, 1};
  e->SetColor(c);
  e->PurgeVertexNormalData();
  EXPECT_TRUE(lod->GetVertexCoordinates().IsEmpty());
  EXPECT_TRUE(lod->GetVertexNormals().IsEmpty());
  EXPECT_TRUE(lod->GetRawVertexData().IsEmpty());
  EXPECT_TRUE(lod->GetVertexColors().IsEmpty());
  EXPECT_TRUE(lod->GetVertexIndexList().IsEmpty());
  EXPECT_EQ(lod->GetVertexCoordinates().GetCapacity(), 4);  // released, not only emptied
  EXPECT_EQ(lod->GetTextureCoordinates().GetSize(), 1);
  float out[4];
  EXPECT_EQ(e->GetColor(out), 0u);
  ZUNOJTVisualEntity root;
  root.RaiseReference();
  root.PurgeVertexNormalData();  // no LOD: nothing
}

}  // namespace
