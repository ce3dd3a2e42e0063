// The PMI Manager Meta Data element read into ZUNOJTMetaData: block order
// and version layouts, the entity-type dispatch, polygon data, CAD-tag ID
// replacement, the exported single-block readers, and bad input (truncation,
// hostile counts, failing packets). Fixtures come from the test-side element
// writer; expected values from the element layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "MetaDataAccess.h"
#include "PMIElementWriter.h"
#include "TestReaders.h"
#include "ZUNOEvents.h"
#include "ZUNOJTAssociation.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTModelView.h"
#include "ZUNOJTPMIPolygonData.h"
#include "ZUNOJTPMIPolyline.h"
#include "ZUNOJTReaderMemory.h"

namespace {
using Access = ZUNOJTMetaDataTestAccess;
using pmiw::Entity;

const _GUID kPMIManager = jt::kPMIManagerMetaDataGuid;
const _GUID kOther = jt::kPropertyProxyMetaDataGuid;

// Bytes after the element that no read may touch.
constexpr uint8_t kSentinel[] = {0xEE, 0xEE, 0xEE, 0xEE};

std::vector<uint8_t> WithSentinel(const ByteWriter& w) {
  std::vector<uint8_t> b = w.bytes();
  b.insert(b.end(), std::begin(kSentinel), std::end(kSentinel));
  return b;
}

// Reads the element (a PMI Manager GUID) from a fresh reader over bytes.
// Returns the reader position afterwards.
uint64_t ReadPMI(ZUNOJTMetaData& m, const std::vector<uint8_t>& bytes, int major = 10) {
  auto r = MemReader(bytes, major);
  _GUID g = kPMIManager;
  m.ReadConcreteMetaData(r.get(), g);
  return r->Tell();
}
uint64_t ReadPMI(ZUNOJTMetaData& m, const ByteWriter& w, int major = 10) { return ReadPMI(m, w.bytes(), major); }

std::vector<int> EntityTypes(const ZUNOJTMetaData& m) {
  std::vector<int> types;
  for (int i = 0; i < m.GetGenericEntsCount(); ++i) types.push_back(m.GetGenericEnts(i)->GetEntityType());
  return types;
}

std::vector<int> EntityIDs(const ZUNOJTMetaData& m) {
  std::vector<int> ids;
  for (int i = 0; i < m.GetGenericEntsCount(); ++i) ids.push_back(m.GetGenericEnts(i)->GetID());
  return ids;
}

std::vector<int> ModelViewIDs(const ZUNOJTMetaData& m) {
  std::vector<int> ids;
  for (const ZUNOJTModelView* v : Access::ModelViews(m)) ids.push_back(v->GetID());
  return ids;
}

int SegmentCount(const ZUNOJTGenericEntity& e) {
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments;
  ZUNOJTPMIPolyline* polyline = nullptr;
  e.GetPMIPolyline(polyline);
  if (polyline) polyline->GetPMIPolylines(segments);
  return segments.GetSize();
}

// One entity of each of the six kinds and one of another type, each with
// one property and a polyline of one two-point segment.
std::vector<Entity> SevenEntities() {
  std::vector<Entity> list;
  for (uint16_t type : {256, 65, 129, 130, 132, 136, 784}) {
    Entity e;
    e.type = type;
    e.nameId = 1;
    e.texts = {{2.0f, 3.0f}};
    e.polyline = {{0, 2}, 6, {1, 2, 3, 4, 5, 6}};
    e.properties = {{u"Kind", u"k" + std::u16string(1, static_cast<char16_t>(u'0' + type % 10))}};
    list.push_back(e);
  }
  return list;
}

const pmiw::CADTags kMatchingTags = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, {1}, {4242}, {7}};

// A whole element of version v: two design groups, two associations, two
// user attributes, two strings, two model views, the seven entities, one
// polygon and (from V 8 on) CAD tags that replace every ID.
pmiw::Element FullElement(int8_t v, int major = 10) {
  pmiw::Element e(v, major);
  e.designGroups({{1, 2, 3, 9}, {}})
      .associations({{0x01000001, 0, 3, 0x11000000, 0}, {2, 0, 0, 3, 1}})
      .userAttributes(2)
      .strings({u"Hole", u"Datum A"})
      .modelViews({{{u"Name", u"Front"}}, {}})
      .entities(SevenEntities())
      .polygons(1, {1}, {1, 1, 1}, {5}, {{{1}, {0, 1}, {2}, {0, 0, 0, 1, 1, 1}, {0.5f}, {0.25f}, {0.125f}}});
  if (e.version() > 7) {
    // 2 design groups + 2 model views + 7 entities.
    e.cadTags(kMatchingTags);
  }
  return e;
}

