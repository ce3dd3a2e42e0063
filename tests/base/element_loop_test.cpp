// Segment header, the element step (headers by version, wrapper, end marker,
// malformed headers), the segment loops without a scene graph, and the
// meta-data element readers.
#include <gtest/gtest.h>

#include <memory>

#include "BrepTestAccess.h"
#include "ElementWriter.h"
#include "JTElementBoundary.h"
#include "SceneGraphElements.h"
#include "TestReaders.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"

namespace {

using testjt::Codec;
using testjt::ElementStream;

const _GUID kUnknown = testjt::GuidFromText("01234567-89ab-cdef-0123-456789abcdef");

TEST(SegmentHeader, ReadsGuidTypeAndLength) {
  ByteWriter w;
  w.u32(0x11223344).u16(0x5566).u16(0x7788);                  // segment GUID
  for (uint8_t b : {1, 2, 3, 4, 5, 6, 7, 8}) w.u8(b);
  w.i32(6);                                                    // segment type
  w.i32(1234);                                                 // segment length
  w.u8(0xEE);                                                  // first data byte
  auto r = MemReader(w.bytes(), 9, 5);
  int type = 0, length = 0;
  _GUID guid{};
  ZUNOJTTools::ReadSegHeader(r.get(), type, length, guid);
  EXPECT_EQ(type, 6);
  EXPECT_EQ(length, 1234);
  EXPECT_EQ(guid, testjt::GuidFromText("11223344-5566-7788-0102-030405060708"));
  EXPECT_EQ(r->Tell(), 24u);
  ZUNOJTTools::ReadSegHeader(nullptr, type, length, guid);  // nothing with a null reader
}

struct Version {
  int major, minor;
  const char* name;
};
const Version kVersions[] = {{8, 1, "JT8"}, {9, 5, "JT9"}, {10, 5, "JT10"}};

TEST(ElementStep, HeaderSizeWrapperAndEndMarker) {
  for (const auto& v : kVersions) {
    SCOPED_TRACE(v.name);
    const uint64_t header = v.major >= 9 ? 25 : 21;
    ElementStream s(v.major);
    s.Element(kUnknown, 7, {1, 2, 3, 4, 5});     // skipped by its length
    s.Element(kUnknown, 8, {});                  // no data
    s.Wrapped(jt::kPartNodeGuid, 100, 9, {1, 2});  // real type returned
    s.End();
    s.Element(kUnknown, 10, {});                 // after the marker, still readable
    auto r = MemReader(s.bytes(), v.major, v.minor);

    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, nullptr), kUnknown);
    EXPECT_EQ(r->Tell(), header + 5);
    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, nullptr), kUnknown);
    EXPECT_EQ(r->Tell(), 2 * header + 5);
    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, nullptr), jt::kPartNodeGuid);
    EXPECT_EQ(r->Tell(), 3 * header + 21 + 7);
    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, nullptr), testjt::AllOnes());
    EXPECT_EQ(r->Tell(), 3 * header + 28 + 20);  // nothing of the marker after its GUID
    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, nullptr), kUnknown);
    EXPECT_EQ(r->Tell(), r->GetLength());
    // At the end of the data: the end marker, position unchanged.
    EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, nullptr), testjt::AllOnes());
    EXPECT_EQ(r->Tell(), r->GetLength());
    EXPECT_FALSE(r->HasOverrun());
  }
  EXPECT_EQ(ZUNOJTTools::ReadfullElement(nullptr, nullptr, nullptr), testjt::AllOnes());
}

