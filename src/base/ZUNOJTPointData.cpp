/*
 * Copies one stored point into a new array of three doubles, or returns null when the index is out
 * of range.
 */
#include "ZUNOJTPointData.h"

#include "NurbsKnots.h"

double* ZUNOJTPointData::getPointCooord(int i) const {
  if (i < 0 || i >= pointCount_ || i >= points_.GetSize()) return nullptr;
  double* out = jt::AllocDoubles(3);
  out[0] = points_[i].x;
  out[1] = points_[i].y;
  out[2] = points_[i].z;
  return out;
}
