/*
 * Checks how scene-graph nodes answer questions about colour, transform, names, units, LODs and
 * owners from the attributes, atoms, children and parents linked to them. The links are raw
 * pointers: the tests own the linked objects and keep them alive while the nodes are queried.
 * Helpers write transform and string elements to memory and read them back through the elements'
 * own read methods. Output arguments often start with an unlikely value, which shows whether a
 * call wrote to them. The option test changes static state and the partition test deletes a shared
 * document, so both depend on their clean-up order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SceneGraphElements.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLODNodeData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTMaterialAttributeData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTPaletteMapAttributeData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTPointSetShapeNodeData.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTShapeLODNodeData.h"
#include "ZUNOJTSwitchNodeData.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTextureImageAttributeData.h"
#include "ZUNOJTTransformData.h"

namespace {
// The helpers pass this one version to the writer and the reader, because the two must agree on
// the element layout.
const JTVersion kJT10{10, 0, "JT10"};

std::unique_ptr<ZUNOJTMaterialAttributeData> Material(float red) {
  auto m = std::make_unique<ZUNOJTMaterialAttributeData>();
  m->GetMaterial()->SetDiffuseColor(red, 0.5f, 0.5f, 1.0f);
  return m;
}

// A JT 10 transform element whose stored cells are cell 0 := first (F64).
std::unique_ptr<ZUNOJTTransformData> Transform(double cell0) {
  // The mask announces a single cell, so exactly one f64 follows it. Cells that are not stored
  // take the identity's values: Transform(2.0) gives 2 in cell 0 and 1 in cells 5 and 15.
  ByteWriter w;
  BaseAttribute(w, kJT10, 0);
  w.u8(1);         // version
  w.u16(0x8000);   // stored-values mask: cell 0
  w.f64(cell0);    // cell 0
  auto r = MemReader(w, kJT10);
  auto t = std::make_unique<ZUNOJTTransformData>();
  t->ReadTransformData(r.get(), static_cast<int>(w.size()));
  return t;
}

// The writes follow the order in which ReadStringPropertyData consumes them: base atom, class
// version, then the text.
std::unique_ptr<ZUNOJTStringPropertyAtomData> Atom(const std::u16string& text) {
  ByteWriter w;
  BaseAtom(w, kJT10, 0);
  ClassVersion(w, kJT10);
  w.mbstring(text);
  auto r = MemReader(w, kJT10);
  auto a = std::make_unique<ZUNOJTStringPropertyAtomData>();
  a->ReadStringPropertyData(r.get());
  return a;
}
}  // namespace

TEST(NodeTypes, CodesByClassAndNoObjectType) {
  ZUNOJTPartitionNodeData partition;
  ZUNOJTGroupNodeData group;
  ZUNOJTInstanceNodeData instance;
  ZUNOJTPartNodeData part;
  ZUNOJTMetaNodeData meta;
  ZUNOJTLODNodeData lod;
  ZUNOJTRangeLODNodeData range;
  ZUNOJTSwitchNodeData sw;
  ZUNOJTBaseShapeNodeData shape;
  ZUNOJTVertexShapeNodeData vertex;
  ZUNOJTShapeLODNodeData triStrip;
  ZUNOJTPointSetShapeNodeData points;
  // The position is the expected result: index 0 must report type 1 and index 11 type 12. Sorting
  // this list or inserting a class in the middle breaks the loop below.
  const ZUNOJTBaseNodeData* nodes[] = {&partition, &group, &instance, &part, &meta, &lod,
                                       &range, &sw, &shape, &vertex, &triStrip, &points};
  for (int code = 1; code <= 12; ++code) {
    EXPECT_EQ(nodes[code - 1]->GetNodeType(), code);
    EXPECT_EQ(nodes[code - 1]->GetObjectType(), -1);
    EXPECT_EQ(nodes[code - 1]->GetObjectId(), -1);
  }
}

TEST(NodeColor, LastMaterialAmongTheAttributesWins) {
  auto first = Material(0.1f);
  auto second = Material(0.2f);
  auto t = Transform(2.0);
  struct Case {
    const char* name;
    std::vector<ZUNOJTBaseAttributeData*> attributes;
    bool found;
    // The not-found cases expect 9, the value put into out beforehand, so GetColor must leave its
    // output alone when it returns false.
    float red;
  } cases[] = {
      {"none", {}, false, 9.0f},
      {"transform only", {t.get()}, false, 9.0f},
      {"material first of three", {first.get(), t.get(), nullptr}, true, 0.1f},
      {"two materials", {first.get(), t.get(), second.get()}, true, 0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTGroupNodeData n;
    // The list may contain a null pointer, as in the third case, and the search has to step over
    // it to reach the material.
    for (auto* a : c.attributes) n.AddAttributePointer(a);
    RGBA out{9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_EQ(n.GetColor(out), c.found);
    EXPECT_EQ(out.red, c.red);
  }
}

TEST(NodeTransform, CopyOfTheFirstTransformOrNull) {
  ZUNOJTGroupNodeData n;
  EXPECT_EQ(n.ZUNOJTBaseNodeData::GetTransform(), nullptr);
  EXPECT_EQ(n.GetTransform(), nullptr);
  auto first = Transform(2.0);
  auto second = Transform(3.0);
  auto m = Material(0.1f);
  n.AddAttributePointer(m.get());
  n.AddAttributePointer(first.get());
  n.AddAttributePointer(second.get());
  // The qualified call is needed because the group's own GetTransform hides the base one. The base
  // form returns a newly allocated matrix that the caller has to release.
  double* copy = n.ZUNOJTBaseNodeData::GetTransform();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, first->GetMatrix());
  // 2 and not 3: the first transform counts, whereas for colour the last material does.
  EXPECT_EQ(copy[0], 2.0);
  EXPECT_EQ(copy[5], 1.0);
  EXPECT_EQ(copy[15], 1.0);
  JTMemoryFree(copy);
  EXPECT_EQ(n.GetTransform(), first.get());  // the group's form hands out the attribute itself
}

TEST(NodeShapeAttributes, LastToFirstNamedOnTheSharedObjects) {
  auto material = Material(0.3f);
  ZUNOJTTextureImageAttributeData texture;
  ZUNOJTPaletteMapAttributeData palette;
  auto steel = Atom(u"steel");
  auto wood = Atom(u"wood");
  // The name sits in an atom on the attribute element. After GetShapeAttributes its text has to
  // appear on the shared material object as well.
  material->SetNameAtom(steel.get());
  texture.SetNameAtom(wood.get());
  auto t = Transform(1.0);

  ZUNOJTGroupNodeData n;
  auto attrs = std::make_shared<ZUNOJTShapeAttributes>();
  EXPECT_FALSE(n.GetShapeAttributes(attrs));
  n.AddAttributePointer(material.get());
  n.AddAttributePointer(t.get());
  n.AddAttributePointer(nullptr);
  n.AddAttributePointer(&texture);
  n.AddAttributePointer(&palette);
  ASSERT_TRUE(n.GetShapeAttributes(attrs));

  std::vector<ZUNOJTShapeAttributes::MaterialPtr> materials;
  ASSERT_EQ(attrs->GetMaterialAttributes(materials), jt::kOk);
  ASSERT_EQ(materials.size(), 1u);
  // Same address, so the collected set shares the material with the element and holds no copy.
  EXPECT_EQ(materials[0].get(), material->GetMaterial().get());
  EXPECT_EQ(material->GetMaterial()->GetMaterialName(), ZUNOString("steel"));
  std::vector<ZUNOJTShapeAttributes::TexturePtr> textures;
  ASSERT_EQ(attrs->GetTextureAttributes(textures), jt::kOk);
  EXPECT_EQ(textures[0].get(), texture.GetTextureAttribute().get());
  EXPECT_EQ(texture.GetTextureAttribute()->GetTextureName(), ZUNOString("wood"));
  EXPECT_EQ(attrs->GetPaletteMaps().size(), 1u);

  // Last to first: a second material comes out ahead of the first.
  auto later = Material(0.9f);
  n.AddAttributePointer(later.get());
  auto again = std::make_shared<ZUNOJTShapeAttributes>();
  ASSERT_TRUE(n.GetShapeAttributes(again));
  // materials still holds one pointer from the first call. Ending at 2 and not 3 shows that the
  // vector is refilled, not appended to.
  ASSERT_EQ(again->GetMaterialAttributes(materials), jt::kOk);
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0].get(), later->GetMaterial().get());
  EXPECT_EQ(materials[1].get(), material->GetMaterial().get());

  ZUNOJTBaseNodeData::ShapeAttributesPtr none;
  EXPECT_FALSE(n.GetShapeAttributes(none));
}

TEST(NodeNames, TrimmedNameInstanceNameAndLayer) {
  ZUNOJTGroupNodeData n;
  ZUNOString out("keep");
  // The two calls treat a missing name differently: this one fails and leaves the text alone,
  // while GetTrimmedName empties it.
  EXPECT_EQ(n.GetNameOfInstance(out), jt::kFailure);
  EXPECT_EQ(out, ZUNOString("keep"));
  n.GetTrimmedName(out);
  EXPECT_TRUE(out.isEmpty());
  auto name = Atom(u"wheel.asm;2");
  n.SetNameAtom(name.get());
  n.GetTrimmedName(out);
  // Everything from the dot onwards is cut: wheel.asm;2 becomes wheel.
  EXPECT_EQ(out, ZUNOString("wheel"));
  // The stored trimmed name is what tree building put there, not the atom.
  EXPECT_EQ(n.GetNameOfInstance(out), jt::kFailure);
  n.SetStoredTrimmedName(ZUNOString("hub"));
  EXPECT_EQ(n.GetNameOfInstance(out), jt::kOk);
  EXPECT_EQ(out, ZUNOString("hub"));
  EXPECT_EQ(n.GetLayer(), -1);
}

TEST(NodeUnits, LatestUnitSkipsEmptyAndUnknown) {
  auto unknown = Atom(u"UnKnown");
  auto empty = Atom(u"");
  auto mm = Atom(u"Millimeters");
  auto inches = Atom(u"Inches");
  struct Case {
    const char* name;
    // The search goes from the part through the parent to the top. With unknown, Millimeters and
    // Inches on the three levels, the answer is Millimeters, the first usable text.
    ZUNOJTStringPropertyAtomData* part;
    ZUNOJTStringPropertyAtomData* parent;
    ZUNOJTStringPropertyAtomData* top;
    const char* expected;
  } cases[] = {
      {"own", inches.get(), mm.get(), nullptr, "Inches"},
      {"unknown part", unknown.get(), mm.get(), inches.get(), "Millimeters"},
      {"empty part and parent", empty.get(), nullptr, inches.get(), "Inches"},
      {"nothing qualifies: topmost text", unknown.get(), nullptr, unknown.get(), "UnKnown"},
      {"no atoms", nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTGroupNodeData top, parent;
    ZUNOJTPartNodeData part;
    part.SetParent(&parent);
    parent.SetParent(&top);
    part.SetUnitAtom(c.part);
    parent.SetUnitAtom(c.parent);
    top.SetUnitAtom(c.top);
    ZUNOString out("x");
    // When no level qualifies, the topmost text is returned as it stands, here UnKnown. With no
    // atoms at all, the x in out must still be cleared.
    part.GetLatestUnit(out);
    EXPECT_EQ(out, ZUNOString(c.expected));
  }
}

TEST(NodeUnits, InstanceParentAndDefinitionUnits) {
  auto mm = Atom(u"Millimeters");
  auto inches = Atom(u"Inches");
  auto scale = Transform(25.4);
  ZUNOJTGroupNodeData parent;
  parent.SetUnitAtom(mm.get());
  ZUNOJTInstanceNodeData instance;
  ZUNOUnit unit = ZUNOUnitFoot;
  EXPECT_FALSE(instance.GetParentUnit(unit));
  EXPECT_EQ(unit, ZUNOUnitFoot);
  instance.SetParent(&parent);
  EXPECT_TRUE(instance.GetParentUnit(unit));
  EXPECT_EQ(unit, ZUNOUnitMillimeter);
  // The parent's own scale counts towards the unit: millimetres scaled by 25.4 make one inch, so
  // the answer changes although the unit atom does not.
  parent.AddAttributePointer(scale.get());
  EXPECT_TRUE(instance.GetParentUnit(unit));
  EXPECT_EQ(unit, ZUNOUnitInch);  // 25.4 mm

  EXPECT_FALSE(instance.GetDefinitionUnit(unit));
  ZUNOJTPartNodeData part;
  part.SetUnitAtom(inches.get());
  instance.SetChild(&part);
  unit = ZUNOUnitMeter;
  EXPECT_TRUE(instance.GetDefinitionUnit(unit));
  EXPECT_EQ(unit, ZUNOUnitInch);
  ZUNOJTGroupNodeData group;
  instance.SetChild(&group);
  EXPECT_FALSE(instance.GetDefinitionUnit(unit));
  ZUNOJTPartitionNodeData partition;  // no model of its own nor external root
  instance.SetChild(&partition);
  EXPECT_FALSE(instance.GetDefinitionUnit(unit));
}

TEST(PartNode, LODTextsReplaceAndLabelsAppend) {
  ZUNOJTPartNodeData part;
  part.AddAngularPropertyOfLOD(ZUNOString("0.5 0.25"));
  part.AddAngularPropertyOfLOD(ZUNOString("0.1"));
  EXPECT_EQ(part.GetAngularText(), ZUNOString("0.1"));
  part.AddChordalPropertyOfLOD(ZUNOString("1"));
  part.AddSegLengthPropertyOfLOD(ZUNOString("2"));
  EXPECT_EQ(part.GetChordalText(), ZUNOString("1"));
  EXPECT_EQ(part.GetSegLengthText(), ZUNOString("2"));
  part.AddLODLable(ZUNOString("LODLabel0"));
  part.AddLODLable(ZUNOString("LODLabel1"));
  ASSERT_EQ(part.GetLODLabels().GetSize(), 2);
  EXPECT_EQ(part.GetLODLabels()[1], ZUNOString("LODLabel1"));
}

TEST(NodeLODs, GroupWalkFindsThePartThroughMetaAndInstance) {
  ZUNOJTPartNodeData part;
  part.AddLODLable(ZUNOString("LODLabel0"));
  part.AddLODLable(ZUNOString("LODLabel1"));
  part.SetSelectedLOD(2);
  ZUNOJTInstanceNodeData instance;
  instance.SetChild(&part);
  ZUNOJTMetaNodeData meta;
  // The null child comes first, so the search has to skip it to reach the instance and, through
  // its child, the part.
  meta.AddChildPointer(nullptr);
  meta.AddChildPointer(&instance);
  ZUNOJTGroupNodeData group;
  group.AddChildPointer(&meta);

  int count = -1, selected = -1;
  ZUNODynamicArray<ZUNOString> a, s, c;
  EXPECT_TRUE(group.GetNumberOfLODs(count, selected, a, s, c));
  EXPECT_EQ(count, 2);  // no split angular values: the labels
  EXPECT_EQ(selected, 2);

  ZUNOJTGroupNodeData empty;
  EXPECT_FALSE(empty.GetNumberOfLODs(count, selected, a, s, c));
  ZUNOJTRangeLODNodeData range;
  ZUNOJTGroupNodeData withRange;
  withRange.AddChildPointer(&range);
  // selected still holds 2 from the part, so it is reset before the range node's 0 is checked.
  selected = -1;
  // A range LOD node ends the search with success even though it was given no children or labels
  // here.
  EXPECT_TRUE(withRange.GetNumberOfLODs(count, selected, a, s, c));
  EXPECT_EQ(selected, 0);
}

TEST(NodeIndexes, OutOfRangeGivesNull) {
  ZUNOJTGroupNodeData g, child;
  g.AddChildPointer(&child);
  EXPECT_EQ(g.GetChildCount(), 1);
  EXPECT_EQ(g.GetChildAt(0), &child);
  EXPECT_EQ(g.GetChildAt(1), nullptr);
  EXPECT_EQ(g.GetChildAt(-1), nullptr);
  ZUNOJTInstanceNodeData instance;  // no child list
  EXPECT_EQ(instance.GetChildCount(), 0);
  EXPECT_EQ(instance.GetChildAt(0), nullptr);

  ZUNOJTLateLoadedPropertyAtomData atom;
  g.AddLateLoadedPropertyAtom(&atom);
  EXPECT_EQ(g.GetNumberOfLateLoadedPropertyAtom(), 1);
  EXPECT_EQ(g.GetLateLoadedPropertyAtom(0), &atom);
  EXPECT_EQ(g.GetLateLoadedPropertyAtom(1), nullptr);
  EXPECT_EQ(g.GetLateLoadedPropertyAtom(-1), nullptr);
  EXPECT_TRUE(g.IsMetaDataSegment(4));
  EXPECT_FALSE(g.IsMetaDataSegment(1));
}

TEST(NodeAttributes, SetAttributesAppendsUnlessNoIdentifiers) {
  ZUNOJTGroupNodeData n;
  auto m = Material(0.1f);
  n.SetAttributes(ZUNODynamicArray<int>(), ZUNODynamicArray<ZUNOJTBaseAttributeData*>{m.get()});
  EXPECT_EQ(n.GetAttributePointers().GetSize(), 0);
  n.SetAttributes(ZUNODynamicArray<int>{12}, ZUNODynamicArray<ZUNOJTBaseAttributeData*>{m.get()});
  ASSERT_EQ(n.GetAttributePointers().GetSize(), 1);
  EXPECT_EQ(n.GetAttributeIDs()[0], 12);
}

TEST(NodeOwners, ReaderAndModelWalkUpDocumentDoesNot) {
  // The owner pointers are addresses of plain ints, so the nodes may store and return them but
  // must not follow them.
  int a = 0, b = 0;
  auto* readerA = reinterpret_cast<ZUNOJTReaderFile*>(&a);
  auto* modelB = reinterpret_cast<ZUNOJTDataDoc*>(&b);
  auto* docB = reinterpret_cast<ZUNOJTDocument*>(&b);
  ZUNOJTGroupNodeData root, mid;
  ZUNOJTPartNodeData leaf;
  mid.SetParent(&root);
  leaf.SetParent(&mid);
  EXPECT_EQ(leaf.GetJTReader(), nullptr);
  root.SetJTReader(readerA);
  root.SetJTDataDoc(modelB);
  root.SetJTDocument(docB);
  EXPECT_EQ(leaf.GetJTReader(), readerA);
  EXPECT_EQ(leaf.GetJTDataDoc(), modelB);
  EXPECT_EQ(leaf.GetJTDocument(), nullptr);
  root.SetJTDocument(nullptr);  // ignored
  EXPECT_EQ(root.GetJTDocument(), docB);
  root.SetJTReader(nullptr);    // stored
  // leaf returned readerA before, so null here shows that it asks its ancestors each time and
  // keeps no answer.
  EXPECT_EQ(leaf.GetJTReader(), nullptr);
}

TEST(NodeOptions, SelectedLODFollowsTheOption) {
  ZUNOJTGroupNodeData n;
  // The options are static and outlast a test, so values left by another test have to go first.
  ZUNOJTOptions::ResetForTest();
  n.SetSelectedLOD(2);
  n.UpdateSelctedShapeGUID();
  EXPECT_EQ(n.GetSelectedLOD(), 2);
  ZUNOOption lod(ZUNOString("LODIdentifier"), 5);
  ZUNOJTOptions::_pLODIdentifier = &lod;
  n.UpdateSelctedShapeGUID();
  EXPECT_EQ(n.GetSelectedLOD(), 5);
  // Must run before lod is destroyed at the end of the test, or the static pointer would refer to
  // a dead object.
  ZUNOJTOptions::ResetForTest();
}

namespace {
// Stands in for the external-file step, which sets the adopted root.
class AdoptingPartition : public ZUNOJTPartitionNodeData {
public:
  // The partition that opens the document of a root owns it.
  void Adopt(ZUNOJTBaseNodeData* root) {
    externalRoot_ = root;
    // The partition's smart pointer takes over the document, while root keeps only a plain pointer
    // to it.
    ownedDocument_.reset(root->GetJTDocument());
  }
};
}  // namespace

// Regression: a copy of a partition must not delete the document its source
// opened (ASan reports a double delete otherwise).
TEST(PartitionNode, CopyDoesNotTakeOverTheOpenedDocument) {
  ZUNOJTGroupNodeData root;
  root.SetJTDocument(new ZUNOJTDocument(true, false));
  auto* original = new AdoptingPartition();
  original->Adopt(&root);
  EXPECT_FALSE(original->IsReused());
  {
    ZUNOJTPartitionNodeData copy(*original);
    EXPECT_EQ(copy.GetExternalRoot(), &root);
    // The copy refers to the same external root but counts as reusing it, so its destructor at the
    // closing brace has to leave the document alone.
    EXPECT_TRUE(copy.IsReused());
  }
  delete original;  // deletes the document once
}
