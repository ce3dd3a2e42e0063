// Host line through a point along a direction; eval(t) = point + t * direction,
// so t is a distance along the line when the direction has unit length.
#pragma once
#include "ZUNOPoint3D.h"

class ZUNOLine3D {
public:
  ZUNOLine3D(const ZUNOPoint3D& point, const ZUNOPoint3D& direction) : point_(point), direction_(direction) {}
  ZUNOPoint3D eval(double t) const { return point_ + direction_ * t; }

private:
  ZUNOPoint3D point_, direction_;
};
