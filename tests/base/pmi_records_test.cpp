// The PMI entity records on their own: base data, 2D texts and the text
// start point, polylines and their segments, associations, properties and
// the generic entity's lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PMIElementWriter.h"
#include "TestReaders.h"
#include "ZUNOJTAssociation.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTPMIPolyline.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTReaderMemory.h"

namespace {
using pmiw::Entity;

// The record bytes alone (the writer's element head is cut off), followed
// by bytes no read may consume: a record's counts are checked against all
// the bytes that remain in the element, as later fields would follow.
struct Record {
  // No record has been written yet at this point, so the size taken here is the length of the
  // element head alone, which bytes() and end() subtract later.
  explicit Record(int8_t v) : e(v), head(e.bytes().size()) {}
  ByteWriter bytes() const {
    ByteWriter w;
    w.raw(e.bytes().bytes().data() + head, e.bytes().size() - head);
    // This is 64 bytes of filler. A read that goes too far lands in it and shows up as a wrong
    // Tell(), instead of stopping at the end of the data.
    for (int i = 0; i < 16; ++i) w.u32(0xEEEEEEEE);
    return w;
  }
  // The offset at which a correct read must stop: the record without the head and without the
  // filler.
  size_t end() const { return e.bytes().size() - head; }
  // Members are initialised in the order of declaration, and head is computed from e. Swapping
  // these two would read e before it is constructed.
  pmiw::Element e;
  size_t head;
};

// Counts vertices, not floats. An empty segment is still listed, as 0.
std::vector<int> SegmentSizes(const ZUNOJTPMIPolyline& p) {
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments;
  p.GetPMIPolylines(segments);
  std::vector<int> sizes;
  for (const auto& s : segments) sizes.push_back(s->GetPointCount());
  return sizes;
}

// The segment must exist, as the index is not checked. The floats are copied out while the local
// handles still hold the segments, since GetPoints hands back a bare pointer.
std::vector<float> SegmentPoints(const ZUNOJTPMIPolyline& p, int segment) {
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments;
  p.GetPMIPolylines(segments);
  const float* xyz = nullptr;
  int n = 0;
  segments[segment]->GetPoints(xyz, n);
  return std::vector<float>(xyz, xyz + 3 * n);
}

// The values are 0, 1, 2 and so on, so a float tells its own position in the stream: vertex k
// starts with the value 3k.
std::vector<float> Floats(int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(i));
  return v;
}

}  // namespace

TEST(PMIBaseData, FrameAndTrailingFlagByVersion) {
  // Versions 4 and 5 lie on either side of the trailing flag's limit. Each is run with and without
  // a frame, since the optional frame shifts the fields after it.
  struct Case {
    int8_t v;
    bool frame;
  } cases[] = {{4, false}, {4, true}, {5, false}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v) + (c.frame ? " frame" : ""));
    Record rec(c.v);
    rec.e.baseData(7, c.frame, 3.5f);
    auto r = MemReader(rec.bytes());
    ZUNOJTPMIBaseData b;
    EXPECT_EQ(b.GetID(), -1);
    EXPECT_EQ(b.GetVersion(), -1);
    EXPECT_EQ(b.GetNameStringID(), -1);
    b.ReadPMIBaseData(r.get(), c.v);
    EXPECT_EQ(r->Tell(), rec.end());
    EXPECT_EQ(b.GetVersion(), c.v);
    EXPECT_EQ(b.GetNameStringID(), 7);
    EXPECT_EQ(b.GetTextHeight(), 3.5f);
    // Version 4 has no such byte, so the flag keeps 0. Reading it anyway would also fail the
    // Tell() check above.
    EXPECT_EQ(b.GetTrailingFlag(), c.v > 4 ? 1 : 0);
    ASSERT_EQ(b.GetFrameOrigin() != nullptr, c.frame);
    if (c.frame) {
      // The writer numbers the nine frame floats from 0 to 8: origin 0 to 2, x axis 3 to 5, y axis
      // 6 to 8. Checking 0, 3 and 8 therefore catches a shifted or swapped vector.
      EXPECT_EQ(b.GetFrameOrigin()->x, 0.0f);
      EXPECT_EQ(b.GetFrameXAxis()->x, 3.0f);
      EXPECT_EQ(b.GetFrameYAxis()->z, 8.0f);
    } else {
      EXPECT_EQ(b.GetFrameXAxis(), nullptr);
      EXPECT_EQ(b.GetFrameYAxis(), nullptr);
    }
    b.SetID(12);
    EXPECT_EQ(b.GetID(), 12);
    b.ReadPMIBaseData(nullptr, 9);  // a null reader changes nothing
    EXPECT_EQ(b.GetVersion(), c.v);
  }
}

