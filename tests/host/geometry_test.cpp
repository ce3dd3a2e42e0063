#include <gtest/gtest.h>

#include <cmath>

#include "ZUNOLine3D.h"
#include "ZUNOPoint3D.h"
#include "ZUNOString.h"
#include "ZUNOVector.h"
#include "Zk_Def.h"
#include "Zk_Plane3.h"

namespace {
void ExpectPoint(const ZUNOPoint3D& p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p.GetX(), x, tol);
  EXPECT_NEAR(p.GetY(), y, tol);
  EXPECT_NEAR(p.GetZ(), z, tol);
}
}  // namespace

TEST(HostPoint3D, SumDifferenceScaling) {
  const ZUNOPoint3D a(1, 2, 3), b(-4, 0.5, 10);
  ExpectPoint(a + b, -3, 2.5, 13);
  ExpectPoint(a - b, 5, 1.5, -7);
  ExpectPoint(b - a, -5, -1.5, 7);
  ExpectPoint(a * 2.5, 2.5, 5, 7.5);
  ExpectPoint(-2.0 * a, -2, -4, -6);
  ExpectPoint(-a, -1, -2, -3);
  ExpectPoint(a * 0.0, 0, 0, 0);
}

TEST(HostPoint3D, NormalizeGivesUnitLengthAndKeepsTheNullVector) {
  struct Case { ZUNOPoint3D in; ZUNOPoint3D out; } cases[] = {
      {{3, 4, 0}, {0.6, 0.8, 0}},
      {{0, 0, -7}, {0, 0, -1}},
      {{1e-200, 0, 0}, {1, 0, 0}},  // tiny is not null
      {{3e300, 4e300, 0}, {0.6, 0.8, 0}},
      {{0, 0, 0}, {0, 0, 0}},  // stays zero: no division by 0, no NaN
  };
  for (const auto& c : cases) {
    ZUNOPoint3D p = c.in;
    ZUNOPoint3D& r = p.Normalize();
    EXPECT_EQ(&r, &p);
    ExpectPoint(p, c.out.GetX(), c.out.GetY(), c.out.GetZ());
    EXPECT_FALSE(std::isnan(p.GetX()) || std::isnan(p.GetY()) || std::isnan(p.GetZ()));
  }
  // The difference of two equal points normalises to the zero vector.
  ZUNOPoint3D d = (ZUNOPoint3D(2, 2, 2) - ZUNOPoint3D(2, 2, 2)).Normalize();
  ExpectPoint(d, 0, 0, 0);
}

TEST(HostPoint3D, VectorProductIsRightHanded) {
  const ZUNOPoint3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  ExpectPoint(x.VectorProduct(y), 0, 0, 1);
  ExpectPoint(y.VectorProduct(z), 1, 0, 0);
  ExpectPoint(z.VectorProduct(x), 0, 1, 0);
  ExpectPoint(y.VectorProduct(x), 0, 0, -1);
  ExpectPoint(ZUNOPoint3D(1, 2, 3).VectorProduct(ZUNOPoint3D(2, 4, 6)), 0, 0, 0);
  // (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4)
  ExpectPoint(ZUNOPoint3D(1, 2, 3).VectorProduct(ZUNOPoint3D(4, 5, 6)), -3, 6, -3);
}

