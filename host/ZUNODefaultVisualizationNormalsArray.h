// Host visualization normals array: one normal per point, in point order.
// Reference counted; held through ZUNODefaultVisualizationNormalsArrayHandle.
#pragma once
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNODefaultVisualizationNormalsArray : public ZUNOReferenceCount {
public:
  // capacity: a hint, as for the points array.
  explicit ZUNODefaultVisualizationNormalsArray(int capacity = 0) : xyz_(ZUNOVisualizationReservedFloats(capacity)) {}
  void AddNormal(float x, float y, float z) {
    xyz_.Add(x);
    xyz_.Add(y);
    xyz_.Add(z);
  }
  // Three floats x, y, z.
  void AddNormal(const float* xyz) { AddNormal(xyz[0], xyz[1], xyz[2]); }
  // Takes consecutive x, y, z triples; a trailing partial triple is dropped.
  void SetNormals(const ZUNODynamicArray<float>& xyz, int /*setMode*/ = 2) {
    xyz_ = xyz;
    xyz_.Resize(xyz_.GetSize() / 3 * 3);
  }
  ZUNOResult GetNormals(const float*& normals, int& count) const {
    normals = xyz_.GetData();
    count = xyz_.GetSize() / 3;
    return ZUNOResult(0);
  }
  int GetNormalCount() const { return xyz_.GetSize() / 3; }
  int GetReservedFloats() const { return xyz_.GetCapacity(); }

private:
  ZUNODynamicArray<float> xyz_;
};

class ZUNODefaultVisualizationNormalsArrayHandle : public ZUNOReferenceHandle {
public:
  ZUNODefaultVisualizationNormalsArrayHandle(ZUNODefaultVisualizationNormalsArray* p = nullptr)
      : ZUNOReferenceHandle(p) {}
  ZUNODefaultVisualizationNormalsArray* get() const {
    return static_cast<ZUNODefaultVisualizationNormalsArray*>(GetPointer());
  }
  ZUNODefaultVisualizationNormalsArray* operator->() const { return get(); }
  operator ZUNODefaultVisualizationNormalsArray*() const { return get(); }
};
