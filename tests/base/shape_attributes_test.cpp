/*
 * Checks which stored object an attribute collection hands back and how it answers when it has
 * none. Materials and textures go in as shared pointers and must come out as the same objects.
 * With a palette map, a lookup index picks an entry of the map, and that entry is matched with a
 * material's identifier. Reports gather in Zk_ErrMgr, which outlives a single collection, so the
 * lookup test clears them before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTTextureAttribute.h"
#include "Zk_ErrMgr.h"

namespace {
ZUNOJTShapeAttributes::MaterialPtr MaterialWithId(const char* id) {
  auto m = std::make_shared<ZUNOMaterialAttribute>();
  m->identifier = ZUNOString(id);
  return m;
}
}  // namespace

TEST(ShapeAttributes, EmptyAnswersNoObjectAndLeavesOutputs) {
  ZUNOJTShapeAttributes a;
  _GUID zero{};
  EXPECT_EQ(a.GetGuid(), zero);
  std::vector<ZUNOJTShapeAttributes::MaterialPtr> materials{MaterialWithId("1")};
  EXPECT_EQ(a.GetMaterialAttributes(materials), jt::kNoObject);
  EXPECT_EQ(materials.size(), 1u);
  std::vector<ZUNOJTShapeAttributes::TexturePtr> textures;
  EXPECT_EQ(a.GetTextureAttributes(textures), jt::kNoObject);
  ZUNOJTShapeAttributes::MaterialPtr out;
  EXPECT_EQ(a.GetMaterialAttribute(0, out), jt::kNoObject);
  EXPECT_EQ(out, nullptr);
}

TEST(ShapeAttributes, SharedMaterialsAndTexturesCopiedPaletteMaps) {
  ZUNOJTShapeAttributes a;
  auto m = MaterialWithId("4");
  auto t = std::make_shared<ZUNOJTTextureAttribute>();
  ZUNODynamicArray<int> palette{4};
  a.AddMaterialAttribute(m);
  a.AddTextureAttribute(t);
  a.AddPaletteMapAttribute(palette);
  palette.Add(9);  // the collection keeps its own copy
  // The two owners are m and the collection, which shows that the material was not cloned.
  EXPECT_EQ(m.use_count(), 2);
  std::vector<ZUNOJTShapeAttributes::MaterialPtr> materials;
  ASSERT_EQ(a.GetMaterialAttributes(materials), jt::kOk);
  EXPECT_EQ(materials[0], m);
  std::vector<ZUNOJTShapeAttributes::TexturePtr> textures;
  ASSERT_EQ(a.GetTextureAttributes(textures), jt::kOk);
  EXPECT_EQ(textures[0], t);
  EXPECT_EQ(a.GetPaletteMaps()[0].GetSize(), 1);
  _GUID g{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  a.SetGuid(g);
  EXPECT_EQ(a.GetGuid(), g);
}

TEST(ShapeAttributes, MaterialByPaletteIndex) {
  Zk_ErrMgr::ClearReports();
  ZUNOJTShapeAttributes noPalette;
  auto first = MaterialWithId("3");
  noPalette.AddMaterialAttribute(first);
  noPalette.AddMaterialAttribute(MaterialWithId("7"));
  ZUNOJTShapeAttributes::MaterialPtr out;
  // Without a palette map the index has no influence: 0, 5 and -1 all give the first material. The
  // reset keeps an earlier pass from satisfying the comparison.
  for (int index : {0, 5, -1}) {
    out.reset();
    EXPECT_EQ(noPalette.GetMaterialAttribute(index, out), jt::kOk);
    EXPECT_EQ(out, first);
  }

  ZUNOJTShapeAttributes withPalette;
  auto three = MaterialWithId("3");
  auto seven = MaterialWithId("7");
  withPalette.AddMaterialAttribute(three);
  withPalette.AddMaterialAttribute(seven);
  // Entries are identifiers, not positions: index 0 gives 7, the second material added, and index
  // 1 gives 3, the first.
  withPalette.AddPaletteMapAttribute(ZUNODynamicArray<int>{7, 3});
  EXPECT_EQ(withPalette.GetMaterialAttribute(0, out), jt::kOk);
  EXPECT_EQ(out, seven);
  EXPECT_EQ(withPalette.GetMaterialAttribute(1, out), jt::kOk);
  EXPECT_EQ(out, three);
  out.reset();
  EXPECT_TRUE(Zk_ErrMgr::Reports().empty());
  EXPECT_EQ(withPalette.GetMaterialAttribute(2, out), jt::kNoObject);
  EXPECT_EQ(Zk_ErrMgr::Lines("ZUNOJTShapeAttributes"), std::vector<int>{89});
  EXPECT_EQ(withPalette.GetMaterialAttribute(-1, out), jt::kNoObject);
  EXPECT_EQ(Zk_ErrMgr::ReportCount(), 1u);  // a negative index is not reported
  EXPECT_EQ(out, nullptr);

  ZUNOJTShapeAttributes emptyPalette;
  emptyPalette.AddMaterialAttribute(three);
  // A map without entries still counts as a palette, so index 0 finds nothing instead of falling
  // back to the first material.
  emptyPalette.AddPaletteMapAttribute(ZUNODynamicArray<int>());
  EXPECT_EQ(emptyPalette.GetMaterialAttribute(0, out), jt::kNoObject);
  Zk_ErrMgr::ClearReports();
}
