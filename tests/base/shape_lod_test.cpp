// Shape LOD construction: field-type maps, empty state, null reader, adapter.
#include <gtest/gtest.h>

#include "ElementWriter.h"
#include "JTFormatConstants.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTShapeLOD.h"

TEST(ShapeLODMaps, KindsAndComponentsOfEveryCode) {
  ZUNOJTShapeLOD lod(jt::kTriStripSetLODGuid, false);
  // Kinds by code range, from the field-type table.
  struct Range { int first, last, kind; } ranges[] = {
      {1, 4, 1}, {5, 8, 2}, {9, 12, 3}, {13, 16, 4}, {17, 20, 5}, {21, 24, 6},
      {25, 28, 7}, {29, 32, 8}, {33, 39, 9}, {40, 46, 10}};
  // The ranges join without gaps from 1 to 46, so each code in between is looked up in both
  // tables.
  for (const Range& r : ranges)
    for (int code = r.first; code <= r.last; ++code) {
      ZUNOJTShapeLOD::Data kind{};
      ASSERT_TRUE(lod.GetFieldTypeMap().Find(static_cast<signed char>(code), kind)) << code;
      EXPECT_EQ(static_cast<int>(kind), r.kind) << code;
      signed char components = 0;
      ASSERT_TRUE(lod.GetFieldTypeComponentMap().Find(static_cast<signed char>(code), components)) << code;
      int expected = (code == 38 || code == 45) ? 9 : (code == 39 || code == 46) ? 16 : 1;
      EXPECT_EQ(components, expected) << code;
    }
  // 0 and 47 lie just outside the valid codes; -1 and 127 try a negative key and the largest
  // signed char.
  for (int code : {0, 47, -1, 127}) {
    signed char c = 0;
    EXPECT_FALSE(lod.GetFieldTypeComponentMap().Find(static_cast<signed char>(code), c)) << code;
  }
  // Together with the 46 successful lookups, this size proves that the tables hold no further
  // codes.
  EXPECT_EQ(lod.GetFieldTypeMap().GetSize(), 46);
  EXPECT_EQ(lod.GetFieldTypeComponentMap().GetSize(), 46);
  // One pair of tables serves every LOD: none is built per LOD.
  ZUNOJTShapeLOD other(jt::kPolygonSetLODGuid, true);
  // Comparing addresses, not contents, shows that the tables are shared even between different
  // types and modes.
  EXPECT_EQ(&other.GetFieldTypeMap(), &lod.GetFieldTypeMap());
  EXPECT_EQ(&other.GetFieldTypeComponentMap(), &lod.GetFieldTypeComponentMap());
}

TEST(ShapeLODConstruction, EmptyStateNullReaderAndAdapter) {
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, true));
  EXPECT_EQ(lod->GetSegmentGUID(), ZUNOJTSegment::AllOnesGuid());
  EXPECT_EQ(lod->GetSegmentType(), 0);
  EXPECT_TRUE(lod->IsBytesMode());
  EXPECT_FALSE(lod->IsRawBytes());
  EXPECT_EQ(lod->GetMesh(), nullptr);
  EXPECT_EQ(lod->GetVertexBytes(), nullptr);
  // A null reader is not an error: the call returns code 0 and leaves the shape empty.
  EXPECT_EQ(lod->Read(nullptr).GetCode(), 0u);
  EXPECT_TRUE(lod->GetVertexCoordinates().IsEmpty());

  ZUNOJTIxoTriStripsHandle mesh;
  // The adapter is available even before anything has been read; the element type decides whether
  // there is one.
  lod->GetMeshData(mesh);
  ASSERT_TRUE(mesh.IsValid());
  EXPECT_TRUE(mesh->IsTriStrip());

  // A polyline set has no triangles to serve, so the handle stays invalid and callers must test
  // it.
  ZUNOJTShapeLOD polyline(jt::kPolylineSetLODGuid, false);
  ZUNOJTIxoTriStripsHandle none;
  polyline.GetMeshData(none);
  EXPECT_FALSE(none.IsValid());
}

TEST(ShapeLODBinding, OneBitEach) {
  // Sets bits 0, 3 and 63. Bit 63 is the sign bit, and a plain right shift of a negative value
  // would give -1, so the result must be masked down to 1.
  const int64_t b = (int64_t{1} << 63) | 0x9;
  EXPECT_EQ(ZUNOJTShapeLOD::GetBinding(b, 0), 1);
  EXPECT_EQ(ZUNOJTShapeLOD::GetBinding(b, 1), 0);
  EXPECT_EQ(ZUNOJTShapeLOD::GetBinding(b, 3), 1);
  EXPECT_EQ(ZUNOJTShapeLOD::GetBinding(b, 63), 1);
}
