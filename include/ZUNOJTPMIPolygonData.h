// One polygon of the PMI Manager element's polygon block: three flags and a
// value from the block's vectors, then the polygon's own arrays.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTPMIPolygonData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTPMIPolygonData() = default;
  // Stores the four values and reads the arrays (Restore).
  ZUNOJTPMIPolygonData(ZUNOJTReader*& reader, int version, int a, int b, int c, int d);

  // Integer array 1, vertex positions, integer array 3, vertex points; then
  // optional float array 1 when b is 1, array 2 when a is 1, array 3 when c
  // is 1. A null reader reads nothing; counts are bounded by the bytes left.
  void Restore(ZUNOJTReader* reader);

  void GetVerticesPointsArray(ZUNODynamicArray<float>& points) const { points = points_; }
  void GetVerticesPointsPosArr(ZUNODynamicArray<int>& positions) const { positions = positions_; }

private:
  friend struct ZUNOJTPMIRecordTestAccess;

  int32_t a_ = 0, b_ = 0, c_ = 0, d_ = 0;
  ZUNODynamicArray<int> integers1_;
  ZUNODynamicArray<int> positions_;
  ZUNODynamicArray<int> integers3_;
  ZUNODynamicArray<float> points_;
  ZUNODynamicArray<float> optional1_;
  ZUNODynamicArray<float> optional2_;
  ZUNODynamicArray<float> optional3_;
};
