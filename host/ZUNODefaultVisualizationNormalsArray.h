// Host visualization normals array: one normal per point, in point order.
// Reference counted; held through ZUNODefaultVisualizationNormalsArrayHandle.
#pragma once
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNODefaultVisualizationNormalsArray : public ZUNOReferenceCount, public ZUNOVisualizationTriples {
public:
  // capacity: a hint, as for the points array.
  explicit ZUNODefaultVisualizationNormalsArray(int capacity = 0) : ZUNOVisualizationTriples(capacity) {}
  void AddNormal(float x, float y, float z) { Add(x, y, z); }
  // Three floats x, y, z.
  void AddNormal(const float* xyz) { Add(xyz[0], xyz[1], xyz[2]); }
  // Takes consecutive x, y, z triples; a trailing partial triple is dropped.
  void SetNormals(const ZUNODynamicArray<float>& xyz, int /*setMode*/ = 2) { Set(xyz); }
  ZUNOResult GetNormals(const float*& normals, int& count) const {
    normals = Data();
    count = Count();
    return ZUNOResult(0);
  }
  int GetNormalCount() const { return Count(); }
};

using ZUNODefaultVisualizationNormalsArrayHandle = ZUNOCountedHandle<ZUNODefaultVisualizationNormalsArray>;
