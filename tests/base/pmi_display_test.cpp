// Display records of PMI annotations: the plane from the plane keys or from
// the entity's 2D frame, the text's place and signed distance, the leader
// from head to terminator; and the primary direction of a datum's leader.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MetaDataAccess.h"
#include "PMIEntityReading.h"
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationLeader.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"

namespace {
using Access = ZUNOJTMetaDataTestAccess;
using P = ZUNOPoint3D;

// An entity read from bytes, with a 2D frame of the nine values (origin,
// x axis, y axis) when they are given.
std::unique_ptr<ZUNOJTGenericEntity> EntityWithFrame(const std::vector<float>& frame) {
  pmiw::Entity e;
  e.type = 132;
  e.frame = !frame.empty();
  e.frameValues = frame;
  return ReadEntity(e);
}

struct Display {
  float plane[9];
  double x, y, depth, angle;
  std::vector<std::pair<double, double>> leader;
};

Display Describe(const ZUNOJTAnnotationDisplayHandle& d) {
  Display out{};
  d->GetDisplayPlane(out.plane);
  ZUNOPoint2D p;
  d->GetDisplayPoint(p);
  out.x = p.GetX();
  out.y = p.GetY();
  out.depth = d->GetZDepth();
  out.angle = d->GetHorizontalAngle();
  EXPECT_EQ(d->GetAnnotationLeaderCount(), 1);
  ZUNOJTAnnotationLeaderHandle leader;
  d->GetAnnotationLeaderAt(0, leader);
  for (int i = 0; leader.IsValid() && i < leader->GetPointCount(); ++i) {
    ZUNOPoint2D q;
    leader->GetPointAt(i, q);
    out.leader.emplace_back(q.GetX(), q.GetY());
  }
  return out;
}

void ExpectPlane(const float got[9], const std::vector<double>& want) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[static_cast<size_t>(i)], 1e-6) << "plane[" << i << "]";
}

void ExpectPoint(const P& got, const P& want, double tolerance = 1e-12) {
  EXPECT_NEAR(got.GetX(), want.GetX(), tolerance);
  EXPECT_NEAR(got.GetY(), want.GetY(), tolerance);
  EXPECT_NEAR(got.GetZ(), want.GetZ(), tolerance);
}
}  // namespace

TEST(PMIDisplay, PlaneFromTheKeys) {
  struct Case {
    const char* name;
    P origin, xAxis, zAxis, text;
    std::vector<double> plane;
    double x, y, depth;
  } cases[] = {
      {"text on the normal's side", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 3, 2}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 5, 3, 2},
      {"text on the other side", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 3, -2}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 5, 3, -2},
      {"text in the plane", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 3, 0}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 5, 3, 0},
      // y = z x x = (0,0,1); the normal x x y = (1,0,0); the text 2 behind it.
      {"a turned plane", {1, 2, 3}, {0, 1, 0}, {1, 0, 0}, {-1, 5, 7}, {1, 2, 3, 0, 1, 0, 0, 0, 1}, 3, 4, -2},
  };
  ZUNOJTMetaData m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTAnnotationDisplayHandle out;
    P origin = c.origin, xAxis = c.xAxis;
    // A frame is ignored while the keys give axes.
    auto entity = EntityWithFrame({7, 7, 7, 8, 7, 7, 7, 8, 7});
    Access::ProcessDisplayInformation(m, out, origin, c.text, xAxis, c.zAxis, P(1, 2, 7), P(4, 5, -1), entity.get());
    ASSERT_TRUE(out.IsValid());
    const Display d = Describe(out);
    ExpectPlane(d.plane, c.plane);
    EXPECT_NEAR(d.x, c.x, 1e-12);
    EXPECT_NEAR(d.y, c.y, 1e-12);
    EXPECT_NEAR(d.depth, c.depth, 1e-12);
    EXPECT_EQ(d.angle, 0.0);
    ExpectPoint(origin, c.origin);
    ExpectPoint(xAxis, c.xAxis);
  }
}

// The leader holds the head's place in the plane, then the terminator's.
TEST(PMIDisplay, LeaderFromHeadToTerminator) {
  ZUNOJTMetaData m;
  ZUNOJTAnnotationDisplayHandle out;
  P origin(0, 0, 0), xAxis(1, 0, 0);
  Access::ProcessDisplayInformation(m, out, origin, P(), xAxis, P(0, 0, 1), P(1, 2, 7), P(4, 5, -1), nullptr);
  const Display d = Describe(out);
  EXPECT_EQ(d.leader, (std::vector<std::pair<double, double>>{{1, 2}, {4, 5}}));
}