// Element headers that would stall or run outside the data end the stream.
TEST(ElementStep, HostileHeadersEndTheStream) {
  auto header = [](int32_t length, const _GUID& type) {
    ByteWriter w;
    w.i32(length);  // element length
    w.u32(type.Data1).u16(type.Data2).u16(type.Data3);
    for (uint8_t b : type.Data4) w.u8(b);
    w.u8(0);        // base type
    w.i32(5);       // object ID (JT 9) or first data bytes (JT 8)
    w.zeros(12);
    return w.bytes();
  };
  auto wrapper = [](int32_t length) {
    ElementStream s(9);
    s.Wrapped(kUnknown, 1, 2, std::vector<uint8_t>(8));
    auto b = s.bytes();
    b[0] = static_cast<uint8_t>(length);
    b[1] = b[2] = b[3] = 0;
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool last;  // nothing follows in the data
  } cases[] = {
      {"length 0", header(0, kUnknown), false},
      {"length 16", header(16, kUnknown), false},
      {"length -5", header(-5, kUnknown), false},
      {"length past the data", header(400, kUnknown), false},
      {"wrapper with length 20", wrapper(20), false},
      {"wrapper with length 37", wrapper(37), false},
      {"cut inside the header", std::vector<uint8_t>{30, 0, 0, 0, 1, 2}, true},
  };
  for (const auto& v : kVersions) {
    for (const auto& c : cases) {
      SCOPED_TRACE(v.name);
      SCOPED_TRACE(c.name);
      ElementStream good(v.major);
      good.Element(jt::kPartitionNodeGuid, 1, sg::Partition({v.major, v.major == 8 ? 1 : 5, v.name}, 1, {}, {}));
      auto bytes = good.bytes();
      bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
      if (!c.last) {
        auto after = ElementStream(v.major).Element(jt::kPartNodeGuid, 2, {}).End().End()
                         .Raw(testjt::PropertyTable({{1, {{3, 4}}}})).bytes();
        bytes.insert(bytes.end(), after.begin(), after.end());
      }

      auto r = MemReader(bytes, v.major, v.minor);
      r->Seek(good.size());
      EXPECT_EQ(ZUNOJTTools::ReadfullElement(r.get(), nullptr, nullptr), testjt::AllOnes());
      EXPECT_LE(r->Tell(), bytes.size());

      auto outer = MemReader(testjt::CompressedData(bytes, Codec::Zlib), v.major, v.minor);
      ZUNOJTLSGData lsg;
      ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(outer.get(), nullptr, &lsg, 1);
      EXPECT_EQ(info.partitionCount, 1);
      EXPECT_EQ(info.partCount, 0);  // nothing after the malformed element
      EXPECT_EQ(lsg.GetReadOrder(), ZUNODynamicArray<int>{1});
      EXPECT_EQ(lsg.GetPropertyTable().GetSize(), 0);
    }
  }
}

TEST(ElementStep, SkipsByPayloadClampedToTheData) {
  ElementStream s(9);
  s.Raw(std::vector<uint8_t>(10, 0));
  auto r = MemReader(s.bytes(), 9, 5);
  r->Seek(4);
  _GUID t = kUnknown;
  ZUNOJTTools::ReadConcreteData(r.get(), t, 0, nullptr, nullptr, 1);
  EXPECT_EQ(r->Tell(), 4u);
  ZUNOJTTools::ReadConcreteData(r.get(), t, -3, nullptr, nullptr, 1);  // never backwards
  EXPECT_EQ(r->Tell(), 4u);
  ZUNOJTTools::ReadConcreteData(r.get(), t, 2, nullptr, nullptr, 1);
  EXPECT_EQ(r->Tell(), 6u);
  ZUNOJTTools::ReadConcreteData(r.get(), t, 1000, nullptr, nullptr, 1);
  EXPECT_EQ(r->Tell(), 10u);
  ZUNOJTTools::ReadConcreteData(nullptr, t, 5, nullptr, nullptr, 1);
}

