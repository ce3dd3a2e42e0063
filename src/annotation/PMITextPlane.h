// The display plane in which an annotation kind lays out its texts, shared by
// the kinds' graphical PMI layouts.
#pragma once
#include "ZUNOPoint3D.h"
#include "Zk_Plane3.h"

class ZUNOJTAnnotation;

struct PMITextPlane {
  // The nine display-plane values: origin, x direction, y direction (all 0
  // when the annotation has no display).
  float values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  ZUNOPoint3D origin, xAxis, yAxis;
  // The host plane built from origin, x and y direction, and its normal.
  Zk_Plane3 plane;
  ZUNOPoint3D normal;
};

PMITextPlane MakePMITextPlane(const ZUNOJTAnnotation& annotation);

// The text direction's part in the plane: w = normalised((D.x / L) U + (D.y / L) V)
// with L = |(D.x, D.y)| and U, V the plane's in-plane directions. False, w
// untouched, when L is not above the fuzzy zero (D has no x or y part).
bool InPlaneTextDirection(const Zk_Plane3& plane, const ZUNOPoint3D& direction, ZUNOPoint3D& w);

inline void ToFloats(const ZUNOPoint3D& p, float out[3]) {
  out[0] = static_cast<float>(p.GetX());
  out[1] = static_cast<float>(p.GetY());
  out[2] = static_cast<float>(p.GetZ());
}
