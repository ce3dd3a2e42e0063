// Host visualization points array: points in the order they were added.
// Reference counted; held through ZUNODefaultVisualizationPointsArrayHandle.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNODefaultVisualizationPointsArray : public ZUNOReferenceCount {
public:
  explicit ZUNODefaultVisualizationPointsArray(int capacity = 0) : xyz_(capacity > 0 ? 3 * capacity : 0) {}
  void AddPoint(float x, float y, float z) {
    xyz_.Add(x);
    xyz_.Add(y);
    xyz_.Add(z);
  }
  // Takes consecutive x, y, z triples; a trailing partial triple is dropped.
  void SetPoints(const ZUNODynamicArray<float>& xyz, int /*setMode*/ = 2) {
    xyz_ = xyz;
    xyz_.Resize(xyz_.GetSize() / 3 * 3);
  }
  ZUNOResult GetPoints(const float*& points, int& count) const {
    points = xyz_.GetData();
    count = xyz_.GetSize() / 3;
    return ZUNOResult(0);
  }
  int GetPointCount() const { return xyz_.GetSize() / 3; }

private:
  ZUNODynamicArray<float> xyz_;
};

class ZUNODefaultVisualizationPointsArrayHandle : public ZUNOReferenceHandle {
public:
  ZUNODefaultVisualizationPointsArrayHandle(ZUNODefaultVisualizationPointsArray* p = nullptr)
      : ZUNOReferenceHandle(p) {}
  ZUNODefaultVisualizationPointsArray* get() const {
    return static_cast<ZUNODefaultVisualizationPointsArray*>(GetPointer());
  }
  ZUNODefaultVisualizationPointsArray* operator->() const { return get(); }
  operator ZUNODefaultVisualizationPointsArray*() const { return get(); }
};