// Without a scene graph every element is skipped, yet both loops find their
// end markers and the counts are kept.
TEST(SegmentLoop, CountsWithoutSceneGraph) {
  for (const auto& v : kVersions) {
    for (Codec codec : {Codec::Zlib, Codec::Xz}) {
      SCOPED_TRACE(v.name);
      ElementStream s(v.major);
      for (int id = 1; id <= 3; ++id) s.Element(jt::kPartitionNodeGuid, id, std::vector<uint8_t>(6));
      s.Wrapped(jt::kPartNodeGuid, 50, 4, std::vector<uint8_t>(3));
      s.Element(jt::kPartNodeGuid, 5, std::vector<uint8_t>(3));
      s.Element(jt::kGroupNodeGuid, 6, std::vector<uint8_t>(9));
      s.End();
      s.Element(jt::kPartitionNodeGuid, 7, {});  // property atoms' loop: not counted
      s.Element(jt::kStringAtomGuid, 8, std::vector<uint8_t>(4));
      s.End();
      s.Raw(testjt::PropertyTable({}));
      auto outer = MemReader(testjt::CompressedData(s.bytes(), codec), v.major, v.minor);
      ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(outer.get(), nullptr, nullptr, 1);
      EXPECT_EQ(info.partitionCount, 3);
      EXPECT_EQ(info.partCount, 2);
      EXPECT_EQ(outer->GetRemaining(), 0u);
    }
  }
}

TEST(SegmentLoop, OtherTypesAndUncompressedDataReadNothing) {
  ElementStream s(9);
  s.Element(jt::kPartitionNodeGuid, 1, {}).End().End();
  auto data = testjt::CompressedData(s.bytes(), Codec::Zlib);
  for (int type : {0, 3, 4, 6, 7}) {
    SCOPED_TRACE(type);
    auto outer = MemReader(data, 9, 5);
    ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(outer.get(), nullptr, nullptr, type);
    EXPECT_EQ(info.partitionCount, 0);
    EXPECT_EQ(outer->Tell(), 0u);
  }
  auto raw = MemReader(testjt::LogicalData(0, 0, s.bytes()), 9, 5);
  EXPECT_EQ(ZUNOJTTools::ReadData(raw.get(), nullptr, nullptr, 1).partitionCount, 0);
  EXPECT_EQ(ZUNOJTTools::ReadData(nullptr, nullptr, nullptr, 1).partitionCount, 0);
}

// One element only: the holder reads it (the B-rep keeps its version, a
// wireframe sets kind 2), and the partition after it is never dispatched.
TEST(SegmentLoop, BrepSegmentsReadOneElement) {
  for (int type : {2, 18}) {
    SCOPED_TRACE(type);
    ByteWriter data;
    if (type == 2) {
      data.u16(7).u32(0);                        // version, not kept
      for (int i = 0; i < 11; ++i) data.i32(0);  // entity counts
      data.f64(0).f64(0).f64(0).f64(0);          // not kept
    } else {
      data.u16(7).i32(0).i32(0).i32(9).u32(0);   // version, curve counts, not kept, CAD-tag flag
    }
    data.zeros(6);                               // unread by the holder
    ElementStream s(9);
    s.Element(type == 2 ? jt::kBrepElementGuid : jt::kWireframeElementGuid, 1, data.bytes());
    s.Element(jt::kPartitionNodeGuid, 2, sg::Partition({9, 5, "JT9"}, 2, {}, {}));
    auto outer = MemReader(testjt::CompressedData(s.bytes(), Codec::Zlib), 9, 5);
    ZUNOJTBrepData brep;
    ZUNOJTLSGData lsg;
    ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(outer.get(), &brep, &lsg, type);
    EXPECT_EQ(info.partitionCount, 0);
    EXPECT_EQ(lsg.GetReadOrder().GetSize(), 0);
    EXPECT_EQ(outer->GetRemaining(), 0u);
    if (type == 2) {
      EXPECT_EQ(BrepTestAccess::Fields(brep).version, 7);
    } else {
      EXPECT_EQ(BrepTestAccess::Fields(brep).kind, 2);
    }
  }
}

