// The drawn lines of a PMI entity: one host points array per segment, and
// the first vertex of the first segment.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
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

  // The normalised (first vertex - end) of the last segment whose last
  // vertex lies at end within 0.001 per coordinate; the default point when
  // no segment ends there.
  ZUNOPoint3D GetLeaderDir(ZUNOPoint3D end) const;
  // The arrow's prime direction at point: along the last segment (of two or
  // more vertices) with an end within tolerance of point, into the segment;
  // else the way to point from the last segment whose first or last piece
  // lines up with it (within 0.1). The arrow is left unchanged when no
  // segment gives a direction or the handle is empty.
  void ProcessDimesnionArrowDir(ZUNOPoint3D& point, float tolerance, ZUNOJTVisualArrowHandle& arrow) const;
  // Keeps the segments that lead to a and sets origin and kind: kind 4, or 6
  // when bFlag > 0. aFlag -1: origin := first vertex of segment 0, every
  // segment dropped. Otherwise the last segment i with an end within
  // tolerance of a (none: every segment dropped); for aFlag < 1 the first
  // segment up to i that passes GetOriginPt, else origin := vertex 0 of
  // segment 0 (vertex 1 when segment 0 matched a by its first vertex), and
  // the segments after i dropped; for aFlag >= 1 the first segment k from i
  // on that passes GetOriginPt sets kind 8 (9 when bFlag > 1) and drops the
  // segments after k, else origin := first vertex of segment i + 1 and the
  // segments from i + 1 on are dropped. A vertex named here that does not
  // exist leaves origin unchanged.
  void FilterPolyline(ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, ZUNOPoint3D& b, ZUNOPoint3D& origin,
                      int& kind);
  // True when the first or the last of count vertices (three floats each)
  // lies within tolerance of origin or b, tested in that order with the first
  // vertex before the last; a match at origin moves origin onto the vertex.
  // False for no vertex.
  bool GetOriginPt(const ZUNOPoint3D& b, const float* vertices, int count, float tolerance, ZUNOPoint3D& origin) const;

private:
  ZUNODynamicArray<float> firstPoint_;
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments_;
};
