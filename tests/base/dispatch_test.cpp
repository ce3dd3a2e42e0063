// Element dispatch by object type into the scene-graph container, and whole
// scene-graph segments read through the segment reader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ElementWriter.h"
#include "SceneGraphElements.h"
#include "TestReaders.h"
#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTBasePropertyAtomData.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"
#include "ZUNOJTTransformData.h"

namespace {

using testjt::Codec;
using testjt::ElementStream;

const JTVersion kVersions[] = {{8, 1, "JT8"}, {9, 5, "JT9"}, {10, 3, "JT10"}};
const _GUID kUnknown = testjt::GuidFromText("01234567-89ab-cdef-0123-456789abcdef");

enum class Filed { Node, Atom, Attribute };

struct Row {
  const char* name;
  _GUID type;
  Filed filed;
  int code;    // node type, atom type or attribute type
  bool toEnd;  // the dispatch moves to the element's end
  std::function<std::vector<uint8_t>(const JTVersion&, int)> data;
};

std::vector<Row> Rows() {
  const sg::Ids none;
  return {
      {"partition", jt::kPartitionNodeGuid, Filed::Node, 1, false,
       [=](const JTVersion& v, int id) { return sg::Partition(v, id, none, none); }},
      {"part", jt::kPartNodeGuid, Filed::Node, 4, false, [=](const JTVersion& v, int id) { return sg::Part(v, id, none, none); }},
      {"vertex shape", jt::kVertexShapeNodeGuid, Filed::Node, 10, false, sg::VertexShape},
      {"polyline shape", jt::kPolylineSetShapeNodeGuid, Filed::Node, 10, false, sg::PolylineShape},
      {"range LOD", jt::kRangeLODNodeGuid, Filed::Node, 7, false,
       [=](const JTVersion& v, int id) { return sg::RangeLOD(v, id, none, none); }},
      {"tri-strip shape", jt::kTriStripSetShapeNodeGuid, Filed::Node, 11, false, sg::VertexShape},
      {"meta node", jt::kMetaDataNodeGuid, Filed::Node, 5, false, [=](const JTVersion& v, int id) { return sg::Meta(v, id, none, none); }},
      {"instance", jt::kInstanceNodeGuid, Filed::Node, 3, false, [](const JTVersion& v, int id) { return sg::Instance(v, id, {}, 9); }},
      {"group", jt::kGroupNodeGuid, Filed::Node, 2, false, [=](const JTVersion& v, int id) { return sg::Group(v, id, none, none); }},
      {"float atom", jt::kFloatAtomGuid, Filed::Atom, 3, false, [](const JTVersion& v, int id) { return sg::FloatAtom(v, id, 1.5f); }},
      {"integer atom", jt::kIntegerAtomGuid, Filed::Atom, 2, false, [](const JTVersion& v, int id) { return sg::IntegerAtom(v, id, -7); }},
      {"string atom", jt::kStringAtomGuid, Filed::Atom, 1, false, [](const JTVersion& v, int id) { return sg::StringAtom(v, id, u"x"); }},
      {"object reference atom", jt::kObjectReferenceAtomGuid, Filed::Atom, 4, false,
       [](const JTVersion& v, int id) { return sg::ObjectReferenceAtom(v, id, 3); }},
      {"date atom", jt::kDateAtomGuid, Filed::Atom, 5, true,
       [](const JTVersion& v, int id) { return sg::DateAtom(v, id, {2021, 0, 5, 9, 3, 7}); }},
      {"late-loaded atom", jt::kLateLoadedAtomGuid, Filed::Atom, 6, false,
       [](const JTVersion& v, int id) { return sg::LateLoadedAtom(v, id, testjt::GuidFromText("11111111-2222-3333-4444-555555555555"), 2); }},
      {"line style", jt::kLineStyleAttributeGuid, Filed::Attribute, 0, false, sg::LineStyle},
      {"material", jt::kMaterialAttributeGuid, Filed::Attribute, 1, false,
       [](const JTVersion& v, int id) { return sg::Material(v, id, 1, 0, 0); }},
      {"texture image", jt::kTextureImageAttributeGuid, Filed::Attribute, 2, true, sg::TextureImage},
      {"palette map", jt::kPaletteMapAttributeGuid, Filed::Attribute, 4, true, sg::PaletteMap},
      {"switch", jt::kSwitchNodeGuid, Filed::Node, 8, false, [=](const JTVersion& v, int id) { return sg::Switch(v, id, none, none); }},
  };
}

// Each row reaches its container member with the element's object ID; the
// dispatch leaves the reader where a "left" reader stopped and moves past
// the trailing bytes for the others.
TEST(Dispatch, EveryRowReachesItsMember) {
  constexpr size_t kTrailing = 5;
  for (const JTVersion& v : kVersions) {
    for (const Row& row : Rows()) {
      SCOPED_TRACE(std::string(v.name) + " " + row.name);
      const int id = 40;
      ElementStream s(v.major);
      s.Element(row.type, id, sg::Plus(row.data(v, id), kTrailing));
      const size_t end = s.size();
      s.End();
      auto r = MemReader(s.bytes(), v.major, v.minor);
      ZUNOJTLSGData lsg;
      EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, &lsg), row.type);
      EXPECT_FALSE(r->HasOverrun());
      EXPECT_EQ(r->Tell(), row.toEnd ? end : end - kTrailing);
      switch (row.filed) {
        case Filed::Node: {
          ZUNOJTBaseNodeData* n = lsg.FindNodeByID(id);
          ASSERT_NE(n, nullptr);
          EXPECT_EQ(n->GetNodeType(), row.code);
          EXPECT_EQ(lsg.GetReadOrder().GetSize(), 1);
          break;
        }
        case Filed::Atom: {
          ZUNOJTBasePropertyAtomData* a = lsg.FindPropertyAtomByID(id);
          ASSERT_NE(a, nullptr);
          EXPECT_EQ(a->GetAtomType(), row.code);
          break;
        }
        case Filed::Attribute: {
          ZUNOJTBaseAttributeData* a = lsg.FindAttrByID(id);
          ASSERT_NE(a, nullptr);
          EXPECT_EQ(a->GetAttributeType(), row.code);
          break;
        }
      }
    }
  }
}