// Where an element's reader stops is compared with the element's end: the
// B-rep holder leaves 6 bytes of its element unread (counted, with the
// segment type and offsets); scene-graph elements read to their ends count
// nothing. The reading goes on where it always did.
TEST(ElementStep, ReadersStoppingShortOfTheElementEndAreCounted) {
  ByteWriter data;
  data.u16(7).u32(0);                        // version, not kept
  for (int i = 0; i < 11; ++i) data.i32(0);  // entity counts
  data.f64(0).f64(0).f64(0).f64(0);          // not kept
  data.zeros(6);                             // unread by the holder
  ElementStream brepStream(9);
  brepStream.Element(jt::kBrepElementGuid, 1, data.bytes());
  auto brepSegment = MemReader(testjt::CompressedData(brepStream.bytes(), Codec::Zlib), 9, 5);
  jt::ResetElementBoundaryCounts();
  ZUNOJTBrepData brep;
  ZUNOJTTools::ReadData(brepSegment.get(), &brep, nullptr, 2);
  jt::ElementBoundaryCounts counts = jt::GetElementBoundaryCounts();
  EXPECT_EQ(counts.mismatches, 1u);
  EXPECT_EQ(counts.last.segmentType, 2);
  const uint64_t dataStart = 4 + 16 + 1 + 4;  // length, object type, base type, object ID
  EXPECT_EQ(counts.last.dataStart, dataStart);
  EXPECT_EQ(counts.last.declaredEnd, dataStart + data.size());
  EXPECT_EQ(counts.last.position, dataStart + data.size() - 6);
  EXPECT_EQ(BrepTestAccess::Fields(brep).version, 7);

  const JTVersion v{9, 5, "JT9"};
  ElementStream graph(9);
  graph.Element(jt::kPartitionNodeGuid, 1, sg::Partition(v, 1, {}, {}));
  graph.End();
  graph.Element(jt::kStringAtomGuid, 2, sg::StringAtom(v, 2, u"name"));
  graph.End();
  graph.Raw(testjt::PropertyTable({}));
  auto graphSegment = MemReader(testjt::CompressedData(graph.bytes(), Codec::Zlib), 9, 5);
  jt::ResetElementBoundaryCounts();
  ZUNOJTLSGData lsg;
  ZUNOJTTools::ReadData(graphSegment.get(), nullptr, &lsg, 1);
  EXPECT_EQ(lsg.GetReadOrder().GetSize(), 1);
  EXPECT_EQ(jt::GetElementBoundaryCounts().mismatches, 0u);
}

TEST(MetaDataSegment, FirstElementGoesToTheMetaData) {
  ElementStream s(9);
  s.Element(jt::kPropertyProxyMetaDataGuid, 1, std::vector<uint8_t>(10));
  s.Element(jt::kPMIManagerMetaDataGuid, 2, {});
  auto data = testjt::CompressedData(s.bytes(), Codec::Zlib);
  {
    auto outer = MemReader(data, 9, 5);
    ZUNOJTMetaData meta;
    ZUNOJTTools::ReadLateLoadedPropMetaData(outer.get(), &meta);
    EXPECT_EQ(meta.GetElementGUID(), jt::kPropertyProxyMetaDataGuid);
  }
  {
    auto outer = MemReader(data, 9, 5);
    ZUNOJTMetaData meta;
    ZUNOJTTools::ReadMetaData(outer.get(), &meta);
    EXPECT_EQ(meta.GetElementGUID(), jt::kPropertyProxyMetaDataGuid);
  }
  {
    auto outer = MemReader(testjt::LogicalData(0, 0, s.bytes()), 9, 5);
    ZUNOJTMetaData meta;
    ZUNOJTTools::ReadMetaData(outer.get(), &meta);
    EXPECT_EQ(meta.GetElementGUID(), _GUID{});  // nothing handed over
    ZUNOJTTools::ReadMetaData(nullptr, &meta);
    auto again = MemReader(data, 9, 5);
    ZUNOJTTools::ReadMetaData(again.get(), nullptr);
  }
}

// Property proxy key/value list: I32-counted 16-bit keys, a value-kind byte,
// the value; an empty key ends the list, and one more string follows.
struct KV {
  std::u16string key;
  int kind;  // 1 string, 2 integer, 3 float, 4 date, other: no value
  std::u16string text;
};