// The leftmost of the first and the last text; a tie keeps the first.
TEST(PMI2D, TextStartPoint) {
  // In "middle ignored" the text at x = -9 is the leftmost of all, but it is neither first nor
  // last. The choice is between 1 and 5, and 1 wins.
  struct Case {
    const char* name;
    std::vector<pmiw::Text2D> texts;
    ZUNOPoint2D start;
  } cases[] = {
      {"none", {}, ZUNOPoint2D()},
      {"one", {{4, 5}}, ZUNOPoint2D(4, 5)},
      {"last further left", {{5, 1}, {3, 2}}, ZUNOPoint2D(3, 2)},
      {"first further left", {{3, 1}, {5, 2}}, ZUNOPoint2D(3, 1)},
      {"tie", {{3, 1}, {3, 2}}, ZUNOPoint2D(3, 1)},
      {"middle ignored", {{1, 1}, {-9, 0}, {5, 5}}, ZUNOPoint2D(1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity e;
    e.texts = c.texts;
    e.polyline = {{0, 1}, 3, {1, 2, 3}};
    Record rec(6);
    rec.e.pmi2D(e);
    auto r = MemReader(rec.bytes());
    ZUNOJTPMI2D d;
    d.ReadPMI2DData(r.get(), 6);
    EXPECT_EQ(r->Tell(), rec.end());
    EXPECT_EQ(d.Get2DTextCount(), static_cast<int>(c.texts.size()));
    // Start values no case expects: with no texts the call must still overwrite them with the
    // default point.
    ZUNOPoint2D start(99, 99);
    d.GetTextStartPointForVisualization(start);
    EXPECT_EQ(start, c.start);
    ZUNOJTPMIPolyline* polyline = nullptr;
    d.GetPMIPolyline(polyline);
    ASSERT_NE(polyline, nullptr);  // always read, whatever the text count
    EXPECT_EQ(SegmentSizes(*polyline), std::vector<int>{1});
  }
}

TEST(PMIPolyline, SegmentsFromTheIndexList) {
  // n indices give n - 1 segments, each running from one index up to the next. Indices 0 2 5 with
  // 15 floats, that is 5 vertices, give sizes 2 and 3. With 12 to 14 floats there are 4 whole
  // vertices, so the second segment is cut to 2. For 3 1 2 the first segment runs backwards and is
  // empty, and the second has one vertex. Cut to 16 bits, 0x10000 and 0x10002 become 0 and 2.
  struct Case {
    const char* name;
    int8_t v;
    std::vector<int32_t> indices;
    // The announced count and the floats really written differ where segments cover fewer vertices
    // than announced. In "end before start" 6 are announced, but just the 3 floats of the one
    // covered vertex follow.
    int32_t floatCount;
    int floatsInStream;
    std::vector<int> sizes;
    std::vector<float> first;
  } cases[] = {
      {"indices 0 2 5, f 15", 6, {0, 2, 5}, 15, 15, {2, 3}, {0, 1, 2}},
      {"f 12: the fifth vertex is not read", 6, {0, 2, 5}, 12, 12, {2, 2}, {0, 1, 2}},
      {"f 13", 6, {0, 2, 5}, 13, 12, {2, 2}, {0, 1, 2}},
      {"f 14", 6, {0, 2, 5}, 14, 12, {2, 2}, {0, 1, 2}},
      {"end before start", 6, {3, 1, 2}, 6, 3, {0, 1}, {}},
      {"one index", 6, {0}, 9, 0, {}, {}},
      {"no index", 6, {}, 9, 0, {}, {}},
      {"first segment empty", 6, {2, 2, 3}, 9, 3, {0, 1}, {}},
      {"f 0", 6, {0, 2, 5}, 0, 0, {0, 0}, {}},
      {"negative f", 6, {-2, 1}, -4, 0, {0}, {}},
      {"kept as 16 bits", 6, {0x10000, 0x10002}, 6, 6, {2}, {0, 1, 2}},
      {"version 4 has no vertices", 4, {0, 2, 5}, 15, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record rec(c.v);
    rec.e.polyline({c.indices, c.floatCount, Floats(c.floatsInStream)});
    auto r = MemReader(rec.bytes());
    ZUNOJTPMIPolyline p;
    p.Read(r.get(), c.v);
    EXPECT_EQ(r->Tell(), rec.end());
    EXPECT_FALSE(r->HasOverrun());
    EXPECT_EQ(SegmentSizes(p), c.sizes);
    // A point no case expects, so that an untouched result can be told from a read one. It must
    // survive whenever the first segment has no vertex.
    ZUNOPoint3D head(7, 7, 7);
    p.GetVertexAt(5, head);  // the first point whatever the index
    if (c.first.empty())
      EXPECT_EQ(head, ZUNOPoint3D(7, 7, 7));
    else
      EXPECT_EQ(head, ZUNOPoint3D(c.first[0], c.first[1], c.first[2]));
  }
  // The points in stream order, segment after segment.
  Record rec(6);
  rec.e.polyline({{0, 2, 5}, 15, Floats(15)});
  auto r = MemReader(rec.bytes());
  ZUNOJTPMIPolyline p;
  p.Read(r.get(), 6);
  EXPECT_EQ(SegmentPoints(p, 0), Floats(6));
  // The second segment starts at vertex 2, so at float 6, and its 3 vertices take the 9 floats up
  // to 14.
  EXPECT_EQ(SegmentPoints(p, 1), (std::vector<float>{6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(PMIAssociation, WordsSplitIntoIndexTypeAndFlag) {
  // The low 12 bits are the index, bits 24 to 30 the type and bit 31 the flag. 0x8A000123 gives
  // index 0x123, type 0x0A = 10 and flag 1. Bits 12 to 23 belong to none of them, as 0x00FFF001
  // with index 1 and type 0 shows.
  struct Case {
    uint32_t word;
    int index, type, flag;
  } cases[] = {
      {0x8A000123u, 0x123, 10, 1}, {0x7F000FFFu, 0xFFF, 127, 0}, {0xFFFFFFFFu, 0xFFF, 127, 1},
      {0x11000000u, 0, 17, 0},     {0x00FFF001u, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ByteWriter w;
    // The destination is the source word with its top bit flipped. It keeps index and type but has
    // the opposite flag, so mixing up the two words fails the 1 - c.flag check below.
    w.u32(c.word).i32(44).i32(3).u32(c.word ^ 0x80000000u).i32(9);  // source, value, reason, destination, string
    auto r = MemReader(w);
    ZUNOJTAssociation a;
    a.Read(r.get());
    // Five fields of 4 bytes each.
    EXPECT_EQ(r->Tell(), 20u);
    EXPECT_EQ(a.GetSourceWord(), static_cast<int>(c.word));
    EXPECT_EQ(a.GetSourceIndex(), c.index);
    EXPECT_EQ(a.GetSourceType(), c.type);
    EXPECT_EQ(a.GetSourceCADTagFlag(), c.flag);
    EXPECT_EQ(a.GetDestinationIndex(), c.index);
    EXPECT_EQ(a.GetDestinationType(), c.type);
    EXPECT_EQ(a.GetDestinationCADTagFlag(), 1 - c.flag);
    EXPECT_EQ(a.GetValue(), 44);
    EXPECT_EQ(a.GetReason(), 3);
    EXPECT_EQ(a.GetStringID(), 9);
    ZUNOJTAssociation copy;
    copy = a;
    EXPECT_EQ(copy.GetDestinationWord(), a.GetDestinationWord());
  }
  ZUNOJTAssociation empty;
  // A null reader must leave the record at its start values.
  empty.Read(nullptr);
  EXPECT_EQ(empty.GetSourceWord(), 0);
}

TEST(PMIProperty, KeyAndValueTexts) {
  struct Case {
    const char* name;
    ByteWriter bytes;
    std::u16string key, value;
  };
  std::vector<Case> cases;
  ByteWriter plain;
  // The bytes after the key and after the value differ, 7 and 8, so that the end of the test can
  // tell them apart.
  plain.mbstring(u"Leader[2").u8(7).mbstring(u"1 2 3").u8(8);
  cases.push_back({"plain", plain, u"Leader[2", u"1 2 3"});
  ByteWriter emptyKey;
  emptyKey.i32(0).u8(0).mbstring(u"v").u8(0);
  cases.push_back({"empty key still reads its value", emptyKey, u"", u"v"});
  ByteWriter negative;
  // After a negative count no units follow, just the byte, so the whole property takes 10 bytes.
  negative.i32(-4).u8(0).i32(-1).u8(0);
  cases.push_back({"negative counts give empty texts", negative, u"", u""});
  ByteWriter zero;
  // All three units must be consumed although the key ends at "a". Stopping at the 0 would leave
  // the value's count to be read from the wrong place.
  zero.i32(3).u16('a').u16(0).u16('b').u8(0).mbstring(u"x").u8(0);
  cases.push_back({"units up to the first 0", zero, u"a", u"x"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = MemReader(c.bytes);
    ZUNOJTProperty p;
    p.Read(r.get(), 6);
    EXPECT_EQ(r->Tell(), c.bytes.size());
    EXPECT_FALSE(r->HasOverrun());
    // Both texts start non-empty, so an empty result proves that the getter really wrote it.
    ZUNOString key("unset"), value("unset");
    p.GetPropertyKey(key);
    p.GetPropertyValue(value);
    EXPECT_EQ(key, ZUNOString(c.key));
    EXPECT_EQ(value, ZUNOString(c.value));
  }
  ZUNOJTProperty bytes;
  auto r = MemReader(plain);
  bytes.Read(r.get(), 6);
  EXPECT_EQ(bytes.GetKeyByte(), 7);
  EXPECT_EQ(bytes.GetValueByte(), 8);
}

namespace {
// An entity read from the writer's record with these properties.
std::unique_ptr<ZUNOJTGenericEntity> EntityWith(const std::vector<pmiw::Property>& properties,
                                                const pmiw::Polyline& polyline = {{0, 1}, 3, {1.5f, -2.0f, 3.0f}},
                                                int8_t v = 7) {
  Entity e;
  e.type = 130;
  e.properties = properties;
  e.polyline = polyline;
  Record rec(v);
  rec.e.entity(e);
  auto r = MemReader(rec.bytes());
  auto entity = std::make_unique<ZUNOJTGenericEntity>();
  entity->Read(r.get(), v);
  // This runs for all callers, so each test that uses the helper also checks that the record is
  // consumed exactly to its end.
  EXPECT_EQ(r->Tell(), rec.end());
  return entity;
}
}  // namespace

TEST(PMIGenericEntity, PropertyLookups) {
  // "Basic" appears twice with opposite values, so the lookup shows which one wins.
  auto e = EntityWith({{u"Basic", u"true"}, {u"Basic", u"false"}, {u"Reference", u"yes"}, {u"Tolerence", u"true"}});
  EXPECT_EQ(e->GetEntityType(), 130);
  ASSERT_EQ(e->GetPropertyCount(), 4);
  ZUNOString value("untouched");
  EXPECT_EQ(e->GetProperty(ZUNOString("Basic"), value), 0u);
  EXPECT_EQ(value, ZUNOString("true"));  // the first match
  value = ZUNOString("untouched");
  // A miss is reported by a nonzero code, and the caller's text is left as it was.
  EXPECT_EQ(e->GetProperty(ZUNOString("basic"), value), 0x1000001u);  // keys match exactly
  EXPECT_EQ(value, ZUNOString("untouched"));

  ZUNOJTProperty* p = nullptr;
  e->GetPropertyAt(2, p);
  ASSERT_NE(p, nullptr);
  ZUNOString key;
  p->GetPropertyKey(key);
  EXPECT_EQ(key, ZUNOString("Reference"));
  // Four properties make 0 to 3 the valid range. Just outside it on either side the caller's
  // pointer must stay as it is, not become null.
  for (int index : {4, -1}) {
    ZUNOJTProperty* unchanged = p;
    e->GetPropertyAt(index, unchanged);
    EXPECT_EQ(unchanged, p);
  }

  // A flag needs the exact text "true": "yes" and "True" both count as false. With a duplicate key
  // the first value decides, so "false" followed by "true" stays false.
  struct Flags {
    std::vector<pmiw::Property> properties;
    bool basic, reference, tolerence;
  } flags[] = {
      {{{u"Basic", u"true"}, {u"Reference", u"yes"}, {u"Tolerence", u"true"}}, true, false, true},
      {{{u"Basic", u"false"}, {u"Basic", u"true"}}, false, false, false},
      {{{u"Reference", u"true"}, {u"Basic", u"True"}}, false, true, false},
      {{}, false, false, false},
  };
  for (const Flags& f : flags) {
    auto entity = EntityWith(f.properties);
    EXPECT_EQ(entity->IsBasic(), f.basic);
    EXPECT_EQ(entity->IsReference(), f.reference);
    EXPECT_EQ(entity->IsTolerence(), f.tolerence);
  }
}

TEST(PMIGenericEntity, LeaderHeadPoint) {
  ZUNOPoint3D p(9, 9, 9);
  // The default polyline of the helper has the single vertex (1.5, -2, 3), which is the head point
  // expected here.
  EntityWith({})->GetLeaderHeadPoint(p);
  EXPECT_EQ(p, ZUNOPoint3D(1.5, -2.0, 3.0));

  p = ZUNOPoint3D(9, 9, 9);
  EntityWith({}, {{}, 0, {}})->GetLeaderHeadPoint(p);  // a polyline without vertices
  EXPECT_EQ(p, ZUNOPoint3D(9, 9, 9));
  EntityWith({}, {{0, 1}, 3, {1, 2, 3}}, 4)->GetLeaderHeadPoint(p);  // version 4: no vertices
  EXPECT_EQ(p, ZUNOPoint3D(9, 9, 9));
  // This entity was never read, so it has no polyline object at all, unlike the empty one above.
  // The point must stay unchanged here too.
  ZUNOJTGenericEntity never;  // no polyline
  never.GetLeaderHeadPoint(p);
  EXPECT_EQ(p, ZUNOPoint3D(9, 9, 9));
  ZUNOJTPMIPolyline* polyline = nullptr;
  never.GetPMIPolyline(polyline);
  EXPECT_EQ(polyline, nullptr);
}

// The trailing U16 belongs to the entity from version 7 on.
TEST(PMIGenericEntity, TrailingFieldByVersion) {
  // There is no check in this loop itself; the Tell() comparison in EntityWith does the work.
  // Reading the field at version 6 would end 2 bytes too far, and skipping it at version 7 would
  // end 2 bytes short.
  for (int8_t v : {4, 5, 6, 7, 8}) {
    // Without the cast the int8_t would be printed as a control character.
    SCOPED_TRACE(static_cast<int>(v));
    EntityWith({{u"k", u"v"}}, {{0, 1}, 3, {1, 2, 3}}, v);
  }
}