// The transform reads its cells as F64 only when the payload length it is
// handed leaves exactly 8 bytes per stored cell.
TEST(Dispatch, TransformGetsThePayloadLength) {
  for (const JTVersion& v : kVersions) {
    SCOPED_TRACE(v.name);
    ElementStream s(v.major);
    s.Element(jt::kTransformAttributeGuid, 41, sg::Transform(v, 41, 0x8421, {2.0, 3.0, 4.0, 9.0}));
    auto r = MemReader(s.bytes(), v.major, v.minor);
    ZUNOJTLSGData lsg;
    ZUNOJTTools::ReadfullElement(r.get(), nullptr, &lsg);
    auto* t = dynamic_cast<ZUNOJTTransformData*>(lsg.FindAttrByID(41));
    ASSERT_NE(t, nullptr);
    const double expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t->GetMatrix()[i], expected[i]) << i;
    EXPECT_EQ(r->GetRemaining(), 0u);
  }
}

TEST(Dispatch, WrappedElementTakesItsObjectIdByVersion) {
  for (const JTVersion& v : kVersions) {
    SCOPED_TRACE(v.name);
    ElementStream s(v.major);
    // JT 8 nodes take their ID from their own data (7); from JT 9 the real
    // header's ID (8) is used, never the wrapper's (99).
    s.Wrapped(jt::kGroupNodeGuid, 99, 8, sg::Group(v, 7, {}, {}));
    auto r = MemReader(s.bytes(), v.major, v.minor);
    ZUNOJTLSGData lsg;
    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, &lsg), jt::kGroupNodeGuid);
    EXPECT_NE(lsg.FindNodeByID(v.major >= 9 ? 8 : 7), nullptr);
    EXPECT_EQ(lsg.FindNodeByID(99), nullptr);
    EXPECT_EQ(r->GetRemaining(), 0u);
  }
}

// A JT 9 B-Rep element without entities, and an empty Wireframe Rep element.
std::vector<uint8_t> EmptyBrep() {
  ByteWriter w;
  w.u16(1).u32(0);                          // version, not kept
  for (int i = 0; i < 11; ++i) w.i32(0);    // topological and geometric counts
  w.f64(0).f64(0).f64(0).f64(0);            // CoordF64 and F64, not kept
  return w.bytes();
}
std::vector<uint8_t> EmptyWireframe() {
  ByteWriter w;
  w.u16(1).i32(0).i32(0);  // version, free-curve count, MCS curve count
  w.i32(9).u32(0);         // not kept, CAD-tag flag
  return w.bytes();
}

TEST(Dispatch, BrepElementsOnlyWithAHolder) {
  for (const _GUID& type : {jt::kBrepElementGuid, jt::kWireframeElementGuid}) {
    ElementStream s(9);
    s.Element(type, 1, sg::Plus(type == jt::kBrepElementGuid ? EmptyBrep() : EmptyWireframe(), 9));
    auto r = MemReader(s.bytes(), kVersions[1].major, kVersions[1].minor);
    ZUNOJTBrepData brep;
    ZUNOJTLSGData lsg;
    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), &brep, &lsg), type);
    EXPECT_EQ(r->GetRemaining(), 0u);  // moved to the element's end
    EXPECT_EQ(lsg.GetReadOrder().GetSize(), 0);
  }
  // A holder alone skips scene-graph elements.
  ElementStream s(9);
  s.Element(jt::kGroupNodeGuid, 3, sg::Group(kVersions[1], 3, {}, {}));
  auto r = MemReader(s.bytes(), kVersions[1].major, kVersions[1].minor);
  ZUNOJTBrepData brep;
  EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), &brep, nullptr), jt::kGroupNodeGuid);
  EXPECT_EQ(r->GetRemaining(), 0u);
}

