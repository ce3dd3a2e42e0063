#include <gtest/gtest.h>

#include "ZUNOJTMetaData.h"

namespace {
const _GUID kPMIManager = {0xce357249, 0x38fb, 0x11d1, {0xa5, 0x06, 0x00, 0x60, 0x97, 0xbd, 0xc6, 0xe1}};
const _GUID kPropertyProxy = {0xce357247, 0x38fb, 0x11d1, {0xa5, 0x06, 0x00, 0x60, 0x97, 0xbd, 0xc6, 0xe1}};
}  // namespace

TEST(MetaData, EmptyObject) {
  ZUNOJTMetaData m;
  EXPECT_EQ(m.GetPMIEntsCount(), 0);
  EXPECT_EQ(m.GetOwnerPointsCount(), 0);
  EXPECT_TRUE(m.propertyNames.empty());
  EXPECT_EQ(m.GetElementGUID(), _GUID{});
  ZUNOPropertyContainerHandle h(new ZUNOPropertyContainer({}, ZUNOString("x")));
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
      {"PMI manager", false, kPMIManager},
      {"property proxy", true, kPropertyProxy},
      {"other GUID through the PMI read", false, kPropertyProxy},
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
    ZUNOPoint3D p(9, 9, 9);
    m.GetOwnerPointAt(c.index, p);
    EXPECT_EQ(p, c.want);
  }
}
