// The per-file model: answers of a new model, lookups, colours, the
// property-name map, shapes, B-reps and what the model owns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "ElementWriter.h"
#include "JTFormatConstants.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTData.h"
#include "ZUNOJTEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTools.h"
#include "SceneGraphElements.h"

namespace {

// Only the first field varies, so two of these GUIDs are equal exactly when their numbers are.
_GUID G(uint32_t d1) { return _GUID{d1, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}; }

// The caller owns the result. No terminator is written: count alone gives the length, and an empty
// text has count 0 and asks for zero bytes.
MbString* Text(const std::u16string& s) {
  auto* m = new MbString();
  m->count = static_cast<int32_t>(s.size());
  m->units = static_cast<uint16_t*>(JTMemoryAlloc(s.size() * 2));
  for (size_t i = 0; i < s.size(); ++i) m->units[i] = s[i];
  return m;
}

ZUNOJTShapeLODHandle Lod(uint32_t segment) {
  ZUNOJTShapeLODHandle h(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
  h->SetSegmentGUID(G(segment));
  return h;
}

TEST(Model, NewModelAnswers) {
  ZUNOJTData m(true, false, true);
  EXPECT_EQ(m.GetNumberofData(), 0);
  EXPECT_EQ(m.GetBrepCount(), 0);
  EXPECT_EQ(m.GetWireFramesCount(), 0);
  EXPECT_EQ(m.GetShapeCount(), 0);
  EXPECT_EQ(m.GetNumberOfBodies(), 0);
  EXPECT_EQ(m.GetNumberOfVisualizationRootChildren(), 0);
  EXPECT_EQ(m.GetPMIData(), nullptr);
  EXPECT_EQ(m.GetLSGData(), nullptr);
  EXPECT_EQ(m.GetComponents(), nullptr);
  _GUID g = G(1);
  EXPECT_FALSE(m.FindShapeByGUID(g).IsValid());
  ZUNODynamicArray<ZUNOJTMetaData*> uda;
  // True does not mean that something was found; the array stays empty.
  EXPECT_TRUE(m.GetUDAMetaData(uda));
  EXPECT_EQ(uda.GetSize(), 0);
  ZUNOString type;
  m.GetType(type);
  EXPECT_EQ(type, ZUNOString("JTDocument"));
  EXPECT_FALSE(m.IsThreadSafe());
}

// Bodies by identifier are not the model's to give: 0x1000005 either way,
// with a B-rep present too, and the GUID left as it was.
TEST(Model, BodyAndGuidByIdentifierAreNotProvided) {
  ZUNOJTData m(true, false, true);
  auto* brep = new ZUNOJTBrepData();
  brep->SetSegmentGUID(G(7));
  m.AddBrep(brep);
  ZUNOString type("BRep");
  ZUNOIdentifier id(brep, &type, nullptr, ZUNOString("ZUNOJTBrepData"), ZUNOIdentifierCastHandle());
  // G(7) is the GUID of the B-rep just added, so a working lookup would have a match to return.
  // The last call goes through the base type and must give the same answer.
  EXPECT_EQ(m.GetBodyFromGUID(G(7), id), 0x1000005u);
  _GUID out = G(3);
  EXPECT_EQ(m.GetGUIDFromBody(id, out), 0x1000005u);
  EXPECT_EQ(out, G(3));
  ZUNOJTDataDoc& base = m;
  EXPECT_EQ(base.GetGUIDFromBody(id, out), 0x1000005u);
  EXPECT_EQ(out, G(3));
}

TEST(Model, GetDataIsAlwaysEmptyAndIndexedGettersAreChecked) {
  ZUNOJTData m(true, false, true);
  ZUNOJTEntityPtr entity(new ZUNOJTEntity());
  EXPECT_EQ(m.SetData(entity), 0u);
  EXPECT_EQ(m.GetNumberofData(), 1);
  // The output starts out valid, so finding it empty shows that GetData clears it, although the
  // model holds an entity and the status is 0.
  ZUNOJTEntityPtr out = entity;
  EXPECT_EQ(m.GetData(out), 0u);
  EXPECT_FALSE(out.IsValid());

  ZUNOJTEntityPtr byIndex;
  EXPECT_EQ(m.GetDataByIndex(0, byIndex), 0u);
  EXPECT_EQ(byIndex, entity);
  // With one entity stored only index 0 is valid, and 1 is the first index past the end. A bad
  // index gives a status and leaves the output alone in GetDataByIndex, while the other getters
  // answer with null or something empty.
  for (int bad : {-1, 1, 1000}) {
    SCOPED_TRACE(bad);
    ZUNOJTEntityPtr untouched = entity;
    EXPECT_EQ(m.GetDataByIndex(bad, untouched), 0x1000001u);
    EXPECT_EQ(untouched, entity);
    EXPECT_EQ(m.GetBrep(bad), nullptr);
    EXPECT_EQ(m.GetWireFrame(bad), nullptr);
    EXPECT_EQ(m.GetShape(bad).GetSize(), 0);
    EXPECT_FALSE(m.GetFreeCurveAt(bad).IsValid());
    EXPECT_FALSE(m.GetFreePointAt(bad).IsValid());
    EXPECT_EQ(m.GetMetaData(bad), nullptr);
  }
  m.AddFreePoint(entity);
  int zero = 0, one = 1;
  EXPECT_EQ(m.GetFreePointAt(zero), entity);
  EXPECT_FALSE(m.GetFreePointAt(one).IsValid());
}

TEST(Model, GetHeaderLeavesTheLODTexts) {
  ZUNOJTData m(true, false, true);
  HeaderInfo in;
  in.fileName = ZUNOString("a.jt");
  in.reserved = 7;
  in.version = ZUNOString("9.5");
  in.documentType = ZUNOString("Part");
  in.units = ZUNOString("Millimeter");
  in.lodCount = ZUNOString("9");
  m.SetHeaderInfo(in);
  EXPECT_TRUE(m.GetHeaderInfo().lodCount.isEmpty());  // not copied in either
  HeaderInfo out;
  // The LOD texts are left out in both directions. The "9" given to SetHeaderInfo is not stored,
  // and GetHeader keeps the "3" and "1" the caller had, while the other five fields are copied.
  out.lodCount = ZUNOString("3");
  out.currentLodId = ZUNOString("1");
  EXPECT_EQ(m.GetHeader(out), 0u);
  EXPECT_EQ(out.fileName, ZUNOString("a.jt"));
  EXPECT_EQ(out.reserved, 7);
  EXPECT_EQ(out.version, ZUNOString("9.5"));
  EXPECT_EQ(out.documentType, ZUNOString("Part"));
  EXPECT_EQ(out.units, ZUNOString("Millimeter"));
  EXPECT_EQ(out.lodCount, ZUNOString("3"));
  EXPECT_EQ(out.currentLodId, ZUNOString("1"));
  ZUNOString docType;
  m.GetDocumentType(docType);
  EXPECT_EQ(docType, ZUNOString("Part"));
}

TEST(Model, TrimmedName) {
  // The semicolon and what follows it go, and so does the last dot with its ending: "part1.jt;2"
  // becomes "part1", while "asm.rev.jt" loses only ".jt". A name that is nothing but an ending
  // becomes empty.
  struct Case {
    std::u16string in, out;
  } cases[] = {{u"part;1.2", u"part"}, {u"asm.rev.jt", u"asm.rev"}, {u"", u""},
               {u"plain", u"plain"}, {u"part1.jt;2", u"part1"}, {u".jt", u""}};
  ZUNOJTData m(true, false, true);
  for (const auto& c : cases) {
    std::unique_ptr<MbString> text(Text(c.in));
    // The starting text separates two cases: an empty input clears the output, a null input leaves
    // it as it was.
    ZUNOString out("unchanged");
    m.GetTrimmedName(text.get(), out);
    EXPECT_EQ(out, ZUNOString(c.out)) << ZUNOString(c.in).toUTF8();
  }
  ZUNOString out("unchanged");
  m.GetTrimmedName(nullptr, out);
  EXPECT_EQ(out, ZUNOString("unchanged"));
}

TEST(Model, DocumentColor) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Values are limited to 0 to 1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127,
  // 0.999 gives 254.745 and so 254. NaN becomes 0. The limits must come before the conversion,
  // since turning NaN or 1e30 into an integer is undefined in C++.
  struct Case {
    const char* name;
    RGBA in;
    unsigned short out[4];
  } cases[] = {
      {"in range", {1.0f, 0.5f, 0.0f, 1.0f}, {255, 127, 0, 255}},
      {"NaN", {nan, 0.5f, nan, 1.0f}, {0, 127, 0, 255}},
      {"negative", {-1.0f, 0.25f, -0.0f, 1.0f}, {0, 63, 0, 255}},
      {"above one", {2.0f, 1e30f, 0.999f, 1.0f}, {255, 255, 254, 255}},
  };
  ZUNOJTData m(true, false, true);
  unsigned short out[4] = {9, 9, 9, 9};
  // Until a colour is set, the call reports 0x1000001 and leaves the caller's array alone.
  EXPECT_EQ(m.GetDocumentColor(out), 0x1000001u);
  EXPECT_EQ(out[0], 9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.SetDocumentColor(c.in);
    ASSERT_EQ(m.GetDocumentColor(out), 0u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out[i]) << i;
  }
}

TEST(Model, PropertyNameMap) {
  ZUNOJTData m(true, false, true);
  // The model owns both objects once they are added, and the name map only points at them, so the
  // test deletes neither.
  ZUNOJTMetaData* a = new ZUNOJTMetaData();
  ZUNOJTMetaData* b = new ZUNOJTMetaData();
  m.AddMetaData(a);
  m.AddMetaData(b);
  // The separator is the two characters backslash and zero, not a null character. The key is what
  // stands between the first and the second separator, so the first name gives "hole-7". Two
  // separators in a row give an empty key, which is filed too; a name without a separator is not
  // filed.
  struct Case {
    const char* name;
    ZUNOJTMetaData* object;
    const char* key;  // null: not filed
  } cases[] = {
      {"owner\\0hole-7\\0rest", a, "hole-7"},
      {"other\\0hole-7\\0more", b, "hole-7"},  // present: keeps the first object
      {"x\\0tail", b, "tail"},                 // no second separator: to the end
      {"no separator", b, nullptr},
      {"\\0\\0empty", b, ""},
  };
  for (const auto& c : cases) {
    ZUNOString name(c.name);
    ZUNOJTMetaData* object = c.object;
    m.SetPropertyNameVsMetaDataMap(name, object);
  }
  auto lookup = [&](const char* key) {
    ZUNOString k(key);
    ZUNOJTMetaData* out = nullptr;
    m.GetPropertyNameVsMetaDataMapInfo(k, out);
    return out;
  };
  EXPECT_EQ(lookup("hole-7"), a);
  EXPECT_EQ(lookup("tail"), b);
  EXPECT_EQ(lookup(""), b);
  EXPECT_EQ(lookup("no separator"), nullptr);
  EXPECT_EQ(lookup("separator"), nullptr);
}

TEST(Model, ShapesByGuid) {
  ZUNOJTData m(true, false, true);
  // The empty handle in the middle has to be passed over by the search, as the shape with GUID 2
  // comes after it.
  ZUNODynamicArray<ZUNOJTShapeLODHandle> group1{Lod(1), ZUNOJTShapeLODHandle(), Lod(2)};
  ZUNODynamicArray<ZUNOJTShapeLODHandle> group2{Lod(3), Lod(2)};
  m.AddShape(group1);
  m.AddShape(group2);
  EXPECT_EQ(m.GetShapeCount(), 2);
  _GUID two = G(2), three = G(3), four = G(4);
  EXPECT_EQ(m.FindShapeByGUID(two), group1[2]);  // first match in order
  EXPECT_EQ(m.FindShapeByGUID(three), group2[0]);
  EXPECT_FALSE(m.FindShapeByGUID(four).IsValid());

  // Each request list gives one result list, in the same order and empty if nothing matches.
  // Unknown GUIDs leave no gap: {3, 4, 1} gives the shapes 3 and 1, so positions inside a result
  // need not match those in the request.
  ZUNODynamicArray<ZUNODynamicArray<_GUID>> lists{{G(4), G(9)}, {G(3), G(4), G(1)}, {}};
  auto shapes = m.GetShapes(lists);
  ASSERT_EQ(shapes.GetSize(), 3);
  EXPECT_EQ(shapes[0].GetSize(), 0);
  ASSERT_EQ(shapes[1].GetSize(), 2);
  EXPECT_EQ(shapes[1][0], group2[0]);
  EXPECT_EQ(shapes[1][1], group1[0]);
  EXPECT_EQ(shapes[2].GetSize(), 0);
}

TEST(Model, BrepsThenWireframesByGuid) {
  ZUNOJTData m(true, false, true);
  auto holder = [](uint32_t g) {
    auto* b = new ZUNOJTBrepData();
    b->SetSegmentGUID(G(g));
    return b;
  };
  ZUNOJTBrepData* b1 = holder(1);
  ZUNOJTBrepData* b2 = holder(2);
  ZUNOJTBrepData* w2 = holder(2);
  ZUNOJTBrepData* w3 = holder(3);
  // The wireframes are added first, yet GUID 2, which both lists hold, finds the B-rep b2. The
  // order of search is fixed and does not follow the order of adding; GUID 3 is found only among
  // the wireframes.
  m.AddWireFrame(w2);
  m.AddWireFrame(w3);
  m.AddBrep(b1);
  m.AddBrep(b2);
  _GUID one = G(1), two = G(2), three = G(3), four = G(4);
  EXPECT_EQ(m.FindBrepByGUID(one), b1);
  EXPECT_EQ(m.FindBrepByGUID(two), b2);
  EXPECT_EQ(m.FindBrepByGUID(three), w3);
  EXPECT_EQ(m.FindBrepByGUID(four), nullptr);
  EXPECT_EQ(m.GetBrep(1), b2);
  EXPECT_EQ(m.GetWireFrame(0), w2);
  // The model deletes all four (ASan checks for leaks and double deletes).
}

TEST(Model, MetaDataSelectedByElementGuid) {
  ZUNOJTData m(true, false, true);
  auto meta = [](const _GUID& element) {
    auto* md = new ZUNOJTMetaData();
    _GUID g = element;
    // Reading with a null first argument is used here just to give the object its element GUID, by
    // which the model sorts it.
    md->ReadConcreteMetaData(nullptr, g);
    return md;
  };
  ZUNOJTMetaData* uda1 = meta(jt::kPropertyProxyMetaDataGuid);
  ZUNOJTMetaData* pmi = meta(jt::kPMIManagerMetaDataGuid);
  ZUNOJTMetaData* uda2 = meta(jt::kPropertyProxyMetaDataGuid);
  ZUNOJTMetaData* pmi2 = meta(jt::kPMIManagerMetaDataGuid);
  for (ZUNOJTMetaData* md : {uda1, pmi, uda2, pmi2}) m.AddMetaData(md);
  // Of the two PMI objects the first one added is returned; the second can be reached only by
  // index.
  EXPECT_EQ(m.GetPMIData(), pmi);
  // The array starts with one null entry, so two matches make 3 entries, with the matches at 1 and
  // 2.
  ZUNODynamicArray<ZUNOJTMetaData*> uda{nullptr};
  EXPECT_TRUE(m.GetUDAMetaData(uda));
  ASSERT_EQ(uda.GetSize(), 3);  // appended after what was there
  EXPECT_EQ(uda[1], uda1);
  EXPECT_EQ(uda[2], uda2);
  EXPECT_EQ(m.GetMetaData(3), pmi2);
  EXPECT_EQ(m.GetMetaData(4), nullptr);
}

TEST(Model, FilePathMapReleasedOnlyByTheRoot) {
  for (bool root : {true, false}) {
    SCOPED_TRACE(root);
    auto map = std::make_shared<ZUNOJTFilePathVsJTDocumentMap>();
    // Twenty entries make the map grow beyond 17 slots. Releasing it must bring it back to 17 as
    // well as empty it, so a check of the size alone would not do.
    for (int i = 0; i < 20; ++i) map->Insert(ZUNOString("f") + ZUNOString(std::string(1, char('a' + i))), nullptr);
    ASSERT_GT(map->GetSlotCount(), 17);
    ZUNOJTData m(true, false, root);
    m.SetFilePathVsDocumentMap(map);
    m.ReleaseFilePathMapIfRoot();
    EXPECT_EQ(map->GetSize(), root ? 0 : 20);
    EXPECT_EQ(map->GetSlotCount() == 17, root);
    // The map is emptied in place and the model keeps its pointer, so everyone who shares the map
    // sees it empty. A model that is not the root must leave the 20 entries for the others.
    EXPECT_EQ(m.GetFilePathVsDocumentMap().get(), map.get());
  }
}

TEST(Model, LODListsBodyFaceColoursAndVisualEntity) {
  ZUNOJTData m(true, false, true);
  ZUNODynamicArray<ZUNOString> a{ZUNOString("coarse")}, b{ZUNOString("1"), ZUNOString("2")}, c;
  m.AddLODInfoDetails(a, b, c);
  // All three outputs are replaced, not extended: "old" disappears even from z, whose stored list
  // is empty.
  ZUNODynamicArray<ZUNOString> x{ZUNOString("old")}, y, z{ZUNOString("old")};
  m.GetLODInfoDetails(x, y, z);
  EXPECT_EQ(x, a);
  EXPECT_EQ(y, b);
  EXPECT_EQ(z.GetSize(), 0);

  // The outer index is the body, the next one the face, with four values per face. Body 1 has two
  // faces. Index 2 equals the number of bodies, so it is refused and the caller's {42} stays.
  ZUNOJTDataDoc::BodyFaceColorData data{{{1, 2, 3, 4}}, {{5, 6, 7, 8}, {9, 10, 11, 12}}};
  EXPECT_EQ(m.SetBodyFaceColorData(data), 0u);
  std::vector<std::vector<unsigned short>> faces{{42}};
  int index = 2;
  EXPECT_EQ(m.GetBodyFaceColorData(index, faces), 0x1000001u);
  EXPECT_EQ(faces, (std::vector<std::vector<unsigned short>>{{42}}));
  index = 1;
  EXPECT_EQ(m.GetBodyFaceColorData(index, faces), 0u);
  EXPECT_EQ(faces, data[1]);

  ZUNOJTVisualEntityHandle empty;
  EXPECT_EQ(m.SetVisualEntity(empty), 0x1000001u);
}

TEST(Model, PrintCompName) {
  // The recorder is shared between tests, so it is cleared before events are counted. A model
  // without a name prints nothing.
  ZUNOEventRecorder::Clear();
  ZUNOJTData m(true, false, true);
  m.PrintCompName();
  EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Warning), 0u);
  ZUNOString name("bracket");
  m.SetName(name);
  m.PrintCompName();
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Warning), std::vector<std::string>{"Component Name: bracket\n"});
  EXPECT_EQ(m.GetCompName(), name);
}

}  // namespace

