#include "Zk_Plane3.h"

namespace {
// Below this sin^2 of their angle, U and V count as parallel: their normal
// equations would divide by rounding noise.
constexpr double kParallel = 1e-24;
}  // namespace

ZUNOPoint2D Zk_Plane3::invert(const ZUNOPoint3D& p) const {
  const ZUNOPoint3D d = p - origin_;
  const double uu = u_.DotProduct(u_), uv = u_.DotProduct(v_), vv = v_.DotProduct(v_);
  const double du = d.DotProduct(u_), dv = d.DotProduct(v_);
  // det = |U|^2 |V|^2 sin^2 of the angle between U and V.
  const double det = uu * vv - uv * uv;
  if (det > kParallel * uu * vv) return ZUNOPoint2D((du * vv - dv * uv) / det, (dv * uu - du * uv) / det);
  if (uu >= vv && uu > 0.0) return ZUNOPoint2D(du / uu, 0.0);
  if (vv > 0.0) return ZUNOPoint2D(0.0, dv / vv);
  return ZUNOPoint2D();
}
