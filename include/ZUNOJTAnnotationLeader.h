// Leader of an annotation display: its points in the display plane, from
// the head to the end. Held through ZUNOJTAnnotationLeaderHandle.
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOPoint2D.h"
#include "ZUNOReferenceCount.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationLeader : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  // No points.
  ZUNOJTAnnotationLeader();
  // Holds b first, then a.
  ZUNOJTAnnotationLeader(const ZUNOPoint2D& a, const ZUNOPoint2D& b);
  ZUNOJTAnnotationLeader(const ZUNOJTAnnotationLeader& other);
  ZUNOJTAnnotationLeader& operator=(const ZUNOJTAnnotationLeader&) = delete;
  ~ZUNOJTAnnotationLeader() override;

  int GetPointCount() const { return points_.GetSize(); }
  // point := point index; untouched outside 0..count-1.
  void GetPointAt(int index, ZUNOPoint2D& point) const { points_.Get(index, point); }

private:
  ZUNODynamicArray<ZUNOPoint2D> points_;
};