// The scene-graph segment of the fixture: three partitions, two parts (one
// wrapped), an element of unknown type, a palette map followed by bytes its
// reader does not read, the end marker, two property atoms, the end marker
// and the property table.
std::vector<uint8_t> SceneGraphStream(const JTVersion& v) {
  ElementStream s(v.major);
  s.Element(jt::kPartitionNodeGuid, 1, sg::Partition(v, 1, {10}, {2, 3, 4}));
  s.Wrapped(jt::kPartNodeGuid, 900, 2, sg::Part(v, 2, {}, {}));
  s.Element(jt::kPartitionNodeGuid, 3, sg::Partition(v, 3, {}, {5}, u"sub.jt"));
  s.Element(kUnknown, 77, std::vector<uint8_t>(13, 0xEE));
  s.Element(jt::kPartitionNodeGuid, 4, sg::Partition(v, 4, {}, {}));
  s.Element(jt::kPaletteMapAttributeGuid, 10, sg::Plus(sg::PaletteMap(v, 10), 7));
  s.Element(jt::kPartNodeGuid, 5, sg::Part(v, 5, {}, {}));
  s.End();
  s.Element(jt::kStringAtomGuid, 20, sg::StringAtom(v, 20, u"JT_PROP_NAME"));
  s.Element(jt::kStringAtomGuid, 21, sg::StringAtom(v, 21, u"wheel"));
  s.End();
  s.Raw(testjt::PropertyTable({{1, {{20, 21}}}}));
  return s.bytes();
}

TEST(SceneGraphSegment, FixtureThroughZlibAndLzma) {
  for (const JTVersion& v : {kVersions[0], kVersions[1]}) {
    for (Codec codec : {Codec::Zlib, Codec::Xz}) {
      SCOPED_TRACE(std::string(v.name) + (codec == Codec::Zlib ? " zlib" : " lzma"));
      auto segment = testjt::CompressedData(SceneGraphStream(v), codec);
      segment.insert(segment.end(), {0x11, 0x22});  // the next segment's bytes
      auto outer = MemReader(segment, v.major, v.minor);
      ZUNOJTLSGData lsg;
      ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(outer.get(), nullptr, &lsg, 1);
      EXPECT_EQ(info.partitionCount, 3);
      EXPECT_EQ(info.partCount, 2);
      EXPECT_EQ(outer->Tell(), segment.size() - 2);
      EXPECT_EQ(lsg.GetReadOrder(), (ZUNODynamicArray<int>{1, 2, 3, 4, 5}));
      for (int id = 1; id <= 5; ++id) EXPECT_NE(lsg.FindNodeByID(id), nullptr) << id;
      EXPECT_NE(lsg.FindAttrByID(10), nullptr);
      EXPECT_NE(lsg.FindPropertyAtomByID(20), nullptr);
      EXPECT_NE(lsg.FindPropertyAtomByID(21), nullptr);
      EXPECT_EQ(lsg.FindNodeByID(77), nullptr);
      // Read from where the second loop stopped: the element stream ended right.
      EXPECT_EQ(lsg.GetPropertyTable(), (ZUNODynamicArray<int>{1, 20, 21, 0}));
    }
  }
}

TEST(SceneGraphSegment, UncompressedOrBrokenDataFilesNothing) {
  const JTVersion& v = kVersions[1];
  auto stream = SceneGraphStream(v);
  auto zlib = testjt::Compress(stream, Codec::Zlib);
  zlib[zlib.size() / 2] ^= 0x33;
  for (const auto& segment : {testjt::LogicalData(0, 0, stream), testjt::LogicalData(2, 2, zlib)}) {
    auto outer = MemReader(segment, v.major, v.minor);
    ZUNOJTLSGData lsg;
    ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(outer.get(), nullptr, &lsg, 1);
    EXPECT_EQ(info.partitionCount, 0);
    EXPECT_EQ(info.partCount, 0);
    EXPECT_EQ(lsg.GetReadOrder().GetSize(), 0);
    EXPECT_EQ(lsg.GetPropertyTable().GetSize(), 0);  // read with no reader
  }
}

TEST(SceneGraphSegment, WithoutContainerEveryElementIsSkipped) {
  for (const JTVersion& v : {kVersions[0], kVersions[1]}) {
    auto outer = MemReader(testjt::CompressedData(SceneGraphStream(v), Codec::Zlib), v.major, v.minor);
    ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(outer.get(), nullptr, nullptr, 1);
    EXPECT_EQ(info.partitionCount, 3);
    EXPECT_EQ(info.partCount, 2);
  }
}

}  // namespace
