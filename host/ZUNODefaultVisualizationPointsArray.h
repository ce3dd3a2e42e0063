// Host visualization points array: points in the order they were added.
// Reference counted; held through ZUNODefaultVisualizationPointsArrayHandle.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

// Capacities given to the visualization arrays are hints: they reserve room
// for at most this many triples (48 MiB of floats) and never size the
// contents, so a count taken from a file cannot make a huge allocation.
constexpr int kZUNOVisualizationMaxReservedTriples = 1 << 22;
// Floats to reserve for `capacity` triples.
inline int ZUNOVisualizationReservedFloats(int capacity) {
  if (capacity <= 0) return 0;
  return 3 * (capacity < kZUNOVisualizationMaxReservedTriples ? capacity : kZUNOVisualizationMaxReservedTriples);
}

class ZUNODefaultVisualizationPointsArray : public ZUNOReferenceCount {
public:
  explicit ZUNODefaultVisualizationPointsArray(int capacity = 0) : xyz_(ZUNOVisualizationReservedFloats(capacity)) {}
  void AddPoint(float x, float y, float z) {
    xyz_.Add(x);
    xyz_.Add(y);
    xyz_.Add(z);
  }
  // Three floats x, y, z.
  void AddPoint(const float* xyz) { AddPoint(xyz[0], xyz[1], xyz[2]); }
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
  // Floats reserved (for tests of the capacity hint).
  int GetReservedFloats() const { return xyz_.GetCapacity(); }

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
