// Display record of an annotation: the plane it is drawn in (origin, x and y
// direction), its leaders, the horizontal angle, the text's position in the
// plane and its distance from the plane. Held through
// ZUNOJTAnnotationDisplayHandle; leaders are shared.
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOPoint2D.h"
#include "ZUNOReferenceCount.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDisplay : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  // Plane, angle and depth 0, no leaders, the default point.
  ZUNOJTAnnotationDisplay();
  // plane9: origin, x direction, y direction (nine values, copied).
  ZUNOJTAnnotationDisplay(const double* plane9, const ZUNOPoint2D& displayPoint, double zDepth,
                          double horizontalAngle, const ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle>& leaders);
  ZUNOJTAnnotationDisplay(const ZUNOJTAnnotationDisplay& other);
  ZUNOJTAnnotationDisplay& operator=(const ZUNOJTAnnotationDisplay&) = delete;
  ~ZUNOJTAnnotationDisplay() override;

  // Origin, x direction, y direction, each value narrowed to float.
  void GetDisplayPlane(float plane[9]) const;
  void GetDisplayPoint(ZUNOPoint2D& point) const { point = displayPoint_; }
  double GetZDepth() const { return zDepth_; }
  double GetHorizontalAngle() const { return horizontalAngle_; }

  int GetAnnotationLeaderCount() const { return leaders_.GetSize(); }
  // leader := leader index; untouched outside 0..count-1.
  void GetAnnotationLeaderAt(int index, ZUNOJTAnnotationLeaderHandle& leader) const { leaders_.Get(index, leader); }

private:
  double plane_[9] = {};
  ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle> leaders_;
  double horizontalAngle_ = 0.0;
  double zDepth_ = 0.0;
  ZUNOPoint2D displayPoint_;
};