namespace {

// A scene graph read from a segment: partition 1 -> part 2, the part named
// "bolt" and pointing at the B-rep segment `brep`.
ZUNOJTLSGData* SceneGraph(const _GUID& brep) {
  // The order of the parts matters: node elements up to the first end mark, property atoms up to
  // the second, then the table that ties them together. The caller gets a raw pointer and has to
  // delete it or pass it to a model that owns it.
  const JTVersion v{9, 5, "JT9"};
  testjt::ElementStream s(9);
  s.Element(jt::kPartitionNodeGuid, 1, sg::Partition(v, 1, {}, {2}));
  s.Element(jt::kPartNodeGuid, 2, sg::Part(v, 2, {}, {}));
  s.End();
  s.Element(jt::kStringAtomGuid, 10, sg::StringAtom(v, 10, u"JT_LLPROP_BREP"));
  s.Element(jt::kLateLoadedAtomGuid, 11, sg::LateLoadedAtom(v, 11, brep, 2));
  s.Element(jt::kStringAtomGuid, 12, sg::StringAtom(v, 12, u"JT_PROP_NAME"));
  s.Element(jt::kStringAtomGuid, 13, sg::StringAtom(v, 13, u"bolt"));
  s.End();
  // Node 2 gets two pairs of key atom and value atom: 10 with 11, the B-rep segment, and 12 with
  // 13, the name "bolt".
  s.Raw(testjt::PropertyTable({{2, {{10, 11}, {12, 13}}}}));
  ByteWriter w;
  w.raw(testjt::CompressedData(s.bytes(), testjt::Codec::Zlib));
  ZUNOJTReaderMemory outer(w.allocCopy(), static_cast<int>(w.size()), 9, 5);
  auto* lsg = new ZUNOJTLSGData();
  ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(&outer, nullptr, lsg, 1);
  // The tree is built from what ReadData returned, so the two calls must run in this order.
  lsg->BuildLSGTree(info);
  return lsg;
}

// ASan checks that each scene graph is deleted exactly once.
TEST(Model, SceneGraphOwnedOnlyWhenFromFile) {
  for (bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile);
    // The inner block ends the model before the scene graph is deleted by hand. If the model had
    // deleted a graph it does not own, that would show as a double delete.
    ZUNOJTLSGData* lsg = SceneGraph(G(1));
    {
      ZUNOJTData m(true, false, true);
      EXPECT_FALSE(m.IsMonolithicFile());
      m.SetLSGData(lsg);
      m.SetFlagLSGFromFile(fromFile);
      EXPECT_TRUE(m.IsMonolithicFile());
    }
    if (!fromFile) delete lsg;
  }
  for (bool fromFile : {true, false}) {
    ZUNOJTLSGData* lsg = SceneGraph(G(1));
    ZUNOJTData m(true, false, true);
    m.SetLSGData(lsg);
    m.SetFlagLSGFromFile(fromFile);
    m.ClearLSGData();
    // A graph from a file is deleted and the pointer set to null; one from elsewhere is left
    // alone, pointer included.
    EXPECT_EQ(m.GetLSGData(), fromFile ? nullptr : lsg);
    if (!fromFile) {
      // The model outlives the graph here, so it is detached first and the model is not left with
      // a dangling pointer.
      m.SetLSGData(nullptr);
      delete lsg;
    }
  }
}