std::vector<uint8_t> PropertyList(const std::vector<KV>& items, bool terminate = true) {
  ByteWriter w;
  for (const auto& kv : items) {
    w.mbstring(kv.key);  // key
    if (kv.key == u"SUBNODE") continue;
    w.u8(static_cast<uint8_t>(kv.kind));  // value kind
    switch (kv.kind) {
      case 1: w.mbstring(kv.text); break;                  // string value
      case 2: w.i32(42); break;                            // integer value
      case 3: w.f32(2.5f); break;                          // float value
      case 4: for (int i = 0; i < 6; ++i) w.i16(2000); break;  // date value
      default: break;
    }
  }
  if (terminate) w.mbstring(u"");  // empty key
  w.mbstring(u"tail");           // the string read after the loop
  return w.bytes();
}

TEST(ReadConcreteMetaData, KeyValueLists) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::u16string expectedName;
  } cases[] = {
      {"name then float", PropertyList({{u"Name::", 1, u"Bolt M6"}, {u"Mass", 3, u""}}), u"Bolt M6"},
      {"every kind", PropertyList({{u"A", 2, u""}, {u"B", 4, u""}, {u"C", 1, u"x"}, {u"Name::", 1, u"N"}, {u"D", 9, u""}}),
       u"N"},
      {"first key SUBNODE", PropertyList({{u"SUBNODE", 0, u""}, {u"Name::", 1, u"never"}}, false), u"(unset)"},
      {"name key differs in case", PropertyList({{u"name::", 1, u"lower"}}), u"(unset)"},
      {"name with a non-string value", PropertyList({{u"Name::", 2, u""}}), u"(unset)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = MemReader(c.bytes, 9, 5);
    ZUNOJTMetaData meta;
    meta.SetName(ZUNOString("(unset)"));
    _GUID t = jt::kPropertyProxyMetaDataGuid;
    ZUNOJTTools::ReadConcreteMetaData(r.get(), t, &meta);
    ZUNOString name;
    meta.GetName(name);
    EXPECT_EQ(name, ZUNOString(c.expectedName));
    if (std::string(c.name) != "first key SUBNODE") {
      EXPECT_EQ(r->GetRemaining(), 0u);  // the trailing string was read
      EXPECT_FALSE(r->HasOverrun());
    }
  }
}

TEST(ReadConcreteMetaData, SubNodeStopsBeforeItsValue) {
  ByteWriter w;
  w.mbstring(u"SUBNODE");  // key, no value read
  w.u8(1);                 // would-be value kind
  auto r = MemReader(w.bytes(), 9, 5);
  _GUID t = jt::kPropertyProxyMetaDataGuid;
  ZUNOJTTools::ReadConcreteMetaData(r.get(), t, nullptr);
  // Key (4 + 14 bytes), then one more counted string from the next byte on:
  // its count runs past the data, so the reader ends exhausted.
  EXPECT_TRUE(r->HasOverrun());
}

TEST(ReadConcreteMetaData, OtherElementOrNegativeCount) {
  auto bytes = PropertyList({{u"Name::", 1, u"x"}});
  {
    auto r = MemReader(bytes, 9, 5);
    _GUID t = jt::kPMIManagerMetaDataGuid;
    ZUNOJTMetaData meta;
    ZUNOJTTools::ReadConcreteMetaData(r.get(), t, &meta);
    EXPECT_EQ(r->Tell(), 0u);
  }
  {
    ByteWriter w;
    w.mbstring(u"Name::").u8(1).mbstring(u"first");  // a named key
    w.i32(-4);                                       // a key of negative count ends the list
    w.mbstring(u"tail");
    auto r = MemReader(w.bytes(), 9, 5);
    _GUID t = jt::kPropertyProxyMetaDataGuid;
    ZUNOJTMetaData meta;
    ZUNOJTTools::ReadConcreteMetaData(r.get(), t, &meta);
    ZUNOString name;
    meta.GetName(name);
    EXPECT_EQ(name, ZUNOString("first"));
  }
}

}  // namespace
