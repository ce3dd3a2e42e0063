/*
 * Checks the meta-data object on its own, without a file: what a new one answers, that both
 * concrete reads keep the element GUID they are given even when their first argument is null, and
 * that an owner-point index out of range changes nothing.
 */
#include <gtest/gtest.h>

#include "JTFormatConstants.h"
#include "ZUNOJTMetaData.h"

TEST(MetaData, EmptyObject) {
  ZUNOJTMetaData m;
  EXPECT_EQ(m.GetPMIEntsCount(), 0);
  EXPECT_EQ(m.GetOwnerPointsCount(), 0);
  EXPECT_TRUE(m.propertyNames.empty());
  EXPECT_EQ(m.GetElementGUID(), _GUID{});
  ZUNOPropertyContainerHandle h(new ZUNOPropertyContainer({}, ZUNOString("x")));
  // The handle goes in valid and comes out empty, so the getter overwrites it even when the object
  // has no properties.
  m.GetJTUserProperties(h);
  EXPECT_FALSE(h.IsValid());

  m.SetName(ZUNOString("first"));
  m.SetName(ZUNOString("part.jt"));
  ZUNOString name;
  m.GetName(name);
  EXPECT_EQ(name, ZUNOString("part.jt"));
}

TEST(MetaData, ReadsKeepTheElementGuid) {
  struct Case { const char* name; bool userProperty; _GUID guid; } cases[] = {
      {"PMI manager", false, jt::kPMIManagerMetaDataGuid},
      {"property proxy", true, jt::kPropertyProxyMetaDataGuid},
      {"other GUID through the PMI read", false, jt::kPropertyProxyMetaDataGuid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    _GUID g = c.guid;
    if (c.userProperty)
      m.ReadConcreteUserPropertyMetaData(nullptr, g);
    else
      m.ReadConcreteMetaData(nullptr, g);
    EXPECT_EQ(m.GetElementGUID(), c.guid);
    EXPECT_EQ(m.GetPMIEntsCount(), 0);
  }
}

TEST(MetaData, OwnerPointByIndex) {
  ZUNOJTMetaData m;
  m.AddOwnerPoint(ZUNOPoint3D(1, 2, 3));
  m.AddOwnerPoint(ZUNOPoint3D(4, 5, 6));
  ASSERT_EQ(m.GetOwnerPointsCount(), 2);
  struct Case { int index; ZUNOPoint3D want; } cases[] = {
      {0, ZUNOPoint3D(1, 2, 3)}, {1, ZUNOPoint3D(4, 5, 6)}, {2, ZUNOPoint3D(9, 9, 9)}, {-1, ZUNOPoint3D(9, 9, 9)}};
  for (auto c : cases) {
    SCOPED_TRACE(c.index);
    // The point starts as (9, 9, 9), so getting that back for index 2 or -1 shows that nothing was
    // written.
    ZUNOPoint3D p(9, 9, 9);
    m.GetOwnerPointAt(c.index, p);
    EXPECT_EQ(p, c.want);
  }
}
