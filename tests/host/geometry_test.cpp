/*
 * Fixes the arithmetic of the host points, vectors, lines and planes against values worked out by
 * hand. The later parts build on the earlier ones: a plane's normal comes from the cross product
 * and normalising, and invert and eval turn a point into plane parameters and back. Input without
 * a direction, such as a zero vector or parallel plane axes, must give finite results, mostly
 * zero, instead of NaN. One further test covers replacing characters in a string.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ZUNOLine3D.h"
#include "ZUNOPoint2D.h"
#include "ZUNOPoint3D.h"
#include "ZUNOString.h"
#include "ZUNOVector.h"
#include "Zk_Def.h"
#include "Zk_Plane3.h"

namespace {
// The tolerance is absolute, so the default of 1e-12 suits only coordinates of moderate size.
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
  // The square of 1e-200 underflows to 0 and that of 3e300 overflows to infinity, so a length
  // taken from a plain sum of squares in double would fail on those two rows.
  struct Case { ZUNOPoint3D in; ZUNOPoint3D out; } cases[] = {
      {{3, 4, 0}, {0.6, 0.8, 0}},
      {{0, 0, -7}, {0, 0, -1}},
      {{1e-200, 0, 0}, {1, 0, 0}},  // tiny is not null
      {{3e300, 4e300, 0}, {0.6, 0.8, 0}},
      {{0, 0, 0}, {0, 0, 0}},  // stays zero: no division by 0, no NaN
  };
  for (const auto& c : cases) {
    // Normalize changes the point in place, hence the copy; the reference it returns must be that
    // same point so that calls can be chained.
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
  // The second vector is twice the first, and parallel vectors have a zero product.
  ExpectPoint(ZUNOPoint3D(1, 2, 3).VectorProduct(ZUNOPoint3D(2, 4, 6)), 0, 0, 0);
  // (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4)
  ExpectPoint(ZUNOPoint3D(1, 2, 3).VectorProduct(ZUNOPoint3D(4, 5, 6)), -3, 6, -3);
}

TEST(HostVector, CrossMagnitudeAndAngle) {
  const ZUNOVector x(1, 0, 0), y(0, 1, 0);
  ExpectPoint(x ^ y, 0, 0, 1);
  // A point converts to a vector, and z ^ x gives y, the same right-handed order as VectorProduct.
  ExpectPoint(ZUNOVector(ZUNOPoint3D(0, 0, 1)) ^ ZUNOVector(1, 0, 0), 0, 1, 0);
  EXPECT_DOUBLE_EQ(ZUNOVector(3, 4, 12).Magnitude(), 13.0);
  EXPECT_DOUBLE_EQ(ZUNOVector().Magnitude(), 0.0);

  // For 1e-9 the cosine rounds to exactly 1, so an arc cosine would return 0. Keeping the digits
  // needs a form that also uses the sine, such as atan2 of the cross product's length and the dot
  // product.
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
    // The allowance grows with the angle, with 1e-15 as a floor for the rows that expect 0. At
    // 1e-9 it is still about a millionth of the angle.
    EXPECT_NEAR(c.a.AngleTo(c.b), c.angle, 1e-15 + 1e-12 * c.angle);
    // Swapping the vectors gives the same angle: it has no sign and lies between 0 and pi.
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
  // (2,0,0) x (1,1,0) is (0,0,2), so the normal is scaled to length 1 although U and V are not.
  ExpectPoint(plane.normal(), 0, 0, 1);

  // (0,3,0) x (0,1,5) is (15,0,0), hence the normal (1,0,0) expected below.
  Zk_Plane3 tilted(ZUNOPoint3D(), ZUNOPoint3D(0, 3, 0), ZUNOPoint3D(0, 1, 5));
  ZUNOVector n = tilted.normal();
  EXPECT_NEAR(n.Magnitude(), 1.0, 1e-15);
  EXPECT_NEAR(n.DotProduct(tilted.GetU()), 0.0, 1e-15);
  EXPECT_NEAR(n.DotProduct(tilted.GetV()), 0.0, 1e-15);
  ExpectPoint(n, 1, 0, 0);

  // Parallel directions span no plane: the normal is the zero vector.
  ExpectPoint(Zk_Plane3(o, u, u * 3.0).normal(), 0, 0, 0);
  // A default plane has no usable directions either, so its normal is zero as well.
  ExpectPoint(Zk_Plane3().normal(), 0, 0, 0);
}

TEST(HostLine, EvalMovesAlongTheDirection) {
  ZUNOLine3D line(ZUNOPoint3D(10, 0, 0), ZUNOPoint3D(1, 0, 0));
  ExpectPoint(line.eval(-5), 5, 0, 0);
  ExpectPoint(line.eval(0), 10, 0, 0);
  ZUNOLine3D diagonal(ZUNOPoint3D(1, 1, 1), ZUNOPoint3D(0, 0.6, 0.8));
  // (1,1,1) + 5 * (0, 0.6, 0.8) = (1, 4, 5); the parameter is a distance because the direction has
  // length 1.
  ExpectPoint(diagonal.eval(5), 1, 4, 5);
}

TEST(HostString, ReplaceCharacter) {
  // Texts with a NUL inside are built with an explicit length, since the plain constructor would
  // stop at the NUL. The last two rows use NUL as the new and as the old character, and the length
  // must not change.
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

TEST(HostPlane, InvertGivesTheFootAndEvalPutsItBack) {
  // U and V need not be unit or perpendicular, so dotting with each axis separately would give
  // wrong parameters; the skewed and general rows catch that.
  struct Case { const char* name; ZUNOPoint3D origin, u, v; } planes[] = {
      {"xy plane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"shifted, scaled and skewed", {1, -2, 3}, {2, 0, 0}, {1, 1, 0}},
      {"tilted", {5, 5, 5}, {0, 0.6, 0.8}, {1, 0, 0}},
      {"general", {-1, 4, 2}, {1, 2, 3}, {-2, 0.5, 1}},
  };
  const ZUNOPoint3D points[] = {{0, 0, 0}, {3, 4, 2}, {-7, 1, 0.5}, {100, -50, 25}};
  for (const auto& c : planes) {
    SCOPED_TRACE(c.name);
    Zk_Plane3 plane(c.origin, c.u, c.v);
    const ZUNOVector n = plane.normal();
    for (const ZUNOPoint3D& p : points) {
      // invert drops the part of p along the normal, so eval of its result gives the foot of the
      // perpendicular, not p itself.
      const ZUNOPoint3D foot = plane.eval(plane.invert(p));
      const ZUNOVector offset(p - foot);
      // The foot lies in the plane and p - foot is along the normal.
      EXPECT_NEAR((foot - c.origin).DotProduct(n), 0.0, 1e-9);
      // A zero cross product with the normal means that the offset is parallel to it, or zero when
      // p lies in the plane.
      EXPECT_NEAR((offset ^ n).Magnitude(), 0.0, 1e-9);
      // No point of the plane is nearer.
      for (double ds : {-0.5, 0.5})
        for (double dt : {-0.5, 0.5}) {
          const ZUNOPoint2D st = plane.invert(p);
          const ZUNOPoint3D other = plane.eval(ZUNOPoint2D(st.GetX() + ds, st.GetY() + dt));
          // U and V are independent here, so a half step in both parameters moves away from the
          // foot and the distance must grow strictly.
          EXPECT_GT((p - other).Length(), offset.Magnitude());
        }
    }
    // Points of the plane come back to their parameters.
    const ZUNOPoint2D st = plane.invert(plane.eval(ZUNOPoint2D(1.5, -2.25)));
    EXPECT_NEAR(st.GetX(), 1.5, 1e-12);
    EXPECT_NEAR(st.GetY(), -2.25, 1e-12);
  }

  // eval: origin + s U + t V, with U and V as given.
  ExpectPoint(Zk_Plane3(ZUNOPoint3D(1, 1, 0), ZUNOPoint3D(2, 0, 0), ZUNOPoint3D(1, 1, 0)).eval(ZUNOPoint2D(1, 2)),
              5, 3, 0);
  // A text origin 2 above the xy plane: foot (3, 4, 0), parameters (3, 4).
  Zk_Plane3 xy(ZUNOPoint3D(), ZUNOPoint3D(1, 0, 0), ZUNOPoint3D(0, 1, 0));
  // With unit axes and small whole numbers the result is exact, so plain equality can be used.
  EXPECT_EQ(xy.invert(ZUNOPoint3D(3, 4, 2)), ZUNOPoint2D(3, 4));
}

TEST(HostPlane, DegenerateDirectionsGiveFiniteParameters) {
  struct Case { ZUNOPoint3D u, v; ZUNOPoint3D foot; } cases[] = {
      {{2, 0, 0}, {4, 0, 0}, {3, 0, 0}},  // parallel: the foot on the line of V
      {{0, 0, 0}, {0, 1, 0}, {0, 4, 0}},  // U zero: the line of V
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},  // no directions: the origin
  };
  for (const auto& c : cases) {
    Zk_Plane3 plane(ZUNOPoint3D(), c.u, c.v);
    const ZUNOPoint2D st = plane.invert(ZUNOPoint3D(3, 4, 2));
    EXPECT_TRUE(std::isfinite(st.GetX()) && std::isfinite(st.GetY()));
    // The point is compared rather than the parameters: with U = (2,0,0) and V = (4,0,0), both
    // (1.5, 0) and (0, 0.75) give (3,0,0).
    ExpectPoint(plane.eval(st), c.foot.GetX(), c.foot.GetY(), c.foot.GetZ());
  }
}
