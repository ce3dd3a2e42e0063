// ZUNOJTMetaData: the display record every property builder gives its
// annotation, and the direction a datum's leader leaves its arrow head.
#include <cmath>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationLeader.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOLine3D.h"
#include "ZUNOVector.h"
#include "Zk_Def.h"
#include "Zk_Func.h"
#include "Zk_Plane3.h"

namespace {
// An axis component this close to 0 counts as unset.
constexpr double kUnsetAxis = 0.001;

bool IsZero(const ZUNOPoint3D& p) {
  return Zk_Func::equal(p.GetX(), 0.0, kUnsetAxis) && Zk_Func::equal(p.GetY(), 0.0, kUnsetAxis) &&
         Zk_Func::equal(p.GetZ(), 0.0, kUnsetAxis);
}

ZUNOPoint3D PointOf(const CoordF32& c) { return ZUNOPoint3D(c.x, c.y, c.z); }

ZUNOVector Unit(const ZUNOPoint3D& p) { return ZUNOVector(p).Normalize(); }
}  // namespace

void ZUNOJTMetaData::ProcessDisplayInformation(ZUNOJTAnnotationDisplayHandle& out, ZUNOPoint3D& origin,
                                               ZUNOPoint3D& textOrigin, ZUNOPoint3D& xAxis, ZUNOPoint3D& zAxis,
                                               ZUNOPoint3D& leaderHead, ZUNOPoint3D& terminator,
                                               ZUNOJTGenericEntity* entity) {
  // Without plane keys the entity's own 2D frame gives the plane.
  ZUNOVector yDir;
  if (IsZero(zAxis) && IsZero(xAxis) && entity && entity->GetFrameOrigin() && entity->GetFrameXAxis() &&
      entity->GetFrameYAxis()) {
    const ZUNOPoint3D frameOrigin = PointOf(*entity->GetFrameOrigin());
    xAxis = Unit(PointOf(*entity->GetFrameXAxis()) - frameOrigin);
    origin = frameOrigin;
    yDir = Unit(PointOf(*entity->GetFrameYAxis()) - frameOrigin);
  } else {
    yDir = ZUNOVector(zAxis) ^ ZUNOVector(xAxis);
  }
  const double plane9[9] = {origin.GetX(), origin.GetY(), origin.GetZ(), xAxis.GetX(), xAxis.GetY(),
                            xAxis.GetZ(),  yDir.GetX(),   yDir.GetY(),   yDir.GetZ()};
  const Zk_Plane3 plane(origin, xAxis, yDir);

  // The text's place in the plane and its distance from it, negative when
  // it lies against the normal (its unit offset then differs from the
  // normal by length 2).
  const ZUNOPoint2D displayPoint = plane.invert(textOrigin);
  const ZUNOVector offset(textOrigin - plane.eval(displayPoint));
  double depth = offset.Magnitude();
  if (Zk_Func::equal(ZUNOVector(Unit(offset) - plane.normal()).Magnitude(), 2.0, Zk_Def::FuzzPos)) depth = -depth;

  // The leader constructor keeps its second point first: head, then terminator.
  ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle> leaders;
  leaders.Add(ZUNOJTAnnotationLeaderHandle(new ZUNOJTAnnotationLeader(plane.invert(terminator), plane.invert(leaderHead))));
  out = ZUNOJTAnnotationDisplayHandle(new ZUNOJTAnnotationDisplay(plane9, displayPoint, depth, 0.0, leaders));
}

void ZUNOJTMetaData::ProcessPrimaryDirForDatumAndGDT(ZUNOJTAnnotation*& annotation, int stubDirection,
                                                     const double& stubLength, const ZUNOPoint3D& terminator,
                                                     const ZUNOPoint3D& leaderHead, ZUNOPoint3D& direction,
                                                     int& flag) {
  if (!annotation) return;
  float plane[9] = {};
  annotation->GetDisplayPlaneInfo(plane);
  const ZUNOVector x(plane[3], plane[4], plane[5]);
  const ZUNOVector y(plane[6], plane[7], plane[8]);
  ZUNOPoint3D r;
  if (flag == 2) {
    r = y * std::sin(Zk_Def::ZUNOPIBYTWO) + x * std::cos(Zk_Def::ZUNOPIBYTWO);
  } else {
    // The stub leaves the head along the display's x direction.
    const ZUNOPoint3D stubEnd = ZUNOLine3D(leaderHead, Unit(x)).eval(stubDirection == 0 ? -stubLength : stubLength);
    r = stubEnd - terminator;
  }
  direction = Unit(r);
}