class PMIElement : public ::testing::Test {
protected:
  void SetUp() override { ZUNOEventRecorder::Clear(); }
  size_t Errors() const { return ZUNOEventRecorder::Count(ZUNOEventKind::Error); }
};

}  // namespace

// Every version layout: the lists, the sums and the position at the end.
TEST_F(PMIElement, VersionTable) {
  struct Case {
    int8_t v;
    int storedVersion;
    int segments;         // per entity
    bool tagged;          // CAD tags read
  } cases[] = {
      {4, 4, 0, false}, {5, 5, 1, false}, {6, 6, 1, false}, {7, 7, 1, false}, {8, 8, 1, true}, {-1, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    ZUNOEventRecorder::Clear();
    const ByteWriter w = FullElement(c.v).bytes();
    ZUNOJTMetaData m;
    EXPECT_EQ(ReadPMI(m, WithSentinel(w)), w.size());
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(m.GetElementGUID(), kPMIManager);
    EXPECT_EQ(Access::Version(m), c.storedVersion);
    EXPECT_EQ(Access::DesignGroups(m), 2);
    EXPECT_EQ(Access::AnnouncedEntities(m), 7);
    EXPECT_EQ(Access::Associations(m).GetSize(), 2);
    EXPECT_EQ(Access::Strings(m).GetSize(), 2);
    EXPECT_EQ(m.GetModelViewCount(), 2);
    EXPECT_EQ(Access::ModelViews(m)[0]->GetPropertyCount(), 1);
    EXPECT_EQ(EntityTypes(m), (std::vector<int>{256, 65, 129, 130, 132, 136, 784}));
    EXPECT_EQ(Access::KindSizes(m), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(m.GetPMIEntsCount(), 6);
    EXPECT_EQ(Access::Polygons(m).GetSize(), 1);
    for (int i = 0; i < m.GetGenericEntsCount(); ++i) {
      const ZUNOJTGenericEntity* e = m.GetGenericEnts(i);
      EXPECT_EQ(e->GetPropertyCount(), 1);
      EXPECT_EQ(e->GetNameStringID(), 1);
      EXPECT_EQ(SegmentCount(*e), c.segments);
      EXPECT_EQ(e->GetTrailingFlag(), c.v > 4 ? 1 : 0);
    }
    EXPECT_EQ(EntityIDs(m), std::vector<int>(7, c.tagged ? 4242 : -1));
    EXPECT_EQ(ModelViewIDs(m), c.tagged ? (std::vector<int>{4242, 4242}) : (std::vector<int>{0, 1}));
    EXPECT_EQ(Access::CADTagIndices(m).size(), c.tagged ? 11u : 0u);
    EXPECT_TRUE(Access::CADTagValues64(m).IsEmpty());  // decoded and dropped
  }
}

TEST_F(PMIElement, OnlyThePMIManagerGuidIsReadAndANullReaderReadsNothing) {
  const ByteWriter w = FullElement(8).bytes();
  auto r = MemReader(w.bytes());
  ZUNOJTMetaData m;
  _GUID other = kOther;
  m.ReadConcreteMetaData(r.get(), other);
  EXPECT_EQ(m.GetElementGUID(), kOther);
  EXPECT_EQ(r->Tell(), 0u);
  EXPECT_EQ(m.GetGenericEntsCount(), 0);

  _GUID pmi = kPMIManager;
  m.ReadConcreteMetaData(nullptr, pmi);
  m.ReadPMIManagerMetaData(nullptr);
  EXPECT_EQ(m.GetElementGUID(), kPMIManager);
  EXPECT_EQ(m.GetGenericEntsCount(), 0);
  EXPECT_EQ(Access::Version(m), -1);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(m.GetGenericEnts(0), nullptr);
  EXPECT_EQ(m.GetGenericEnts(-1), nullptr);
}

// A second element appends to the lists; a failing one keeps what the first gave.
TEST_F(PMIElement, SecondElementAppendsAndAFailingOneKeepsTheFirst) {
  const ByteWriter w = FullElement(6).bytes();
  ZUNOJTMetaData m;
  ReadPMI(m, w.bytes());
  ReadPMI(m, w.bytes());
  EXPECT_EQ(m.GetGenericEntsCount(), 14);
  EXPECT_EQ(m.GetPMIEntsCount(), 12);
  EXPECT_EQ(ModelViewIDs(m), (std::vector<int>{0, 1, 0, 1}));
  std::vector<uint8_t> cut(w.bytes().begin(), w.bytes().end() - 1);
  ReadPMI(m, cut);
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(m.GetGenericEntsCount(), 14);
  EXPECT_EQ(m.GetPMIEntsCount(), 12);
  EXPECT_EQ(Access::Strings(m).GetSize(), 4);
  EXPECT_EQ(Access::Polygons(m).GetSize(), 2);
  EXPECT_EQ(Access::Version(m), 6);
}

// Type 264 ends the entity list: the entities before it stay, the polygon
// data is read from the byte after it.
TEST_F(PMIElement, EndEntityInTheMiddleOfTheList) {
  for (int8_t v : {4, 8}) {
    SCOPED_TRACE(static_cast<int>(v));
    std::vector<Entity> list = SevenEntities();
    list.resize(3);
    list[1].type = 264;
    list.resize(2);  // the third is announced but not there
    pmiw::Element e(v);
    e.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({});
    e.entities(list, 3);
    e.polygons(1, {1}, {0, 0, 0}, {9}, {{{}, {3}, {}, {1.5f, 2.5f, 3.5f}, {}, {}, {}}});
    e.noCADTags();
    ZUNOJTMetaData m;
    EXPECT_EQ(ReadPMI(m, WithSentinel(e.bytes())), e.bytes().size());
    EXPECT_EQ(EntityTypes(m), std::vector<int>{256});
    EXPECT_EQ(Access::AnnouncedEntities(m), 3);
    EXPECT_EQ(m.GetPMIEntsCount(), 1);
    ASSERT_EQ(Access::Polygons(m).GetSize(), 1);
    ZUNODynamicArray<float> points;
    Access::Polygons(m)[0]->GetVerticesPointsArray(points);
    EXPECT_EQ(points, (ZUNODynamicArray<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(Errors(), 0u);
  }
}

// Entities of types outside the table stay in the generic list only.
TEST_F(PMIElement, OtherTypesCountNothing) {
  std::vector<Entity> list = SevenEntities();
  for (Entity& e : list) e.type = 1000;
  pmiw::Element e(8);
  e.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({}).entities(list).noPolygons();
  e.noCADTags();
  ZUNOJTMetaData m;
  EXPECT_EQ(ReadPMI(m, e.bytes()), e.bytes().size());
  EXPECT_EQ(m.GetGenericEntsCount(), 7);
  EXPECT_EQ(m.GetPMIEntsCount(), 0);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(PMIElement, PolygonData) {
  const pmiw::Polygon first{{7}, {0, 1}, {8}, {1, 2, 3}, {10.0f}, {20.0f}, {30.0f}};
  const pmiw::Polygon second{{}, {2}, {}, {4, 5, 6}, {11.0f, 12.0f}, {21.0f}, {31.0f}};
  struct Case {
    const char* name;
    int8_t flag;
    int32_t n;
    std::vector<int32_t> f, t, p;
    std::vector<pmiw::Polygon> records;
    std::vector<std::vector<int>> values;           // a, b, c, d per polygon built
    std::vector<std::vector<int>> optionalSizes;    // optional float arrays 1, 2, 3
  } cases[] = {
      // F[1] = 0 consumes no entry of P and T; a selects array 2, b array 1, c array 3.
      {"F 1 0 1", 1, 3, {1, 0, 1}, {1, 0, 0, 0, 1, 1}, {10, 20}, {first, second},
       {{1, 0, 0, 10}, {0, 1, 1, 20}}, {{0, 1, 0}, {2, 0, 1}}},
      {"F shorter than n", 1, 3, {1, 1}, {1, 1, 1, 1, 1, 1}, {10, 20}, {}, {}, {}},
      {"F longer than n", 1, 1, {1, 1}, {1, 1, 1}, {10}, {}, {}, {}},
      {"P runs out", 1, 2, {1, 1}, {0, 0, 0, 0, 0, 0}, {10}, {first}, {{0, 0, 0, 10}}, {{0, 0, 0}}},
      {"T runs out", 1, 2, {1, 1}, {0, 0, 0, 0, 0}, {10, 20}, {first}, {{0, 0, 0, 10}}, {{0, 0, 0}}},
      {"flag 0", 0, 0, {}, {}, {}, {}, {}, {}},
      {"flag 2", 2, 0, {}, {}, {}, {}, {}, {}},
      {"count 0", 1, 0, {}, {}, {}, {}, {}, {}},
      {"negative count", 1, -1, {}, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOEventRecorder::Clear();
    pmiw::Element e(6);
    e.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({}).entities({});
    if (c.flag == 1) {
      e.polygons(c.n, c.f, c.t, c.p, c.records);
    } else {
      e.raw().i8(c.flag);  // polygon flag other than 1: the block ends
    }
    ZUNOJTMetaData m;
    EXPECT_EQ(ReadPMI(m, WithSentinel(e.bytes())), e.bytes().size());
    EXPECT_EQ(Errors(), 0u);
    const auto& polygons = Access::Polygons(m);
    ASSERT_EQ(polygons.GetSize(), static_cast<int>(c.values.size()));
    for (int i = 0; i < polygons.GetSize(); ++i) {
      EXPECT_EQ(ZUNOJTPMIRecordTestAccess::Polygon(*polygons[i]), c.values[static_cast<size_t>(i)]);
      std::vector<int> sizes;
      for (const auto& a : ZUNOJTPMIRecordTestAccess::OptionalFloats(*polygons[i])) sizes.push_back(a.GetSize());
      EXPECT_EQ(sizes, c.optionalSizes[static_cast<size_t>(i)]);
      ZUNODynamicArray<int> positions;
      polygons[i]->GetVerticesPointsPosArr(positions);
      EXPECT_EQ(positions.GetSize(), i == 0 ? 2 : 1);
    }
  }
}

// CAD tags of kinds [1, 0]: an index list of design groups + model views +
// entities replaces the IDs of kind-1 records; any other length replaces nothing.
TEST_F(PMIElement, CADTagReplacement) {
  struct Case {
    const char* name;
    std::vector<int32_t> indices;  // one design group, two model views, three entities
    std::vector<int> views, entities;
  } cases[] = {
      {"matching", {1, 0, 1, 1, 0, 0}, {500, 1}, {-1, 500, 500}},
      {"negative and too large k", {0, -1, 2, 0, 7, -5}, {0, 1}, {500, -1, -1}},
      {"one short", {1, 0, 1, 1, 0}, {0, 1}, {-1, -1, -1}},
      {"one long", {1, 0, 1, 1, 0, 0, 0}, {0, 1}, {-1, -1, -1}},
      {"empty", {}, {0, 1}, {-1, -1, -1}},
  };
  for (int major : {9, 10}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " JT " + std::to_string(major));
      ZUNOEventRecorder::Clear();
      std::vector<Entity> list = SevenEntities();
      list.resize(3);
      pmiw::Element e(8, major);
      e.designGroups({{}}).associations({}).userAttributes(0).strings({}).modelViews({{}, {}}).entities(list);
      e.noPolygons().cadTags({c.indices, 1, {1, 0}, {500, 600}, {1, 2}});
      ZUNOJTMetaData m;
      EXPECT_EQ(ReadPMI(m, WithSentinel(e.bytes()), major), e.readEnd());
      EXPECT_EQ(Errors(), 0u);
      EXPECT_EQ(ModelViewIDs(m), c.views);
      EXPECT_EQ(EntityIDs(m), c.entities);
      EXPECT_EQ(Access::CADTagKinds(m), (ZUNODynamicArray<int>{1, 0}));
      EXPECT_EQ(Access::CADTagValues32(m), (ZUNODynamicArray<int>{500, 600}));
      EXPECT_TRUE(Access::CADTagValues64(m).IsEmpty());
    }
  }
}

TEST_F(PMIElement, CADTagBlockWithoutPacketsOrFlag) {
  struct Case {
    const char* name;
    uint32_t flag;
    int32_t packets;
    size_t indices;
  } cases[] = {{"flag 0", 0, 1, 0}, {"flag 2", 2, 1, 0}, {"no packets", 1, 0, 3}, {"negative packets", 1, -2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmiw::Element e(9);
    e.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({{}}).entities({}).noPolygons();
    e.raw().u32(c.flag);
    if (c.flag == 1) e.cadTagBlock({{5, 6, 7}, c.packets, {}, {}, {}});
    ZUNOJTMetaData m;
    EXPECT_EQ(ReadPMI(m, WithSentinel(e.bytes())), e.bytes().size());
    EXPECT_EQ(Access::CADTagIndices(m).size(), c.indices);
    EXPECT_TRUE(Access::CADTagKinds(m).IsEmpty());
    EXPECT_EQ(ModelViewIDs(m), std::vector<int>{0});
    EXPECT_EQ(Errors(), 0u);
  }
}

// Every prefix of a valid element fails: the event once, nothing kept, the
// GUID stays; the whole element reads. (Up to JT 9 the read stops in front
// of the 64-bit CAD tag packet, so cuts inside it are not seen.)
TEST_F(PMIElement, TruncationSweep) {
  for (int major : {9, 10}) {
    SCOPED_TRACE(major);
    const pmiw::Element element = FullElement(8, major);
    const std::vector<uint8_t>& full = element.bytes().bytes();
    for (size_t n = 0; n < element.readEnd(); ++n) {
      SCOPED_TRACE(n);
      ZUNOEventRecorder::Clear();
      ZUNOJTMetaData m;
      ReadPMI(m, std::vector<uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)), major);
      ASSERT_EQ(Errors(), 1u);
      EXPECT_EQ(m.GetElementGUID(), kPMIManager);
      EXPECT_EQ(m.GetGenericEntsCount(), 0);
      EXPECT_EQ(m.GetPMIEntsCount(), 0);
      EXPECT_EQ(m.GetModelViewCount(), 0);
      EXPECT_EQ(Access::Strings(m).GetSize(), 0);
      EXPECT_EQ(Access::Associations(m).GetSize(), 0);
      EXPECT_EQ(Access::Polygons(m).GetSize(), 0);
      EXPECT_TRUE(Access::CADTagIndices(m).empty());
      EXPECT_TRUE(Access::CADTagKinds(m).IsEmpty());
      EXPECT_EQ(Access::Version(m), -1);
    }
    ZUNOEventRecorder::Clear();
    ZUNOJTMetaData m;
    EXPECT_EQ(ReadPMI(m, full, major), element.readEnd());
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(m.GetPMIEntsCount(), 6);
    EXPECT_EQ(EntityIDs(m), std::vector<int>(7, 4242));
  }
}

TEST_F(PMIElement, HostileCounts) {
  struct Case {
    const char* name;
    ByteWriter bytes;
    bool fails;
    int segments;  // of the one entity, when the element reads
  };
  auto head = [](int8_t v) {
    pmiw::Element e(v);
    e.designGroups({}).associations({}).userAttributes(0);
    return e;
  };
  std::vector<Case> cases;
  {
    pmiw::Element e = head(8);
    e.raw().u32(0xFFFFFFFF).i32(0);  // string count, then 4 bytes
    cases.push_back({"string count 0xFFFFFFFF", e.bytes(), true, 0});
  }
  {
    pmiw::Element e(8);
    e.raw().u32(0x7FFFFFFF);  // design group count
    cases.push_back({"design group count", e.bytes(), true, 0});
  }
  {
    pmiw::Element e = head(8);
    e.raw().u32(0).u32(0xFFFFFFF0);  // no strings; model view count
    cases.push_back({"model view count", e.bytes(), true, 0});
  }
  {
    pmiw::Element e = head(8);
    e.raw().u32(0).u32(0).u32(1000000);  // entity count
    cases.push_back({"entity count", e.bytes(), true, 0});
  }
  {
    pmiw::Element e = head(8);
    e.raw().i32(-7);  // string count 0xFFFFFFF9 (U32)
    cases.push_back({"string count 0xFFFFFFF9", e.bytes(), true, 0});
  }
  {
    pmiw::Element e = head(8);
    e.raw().u32(1).i32(0x40000000);  // one string of 2^30 units
    cases.push_back({"string length", e.bytes(), true, 0});
  }
  // 100k indices alternating 0 and 32767 with f = 0: no vertex is read.
  std::vector<int32_t> alternating(100000);
  for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 ? 32767 : 0;
  Entity wide;
  wide.type = 256;
  wide.polyline = {alternating, 0, {}};
  {
    pmiw::Element e = head(8);
    e.strings({}).modelViews({}).entities({wide}).noPolygons().noCADTags();
    cases.push_back({"100k indices, f 0", e.bytes(), false, 99999});
    ByteWriter cut = e.bytes();
    cut.bytes().resize(cut.size() - 20);  // the element ends inside the entity
    cases.push_back({"100k indices, f 0, cut", cut, true, 0});
  }
  {
    // f covers one segment of 32767 vertices; the third segment finds no bytes.
    Entity overlapping = wide;
    overlapping.polyline = {{0, 32767, 0, 32767}, 3 * 32767, std::vector<float>(3 * 32767, 1.0f)};
    pmiw::Element e = head(8);
    e.strings({}).modelViews({}).entities({overlapping}).noPolygons().noCADTags();
    cases.push_back({"overlapping segments", e.bytes(), true, 0});
  }
  {
    Entity big = wide;
    big.polyline = {{0, 32767}, 0x7FFFFFF0, {}};
    pmiw::Element e = head(8);
    e.strings({}).modelViews({}).entities({big}).noPolygons().noCADTags();
    cases.push_back({"float count", e.bytes(), true, 0});
  }
  {
    pmiw::Element e = head(8);
    e.strings({}).modelViews({});
    e.raw().u32(1);              // entity count
    Entity plain = wide;
    plain.polyline = {};
    e.pmi2D(plain);
    e.raw().i32(0x10000000);     // property count
    e.raw().zeros(64);
    cases.push_back({"property count", e.bytes(), true, 0});
  }
  {
    pmiw::Element e = head(8);
    e.strings({}).modelViews({});
    e.raw().u32(1);              // entity count
    e.baseData(-1, false);
    e.raw().u32(0x01000000);     // 2D text count
    e.raw().zeros(64);
    cases.push_back({"2D text count", e.bytes(), true, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOEventRecorder::Clear();
    ZUNOJTMetaData m;
    ReadPMI(m, c.bytes.bytes());
    EXPECT_EQ(Errors(), c.fails ? 1u : 0u);
    if (c.fails) {
      EXPECT_EQ(m.GetGenericEntsCount(), 0);
      EXPECT_EQ(m.GetPMIEntsCount(), 0);
      EXPECT_EQ(Access::Version(m), -1);
    } else {
      ASSERT_EQ(m.GetGenericEntsCount(), 1);
      ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments;
      ZUNOJTPMIPolyline* polyline = nullptr;
      m.GetGenericEnts(0)->GetPMIPolyline(polyline);
      ASSERT_NE(polyline, nullptr);
      polyline->GetPMIPolylines(segments);
      ASSERT_EQ(segments.GetSize(), c.segments);
      for (const auto& s : segments) EXPECT_EQ(s->GetPointCount(), 0);
    }
  }
}

// Counts of 0 or less end their blocks quietly; a negative string count
// gives an empty text.
TEST_F(PMIElement, NonPositiveCountsEndTheirBlocksQuietly) {
  pmiw::Element e(8);
  e.designGroups({{}});
  e.raw().i32(-7);                          // association count
  e.userAttributes(0);
  e.raw().u32(2).i32(-2);                   // two strings: count -2 (no units) ...
  e.raw().i32(2).u16('o').u16('k');         // ... and "ok"
  e.modelViews({});
  e.raw().u32(1);                           // entity count
  Entity one;
  one.type = 65;
  one.polyline = {{-3}, -1, {}};            // index list of one, float count -1
  e.pmi2D(one);
  e.raw().i32(2);                           // property count
  e.raw().i32(-3).u8(0).mbstring(u"v").u8(0);   // key of count -3, value "v"
  e.raw().i32(0).u8(0).i32(0).u8(0);            // empty key and value
  e.raw().i32(1).i32(2).u16(65).u16(0).u16(0);  // two I32, type, U16, skipped U16
  e.polygons(-1, {}, {}, {}, {});
  e.cadTags({{}, -1, {}, {}, {}});
  ZUNOJTMetaData m;
  EXPECT_EQ(ReadPMI(m, WithSentinel(e.bytes())), e.bytes().size());
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(Access::Associations(m).GetSize(), 0);
  EXPECT_EQ(Access::Strings(m), (ZUNODynamicArray<ZUNOString>{ZUNOString(""), ZUNOString("ok")}));
  ASSERT_EQ(m.GetPMIEntsCount(), 1);
  const ZUNOJTGenericEntity* entity = m.GetGenericEnts(0);
  ASSERT_EQ(entity->GetPropertyCount(), 2);
  ZUNOString value;
  EXPECT_EQ(entity->GetProperty(ZUNOString(""), value), 0u);
  EXPECT_EQ(value, ZUNOString("v"));
  EXPECT_EQ(SegmentCount(*entity), 0);
}

// A CAD-tag packet that cannot be decoded throws inside the read: caught,
// the event once, nothing kept.
TEST_F(PMIElement, FailingCADTagPacket) {
  std::vector<Entity> list = SevenEntities();
  list.resize(1);
  pmiw::Element e(8);
  e.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({}).entities(list).noPolygons();
  e.raw().u32(1);                        // CAD tag flag
  e.ints({0});                           // index list
  e.raw().i8(1).i32(-1).i32(1);          // skipped, skipped, packet count
  e.raw().i32(1 << 28).i8(1);            // kinds packet: more values than any packet may hold
  ZUNOJTMetaData m;
  ReadPMI(m, e.bytes());
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(m.GetGenericEntsCount(), 0);
  EXPECT_TRUE(Access::CADTagIndices(m).empty());
}

// The exported block readers, each on its block alone: exactly the block is
// consumed.
TEST_F(PMIElement, SingleBlockReaders) {
  const int v = 6;
  auto block = [&](auto write) {
    pmiw::Element e(v);
    const size_t header = e.bytes().size();
    write(e);
    std::vector<uint8_t> b(e.bytes().bytes().begin() + static_cast<std::ptrdiff_t>(header), e.bytes().bytes().end());
    b.insert(b.end(), std::begin(kSentinel), std::end(kSentinel));
    return std::make_pair(b, b.size() - sizeof kSentinel);
  };
  ZUNOJTMetaData m;
  {
    auto [bytes, end] = block([](pmiw::Element& e) { e.entities(SevenEntities()); });
    auto r = MemReader(bytes);
    m.ReadGenericPMIEntities(r.get(), v);
    EXPECT_EQ(r->Tell(), end);
    EXPECT_EQ(m.GetPMIEntsCount(), 6);
    EXPECT_EQ(m.GetGenericEntsCount(), 7);
  }
  {
    auto [bytes, end] = block([](pmiw::Element& e) { e.associations({{1, 2, 3, 4, 5}}); });
    auto r = MemReader(bytes);
    m.ReadPMIAssociations(r.get(), v);
    EXPECT_EQ(r->Tell(), end);
    ASSERT_EQ(Access::Associations(m).GetSize(), 1);
    EXPECT_EQ(Access::Associations(m)[0]->GetStringID(), 5);
  }
  {
    auto [bytes, end] = block([](pmiw::Element& e) { e.modelViews({{{u"k", u"v"}}, {}}); });
    auto r = MemReader(bytes);
    m.ReadPMIModelView(r.get());
    EXPECT_EQ(r->Tell(), end);
    EXPECT_EQ(ModelViewIDs(m), (std::vector<int>{0, 1}));
  }
  {
    auto [bytes, end] = block([](pmiw::Element& e) { e.strings({u"x", u"", u"yz"}); });
    auto r = MemReader(bytes);
    m.ReadPMIStringTable(r.get());
    EXPECT_EQ(r->Tell(), end);
    EXPECT_EQ(Access::Strings(m), (ZUNODynamicArray<ZUNOString>{ZUNOString("x"), ZUNOString(""), ZUNOString("yz")}));
  }
  {
    auto [bytes, end] = block([](pmiw::Element& e) { e.userAttributes(3); });
    auto r = MemReader(bytes);
    m.ReadPMIUserAttributes(r.get());
    EXPECT_EQ(r->Tell(), end);
  }
  {
    // Two model views and seven entities: nine entries, no design group.
    auto [bytes, end] = block([](pmiw::Element& e) {
      e.cadTagBlock({{0, 0, 1, 1, 1, 1, 1, 1, 1}, 1, {7, 1}, {70, 71}, {}});
    });
    auto r = MemReader(bytes);
    m.ReadPMICADTagData(r.get());
    EXPECT_EQ(r->Tell(), end);
    EXPECT_EQ(ModelViewIDs(m), (std::vector<int>{0, 1}));
    EXPECT_EQ(EntityIDs(m), std::vector<int>(7, 71));
  }
  Entity one = SevenEntities()[0];
  one.frame = true;
  struct Record {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t end;
    void (ZUNOJTMetaData::*read)(ZUNOJTReader*, int);
  };
  auto [base, baseEnd] = block([](pmiw::Element& e) { e.baseData(3, true); });
  auto [twoD, twoDEnd] = block([&](pmiw::Element& e) { e.pmi2D(one); });
  auto threeDRecord = [&](pmiw::Element& e) {
    e.baseData(3, false);
    e.raw().i32(1).i16(2);                // I32, I16
    e.raw().i32(2).i16(3).i16(4);         // I16 block
    e.raw().i32(1).f32(0.5f);             // F32 block
  };
  auto [threeD, threeDEnd] = block(threeDRecord);
  // Thirteen blocks of one record each (with the version 6 extras).
  auto [typed, typedEnd] = block([&](pmiw::Element& e) {
    auto twoD = [&] {
      e.raw().i32(1);  // record count
      e.pmi2D(one);
    };
    auto threeDWithTail = [&] {
      e.raw().i32(1);  // record count
      threeDRecord(e);
      for (int i = 0; i < 12; ++i) e.raw().f32(1.0f);  // coordinate and three directions
    };
    twoD();                                 // 1
    twoD();                                 // 2, with a U32 after each record from V 6
    e.raw().u32(9);
    for (int b = 3; b <= 6; ++b) twoD();    // 3 to 6
    threeDWithTail();                       // 7
    twoD();                                 // 8
    threeDWithTail();                       // 9
    twoD();                                 // 10
    e.raw().i32(1);                         // 11: one 3D record without tail
    threeDRecord(e);
    e.raw().i32(1).i32(5).i32(2);           // 12: one group, its I32, two items
    e.groupItem(2).groupItem(4);
    e.raw().i32(2);                         // 13: two records of I32 and three coordinates
    for (int k = 0; k < 2; ++k) {
      e.raw().i32(k);
      for (int i = 0; i < 9; ++i) e.raw().f32(0.0f);
    }
  });
  const Record records[] = {
      {"base data", base, baseEnd, &ZUNOJTMetaData::ReadPMIBaseData},
      {"2D data", twoD, twoDEnd, &ZUNOJTMetaData::ReadPMI2DData},
      {"3D data", threeD, threeDEnd, &ZUNOJTMetaData::ReadPMI3DData},
      {"typed entities", typed, typedEnd, &ZUNOJTMetaData::ReadPMIEntities},
  };
  for (const Record& rec : records) {
    SCOPED_TRACE(rec.name);
    auto r = MemReader(rec.bytes);
    (m.*rec.read)(r.get(), v);
    EXPECT_EQ(r->Tell(), rec.end);
  }
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(m.GetGenericEntsCount(), 7);  // the discarding readers keep nothing

  // A null reader reads nothing; a cut block keeps nothing and fires the event.
  m.ReadGenericPMIEntities(nullptr, v);
  m.ReadPMIEntities(nullptr, v);
  EXPECT_EQ(Errors(), 0u);
  auto [entities, entitiesEnd] = block([](pmiw::Element& e) { e.entities(SevenEntities()); });
  entities.resize(entitiesEnd - 1);
  auto r = MemReader(entities);
  m.ReadGenericPMIEntities(r.get(), v);
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(m.GetGenericEntsCount(), 7);
  EXPECT_EQ(m.GetPMIEntsCount(), 6);
}
