// The drawn lines of a PMI entity: one host points array per segment, and
// the first vertex of the first segment.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOPoint3D.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTPMIPolyline {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTPMIPolyline() = default;

  // Index list (I32 each, kept as 16 bits); from version 5 on two skipped
  // 16-bit blocks, the float count f and the vertices: segment s runs from
  // index s to index s + 1, and vertex j is read while 3j < f - 2. A null
  // reader reads nothing; counts are bounded by the bytes left.
  void Read(ZUNOJTReader* reader, int version);

  // The caller's array becomes a copy of the segment list (arrays shared).
  void GetPMIPolylines(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& segments) const {
    segments = segments_;
  }
  // The first vertex whatever the index; the point is left unchanged when
  // there is none.
  void GetVertexAt(int index, ZUNOPoint3D& point) const;

private:
  ZUNODynamicArray<float> firstPoint_;
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments_;
};
