// Host plane: an origin and two in-plane directions U and V, kept exactly as
// given (not made orthonormal). The normal is U x V scaled to unit length,
// the zero vector when U and V are parallel or zero.
#pragma once
#include "ZUNOPoint2D.h"
#include "ZUNOPoint3D.h"
#include "ZUNOVector.h"

class Zk_Plane3Def {
public:
  Zk_Plane3Def() = default;
  Zk_Plane3Def(const ZUNOPoint3D& origin, const ZUNOPoint3D& u, const ZUNOPoint3D& v)
      : origin_(origin), u_(u), v_(v) {}

  const ZUNOPoint3D& GetOrigin() const { return origin_; }
  const ZUNOPoint3D& GetU() const { return u_; }
  const ZUNOPoint3D& GetV() const { return v_; }
  ZUNOVector normal() const { return ZUNOVector(u_.VectorProduct(v_).Normalize()); }

protected:
  ZUNOPoint3D origin_, u_, v_;
};

class Zk_Plane3 : public Zk_Plane3Def {
public:
  Zk_Plane3() = default;
  Zk_Plane3(const ZUNOPoint3D& origin, const ZUNOPoint3D& u, const ZUNOPoint3D& v) : Zk_Plane3Def(origin, u, v) {}

  // origin + s * U + t * V for the parameters (s, t).
  ZUNOPoint3D eval(const ZUNOPoint2D& st) const { return origin_ + u_ * st.GetX() + v_ * st.GetY(); }
  // The parameters of p's foot in the plane: eval of the result is the point
  // of the plane nearest to p, so p minus it is parallel to the normal. When
  // U and V span no plane, the foot on the line of the longer one (or the
  // origin when both are zero).
  ZUNOPoint2D invert(const ZUNOPoint3D& p) const;
};