TEST(PMIDisplay, PlaneFromTheEntityFrame) {
  ZUNOJTMetaData m;
  ZUNOJTAnnotationDisplayHandle out;
  P origin(9, 9, 9), xAxis(0.0005, 0, -0.0005);  // components within 0.001 of 0 count as unset
  auto entity = EntityWithFrame({1, 1, 0, 3, 1, 0, 1, 4, 0});
  Access::ProcessDisplayInformation(m, out, origin, P(4, 5, 3), xAxis, P(0, 0.0009, 0), P(1, 1, 0), P(2, 3, 0),
                                    entity.get());
  const Display d = Describe(out);
  ExpectPlane(d.plane, {1, 1, 0, 1, 0, 0, 0, 1, 0});
  EXPECT_NEAR(d.x, 3, 1e-12);
  EXPECT_NEAR(d.y, 4, 1e-12);
  EXPECT_NEAR(d.depth, 3, 1e-12);
  EXPECT_EQ(d.leader, (std::vector<std::pair<double, double>>{{0, 0}, {1, 2}}));
  // The frame's origin and x direction replace the caller's.
  ExpectPoint(origin, P(1, 1, 0));
  ExpectPoint(xAxis, P(1, 0, 0));
}

// No keys and no frame: the plane of zero directions still gives a display
// with finite values.
TEST(PMIDisplay, NoPlaneAtAll) {
  ZUNOJTMetaData m;
  for (bool withEntity : {false, true}) {
    SCOPED_TRACE(withEntity);
    auto entity = EntityWithFrame({});
    ZUNOJTAnnotationDisplayHandle out;
    P origin(1, 2, 3), xAxis;
    Access::ProcessDisplayInformation(m, out, origin, P(4, 5, 6), xAxis, P(), P(), P(), withEntity ? entity.get() : nullptr);
    ASSERT_TRUE(out.IsValid());
    const Display d = Describe(out);
    ExpectPlane(d.plane, {1, 2, 3, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.depth));
  }
}

TEST(PMIDisplay, PrimaryDirectionOfADatumLeader) {
  // A display with x direction (1,0,0) and y direction (0,2,0).
  const double plane9[9] = {0, 0, 0, 1, 0, 0, 0, 2, 0};
  ZUNOJTAnnotationHandle annotation(new ZUNOJTAnnotation(1, ZUNOJTAnnotation::kDatum, ZUNOString()));
  ZUNOJTAnnotationDisplayHandle display(
      new ZUNOJTAnnotationDisplay(plane9, ZUNOPoint2D(), 0, 0, ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle>()));
  annotation->SetAnnotationDisplay(display);
  ZUNOJTAnnotationHandle bare(new ZUNOJTAnnotation(2, ZUNOJTAnnotation::kDatum, ZUNOString()));
  struct Case {
    const char* name;
    ZUNOJTAnnotation* annotation;
    int stubDirection;
    double stubLength;
    P terminator, head;
    int flag;
    P direction;
  } cases[] = {
      {"stub back along x", annotation, 0, 5, {0, 0, 0}, {10, 0, 0}, 0, {1, 0, 0}},
      {"stub direction 0 from an offset terminator", annotation, 0, 5, {10, 3, 0}, {10, 0, 0}, 0,
       {-5 / std::sqrt(34.0), -3 / std::sqrt(34.0), 0}},
      {"stub direction 1", annotation, 1, 5, {10, 3, 0}, {10, 0, 0}, 0, {5 / std::sqrt(34.0), -3 / std::sqrt(34.0), 0}},
      {"flag 2: the plane's y direction", annotation, 0, 5, {10, 3, 0}, {10, 0, 0}, 2, {0, 1, 0}},
      {"no display: from the terminator to the head", bare, 0, 5, {10, 3, 0}, {10, 0, 0}, 0, {0, -1, 0}},
      {"no display, flag 2: the null vector", bare, 0, 5, {10, 3, 0}, {10, 0, 0}, 2, {0, 0, 0}},
  };
  ZUNOJTMetaData m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P direction(9, 9, 9);
    Access::PrimaryDirection(m, c.annotation, c.stubDirection, c.stubLength, c.terminator, c.head, direction, c.flag);
    ExpectPoint(direction, c.direction, 1e-12);
  }
  P direction(9, 9, 9);
  Access::PrimaryDirection(m, nullptr, 0, 5, P(), P(10, 0, 0), direction, 0);
  ExpectPoint(direction, P(9, 9, 9));
}
