// One row per element kind and JT version: the element data is built field by
// field, read by a fresh object, and the row checks the kept fields and that
// the reader stands exactly at the element's end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "SceneGraphWriter.h"
#include "ZUNOJTDataPropertyAtomData.h"
#include "ZUNOJTFloatingPropertyAtomData.h"
#include "ZUNOJTIntegerPropertyAtomData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTObjectReferencePropertyAtomData.h"
#include "ZUNOJTStringPropertyAtomData.h"

namespace {
constexpr int kFileObjectId = 77;  // object ID stored in JT 8 elements

int ExpectedObjectId(const JTVersion& v) { return v.major < 9 ? kFileObjectId : -1; }

struct ElementKind {
  const char* name;
  std::function<void(ByteWriter&, const JTVersion&)> build;
  std::function<void(ZUNOJTReader*, const JTVersion&)> readAndCheck;
};

std::vector<ElementKind> Kinds() {
  std::vector<ElementKind> k;

  k.push_back({"StringAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.mbstring(std::u16string(u"ab\0cd", 5));  // value with a 0 unit inside
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTStringPropertyAtomData a;
                 a.ReadStringPropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 1);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 EXPECT_EQ(a.GetValue(), ZUNOString("ab"));
                 ASSERT_NE(a.GetCharacterRecord(), nullptr);
                 EXPECT_EQ(a.GetCharacterRecord()->count, 5);
               }});

  k.push_back({"IntegerAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.i32(-7);  // value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTIntegerPropertyAtomData a;
                 a.ReadIntegerPropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 2);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 EXPECT_EQ(a.GetValue(), -7);
               }});

  k.push_back({"FloatingAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.f32(1.5f);  // value
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTFloatingPropertyAtomData a;
                 a.ReadFloatPropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 3);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 EXPECT_EQ(a.GetValue(), 1.5f);
               }});

  // Version 0xFF (JT 10) and 0xFFFF (JT 9) are both stored as -1.
  k.push_back({"ObjectReferenceAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v, v.major == 9 ? 0xFFFF : 0xFF);  // version
                 w.i32(42);                                          // referenced object ID
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTObjectReferencePropertyAtomData a;
                 a.ReadObjectReferencePropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 4);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 EXPECT_EQ(a.GetReferencedObjectId(), 42);
                 EXPECT_EQ(a.GetVersion(), v.major < 9 ? ZUNOJTObjectReferencePropertyAtomData().GetVersion() : -1);
               }});

  k.push_back({"DateAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.i16(2021).i16(0).i16(5).i16(9).i16(3).i16(7);  // year, month, day, hour, minute, second
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTDataPropertyAtomData a;
                 a.ReadDatePropertyData(r);
                 EXPECT_EQ(a.GetAtomType(), 5);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 const ZUNOJTDate& d = a.GetDate();
                 EXPECT_EQ(d.year, 2021);
                 EXPECT_EQ(d.month, 0);
                 EXPECT_EQ(d.day, 5);
                 EXPECT_EQ(d.hour, 9);
                 EXPECT_EQ(d.minute, 3);
                 EXPECT_EQ(d.second, 7);
               }});

  k.push_back({"LateLoadedAtom",
               [](ByteWriter& w, const JTVersion& v) {
                 BaseAtom(w, v, kFileObjectId);
                 ClassVersion(w, v);
                 w.guid(0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8});  // segment GUID
                 w.i32(4);                                                      // segment type
                 if (v.major >= 9) w.i32(99);                                   // payload object ID
                 if (v.major == 9) w.i32(12345);                                // reserved
               },
               [](ZUNOJTReader* r, const JTVersion& v) {
                 ZUNOJTLateLoadedPropertyAtomData a;
                 int32_t constructed = a.GetPayloadObjectId();
                 a.ReadLateLoadedPropertyData(r);
                 EXPECT_NE(a.GetAtomType(), 0);
                 for (int t = 1; t <= 5; ++t) EXPECT_NE(a.GetAtomType(), t);
                 EXPECT_EQ(a.GetObjectId(), ExpectedObjectId(v));
                 const _GUID g = a.GetSegmentGUID();
                 EXPECT_EQ(g.Data1, 0x11223344u);
                 EXPECT_EQ(g.Data2, 0x5566);
                 EXPECT_EQ(g.Data3, 0x7788);
                 EXPECT_EQ(g.Data4[7], 8);
                 EXPECT_EQ(a.GetSegmentType(), 4);
                 EXPECT_EQ(a.GetPayloadObjectId(), v.major >= 9 ? 99 : constructed);
               }});

  return k;
}

struct Row {
  ElementKind kind;
  JTVersion version;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.kind.name << " " << row.version.name; }

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const ElementKind& k : Kinds())
    for (const JTVersion& v : AllSceneGraphVersions()) rows.push_back({k, v});
  return rows;
}

class ElementLayout : public ::testing::TestWithParam<Row> {};

TEST_P(ElementLayout, KeepsFieldsAndEndsAtElementEnd) {
  const Row& row = GetParam();
  ByteWriter w;
  row.kind.build(w, row.version);
  auto r = MemReader(w, row.version);
  row.kind.readAndCheck(r.get(), row.version);
  EXPECT_EQ(r->Tell(), w.size());
  EXPECT_FALSE(r->HasOverrun());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ElementLayout, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.kind.name) + "_" + info.param.version.name;
                         });
}  // namespace
