// Points of one JT B-rep, as stored (three 32-bit floats each).
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTPointData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTPointData() = default;
  ZUNOJTPointData(const ZUNOJTPointData&) = default;
  ZUNOJTPointData& operator=(const ZUNOJTPointData&) = default;
  ~ZUNOJTPointData() = default;

  // Point i widened to three doubles in a JTMemoryAlloc block; null for an
  // index outside the points.
  double* getPointCooord(int i) const;

private:
  friend class ZUNOJTBrepData;
  friend struct BrepTestAccess;

  ZUNODynamicArray<CoordF32> points_;
  int pointCount_ = 0;
};
