// Host 3D vector: a point value with the vector operations the placement
// code reads (cross product, magnitude, angle).
#pragma once
#include <cmath>

#include "ZUNOPoint3D.h"

class ZUNOVector : public ZUNOPoint3D {
public:
  ZUNOVector() = default;
  ZUNOVector(double x, double y, double z) : ZUNOPoint3D(x, y, z) {}
  ZUNOVector(const ZUNOPoint3D& p) : ZUNOPoint3D(p) {}

  // Cross product this x o.
  ZUNOVector operator^(const ZUNOVector& o) const { return ZUNOVector(VectorProduct(o)); }
  double Magnitude() const { return Length(); }
  // Angle between the two directions in [0, pi]; 0 when either is the zero
  // vector. atan2 of |a x b| and a . b keeps small and near-pi angles exact
  // where acos of a normalised dot product would lose them.
  double AngleTo(const ZUNOVector& o) const { return std::atan2(VectorProduct(o).Length(), DotProduct(o)); }
};
