/*
 * Holds the placement data of an annotation, a plane of nine doubles with display point, depth,
 * angle and leader handles, copies it member by member and hands the plane out in single
 * precision.
 */
#include "ZUNOJTAnnotationDisplay.h"

ZUNOJTAnnotationDisplay::ZUNOJTAnnotationDisplay() = default;

ZUNOJTAnnotationDisplay::ZUNOJTAnnotationDisplay(const double* plane9, const ZUNOPoint2D& displayPoint,
                                                 double zDepth, double horizontalAngle,
                                                 const ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle>& leaders)
    : leaders_(leaders), horizontalAngle_(horizontalAngle), zDepth_(zDepth), displayPoint_(displayPoint) {
  for (int i = 0; i < 9; ++i) plane_[i] = plane9[i];
}

// The reference-count base is built afresh instead of copied, so the source's count is not carried
// into the new object.
ZUNOJTAnnotationDisplay::ZUNOJTAnnotationDisplay(const ZUNOJTAnnotationDisplay& other)
    : ZUNOReferenceCount(),
      leaders_(other.leaders_),
      horizontalAngle_(other.horizontalAngle_),
      zDepth_(other.zDepth_),
      displayPoint_(other.displayPoint_) {
  for (int i = 0; i < 9; ++i) plane_[i] = other.plane_[i];
}

ZUNOJTAnnotationDisplay::~ZUNOJTAnnotationDisplay() = default;

void ZUNOJTAnnotationDisplay::GetDisplayPlane(float plane[9]) const {
  for (int i = 0; i < 9; ++i) plane[i] = static_cast<float>(plane_[i]);
}