TEST(Model, BrepAttributesFromTheSceneGraph) {
  ZUNOJTData m(true, false, true);
  m.SetLSGData(SceneGraph(G(7)));
  m.SetFlagLSGFromFile(true);
  auto* brep = new ZUNOJTBrepData();
  brep->SetSegmentGUID(G(7));
  auto* other = new ZUNOJTBrepData();
  other->SetSegmentGUID(G(8));
  auto* wire = new ZUNOJTBrepData();
  wire->SetSegmentGUID(G(7));
  m.AddBrep(brep);
  m.AddBrep(other);
  m.AddWireFrame(wire);
  // B-reps and wireframes are matched to the part by segment GUID. Both holders of G(7) take the
  // part's name, while G(8) matches nothing and stays unnamed. The graph carries no layer
  // property, and the layer reads -1.
  m.UpdateBrepAttr();
  EXPECT_EQ(brep->GetName(), ZUNOString("bolt"));
  EXPECT_EQ(wire->GetName(), ZUNOString("bolt"));
  EXPECT_EQ(other->GetName(), ZUNOString());
  EXPECT_EQ(brep->GetLayer(), -1);
}

TEST(Model, MetaDataPairsFromANode) {
  ZUNOJTData m(true, false, true);
  ZUNOJTPartNodeData part;
  part.AddMetaDataGUIDAndName(G(1), ZUNOString("a"));
  part.AddMetaDataGUIDAndName(G(2), ZUNOString("b"));
  m.AddMetaDataGUIDsVsName(part);
  // Pairs are appended without a check for repeats, so the second call makes the list a, b, a, b:
  // entry 1 has GUID 2 and entry 3 is "b" again.
  m.AddMetaDataGUIDsVsName(part);
  auto pairs = m.GetMetaDataGUIDsVsName();
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[1].first, G(2));
  EXPECT_EQ(pairs[3].second, ZUNOString("b"));
}

}  // namespace
