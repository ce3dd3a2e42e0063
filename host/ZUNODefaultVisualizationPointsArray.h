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

// Consecutive x, y, z triples: the storage of the points and normals arrays.
class ZUNOVisualizationTriples {
public:
  // Floats reserved (for tests of the capacity hint).
  int GetReservedFloats() const { return xyz_.GetCapacity(); }

protected:
  explicit ZUNOVisualizationTriples(int capacity) : xyz_(ZUNOVisualizationReservedFloats(capacity)) {}
  void Add(float x, float y, float z) {
    xyz_.Add(x);
    xyz_.Add(y);
    xyz_.Add(z);
  }
  // A trailing partial triple is dropped.
  void Set(const ZUNODynamicArray<float>& xyz) {
    xyz_ = xyz;
    xyz_.Resize(xyz_.GetSize() / 3 * 3);
  }
  int Count() const { return xyz_.GetSize() / 3; }
  const float* Data() const { return xyz_.GetData(); }

private:
  ZUNODynamicArray<float> xyz_;
};

class ZUNODefaultVisualizationPointsArray : public ZUNOReferenceCount, public ZUNOVisualizationTriples {
public:
  explicit ZUNODefaultVisualizationPointsArray(int capacity = 0) : ZUNOVisualizationTriples(capacity) {}
  void AddPoint(float x, float y, float z) { Add(x, y, z); }
  // Three floats x, y, z.
  void AddPoint(const float* xyz) { Add(xyz[0], xyz[1], xyz[2]); }
  // Takes consecutive x, y, z triples; a trailing partial triple is dropped.
  void SetPoints(const ZUNODynamicArray<float>& xyz, int /*setMode*/ = 2) { Set(xyz); }
  ZUNOResult GetPoints(const float*& points, int& count) const {
    points = Data();
    count = Count();
    return ZUNOResult(0);
  }
  int GetPointCount() const { return Count(); }
};

using ZUNODefaultVisualizationPointsArrayHandle = ZUNOCountedHandle<ZUNODefaultVisualizationPointsArray>;