TEST(HostVector, CrossMagnitudeAndAngle) {
  const ZUNOVector x(1, 0, 0), y(0, 1, 0);
  ExpectPoint(x ^ y, 0, 0, 1);
  ExpectPoint(ZUNOVector(ZUNOPoint3D(0, 0, 1)) ^ ZUNOVector(1, 0, 0), 0, 1, 0);
  EXPECT_DOUBLE_EQ(ZUNOVector(3, 4, 12).Magnitude(), 13.0);
  EXPECT_DOUBLE_EQ(ZUNOVector().Magnitude(), 0.0);

  struct Case { ZUNOVector a, b; double angle; } cases[] = {
      {x, y, Zk_Def::ZUNOPIBYTWO},
      {x, x * 5.0, 0.0},
      {x, -x, Zk_Def::ZUNOPI},
      {x, ZUNOVector(1, 1, 0), Zk_Def::ZUNOPI / 4},
      {ZUNOVector(2, 0, 0), ZUNOVector(-1, std::sqrt(3.0), 0), 2 * Zk_Def::ZUNOPI / 3},
      {x, ZUNOVector(1, 1e-9, 0), 1e-9},  // a tiny angle keeps its digits
      {x, ZUNOVector(), 0.0},             // the zero vector gives 0, not NaN
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.a.AngleTo(c.b), c.angle, 1e-15 + 1e-12 * c.angle);
    EXPECT_NEAR(c.b.AngleTo(c.a), c.angle, 1e-15 + 1e-12 * c.angle);
  }
}

TEST(HostConstants, PiAndTolerances) {
  EXPECT_DOUBLE_EQ(Zk_Def::ZUNOPI, std::acos(-1.0));
  EXPECT_DOUBLE_EQ(Zk_Def::ZUNOPIBYTWO, std::acos(0.0));
  EXPECT_GT(Zk_Def::FuzzPos, Zk_Def::FuzzReal);
  EXPECT_LT(Zk_Def::FuzzPos, 1e-3);
}

TEST(HostPlane, DirectionsReadBackAsGivenAndUnitNormal) {
  // Neither unit nor perpendicular: kept as they are.
  const ZUNOPoint3D o(1, 2, 3), u(2, 0, 0), v(1, 1, 0);
  Zk_Plane3 plane(o, u, v);
  EXPECT_EQ(plane.GetOrigin(), o);
  EXPECT_EQ(plane.GetU(), u);
  EXPECT_EQ(plane.GetV(), v);
  ExpectPoint(plane.normal(), 0, 0, 1);

  Zk_Plane3 tilted(ZUNOPoint3D(), ZUNOPoint3D(0, 3, 0), ZUNOPoint3D(0, 1, 5));
  ZUNOVector n = tilted.normal();
  EXPECT_NEAR(n.Magnitude(), 1.0, 1e-15);
  EXPECT_NEAR(n.DotProduct(tilted.GetU()), 0.0, 1e-15);
  EXPECT_NEAR(n.DotProduct(tilted.GetV()), 0.0, 1e-15);
  ExpectPoint(n, 1, 0, 0);

  // Parallel directions span no plane: the normal is the zero vector.
  ExpectPoint(Zk_Plane3(o, u, u * 3.0).normal(), 0, 0, 0);
  ExpectPoint(Zk_Plane3().normal(), 0, 0, 0);
}

TEST(HostLine, EvalMovesAlongTheDirection) {
  ZUNOLine3D line(ZUNOPoint3D(10, 0, 0), ZUNOPoint3D(1, 0, 0));
  ExpectPoint(line.eval(-5), 5, 0, 0);
  ExpectPoint(line.eval(0), 10, 0, 0);
  ZUNOLine3D diagonal(ZUNOPoint3D(1, 1, 1), ZUNOPoint3D(0, 0.6, 0.8));
  ExpectPoint(diagonal.eval(5), 1, 4, 5);
}

TEST(HostString, ReplaceCharacter) {
  struct Case { std::u16string in; char16_t from, to; std::u16string out; } cases[] = {
      {u"x!y!z", u'!', u';', u"x;y;z"},
      {u"abc", u'!', u';', u"abc"},
      {u"", u'a', u'b', u""},
      {std::u16string(u"a\u0003b\rc", 5), u'\u0003', 0, std::u16string(u"a\0b\rc", 5)},
      {std::u16string(u"a\0b", 3), 0, u'-', u"a-b"},
  };
  for (const auto& c : cases) {
    ZUNOString s(c.in);
    s.replace(c.from, c.to);
    EXPECT_EQ(s.units(), c.out);
  }
}
