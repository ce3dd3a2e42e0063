/*
 * Computes the position and orientation of an arrow head in a plane and hands them out as floats.
 * CreateArrow builds the plane from nine floats, and ProcessXYDir derives the point, direction and
 * y direction from it. GetArrowHeadData only reads those stored results, so CreateArrow has to run
 * before it.
 */
#include "ZUNOJTVisualArrow.h"

#include <cmath>

#include "ZUNOLine3D.h"
#include "ZUNOVector.h"
#include "Zk_Def.h"
#include "Zk_Func.h"
#include "Zk_Plane3.h"

namespace {
// Angles within this of 0 or pi take the plane's second direction as y.
constexpr double kAngleTolerance = 0.0001;

void Store(const ZUNOPoint3D& p, float out[3]) {
  out[0] = static_cast<float>(p.GetX());
  out[1] = static_cast<float>(p.GetY());
  out[2] = static_cast<float>(p.GetZ());
}
}  // namespace

ZUNOJTVisualArrow::ZUNOJTVisualArrow() = default;

// The angle is halved on entry: 0.6 comes back from GetArrowHeadData as 0.3.
ZUNOJTVisualArrow::ZUNOJTVisualArrow(int type, float angle, ZUNOPoint3D primaryDirection, double length,
                                     int placement)
    : type_(type), length_(length), primeDir_(primaryDirection), halfAngle_(angle * 0.5f), placement_(placement) {}

void ZUNOJTVisualArrow::CreateArrow(const float plane[9]) {
  // A length of exactly -1 skips the computation, and the head fields keep their former values.
  if (length_ == -1.0) return;
  const Zk_Plane3 p(ZUNOPoint3D(plane[0], plane[1], plane[2]), ZUNOPoint3D(plane[3], plane[4], plane[5]),
                    ZUNOPoint3D(plane[6], plane[7], plane[8]));
  ProcessXYDir(p, leaderEnd_);
}

void ZUNOJTVisualArrow::ProcessXYDir(const Zk_Plane3& plane, ZUNOPoint3D end) {
  const ZUNOPoint3D& u = plane.GetU();
  const ZUNOPoint3D& v = plane.GetV();
  ZUNOPoint3D y;
  // An angle of -1 means none is known yet. A known angle overrides primeDir_; otherwise the angle
  // is measured from primeDir_.
  if (inPlaneAngle_ != -1.0) {
    const double a = inPlaneAngle_;
    primeDir_ = (std::sin(a) * v + std::cos(a) * u).Normalize();
    // A quarter turn back from the direction: for an angle of pi/2 the direction is v and y is u.
    y = std::sin(a - Zk_Def::ZUNOPIBYTWO) * v + std::cos(a - Zk_Def::ZUNOPIBYTWO) * u;
  } else {
    inPlaneAngle_ = static_cast<float>(ZUNOVector(u).AngleTo(ZUNOVector(primeDir_)));
    // The double cross product below points against the part of u perpendicular to the direction.
    // For a direction parallel to u that part is zero, so v or -v is used instead.
    if (Zk_Func::equal(inPlaneAngle_, 0.0, kAngleTolerance))
      y = v;
    else if (Zk_Func::equal(inPlaneAngle_, Zk_Def::ZUNOPI, kAngleTolerance))
      y = -v;
    else
      y = u.VectorProduct(primeDir_).VectorProduct(primeDir_);
  }
  // For type 20 the head sits length_ further along the direction; other types keep the leader
  // end.
  if (type_ == 20) end = ZUNOLine3D(end, primeDir_).eval(length_);
  Store(end, headPoint_);
  Store(primeDir_, headDir_);
  Store(y, headYDir_);
}

void ZUNOJTVisualArrow::GetArrowHeadData(float point[3], float direction[3], float yDirection[3], float& length,
                                         float* halfAngle, int& type) const {
  // Types other than 20 report the stored direction reversed, while y is passed on unchanged.
  const float sign = type_ == 20 ? 1.0f : -1.0f;
  for (int i = 0; i < 3; ++i) {
    point[i] = headPoint_[i];
    direction[i] = sign * headDir_[i];
    yDirection[i] = headYDir_[i];
  }
  length = static_cast<float>(length_);
  if (halfAngle) *halfAngle = halfAngle_;
  type = type_;
}
