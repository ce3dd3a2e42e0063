// Leader geometry over the drawn segments of a PMI entity: the direction a
// leader leaves its end point, the prime direction of a dimension arrow, the
// origin test at a segment's ends and the trimming of the segments that lead
// to an annotation. Shared by the polyline record and the annotation, which
// runs the same trimming on a list it is given.
//
// A segment is a host points array; vertex k is the three floats at 3k. A
// segment with fewer vertices than a step needs takes no part in that step:
// no operation reads a vertex that does not exist.
#pragma once
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOPoint3D.h"

namespace jt::pmi {

using Segments = ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>;

// The normalised (first vertex - end) of the last segment whose last vertex
// lies at end within 0.001; the default point when none does.
ZUNOPoint3D LeaderDir(const Segments& segments, const ZUNOPoint3D& end);

// The prime direction of a dimension arrow at point: from the last segment
// (of two or more vertices) with an end within tolerance of point, the
// direction into that segment; else from the last segment whose first or
// last piece is parallel (within 0.1) to the way to point, that way. False,
// and dir untouched, when no segment gives one.
bool DimensionArrowDir(const Segments& segments, const ZUNOPoint3D& point, float tolerance, float dir[3]);

// Whether a segment end (count vertices at vertices) lies within tolerance
// of origin or of b, the first vertex tested before the last and origin
// before b; a match at origin moves origin onto that vertex. False for no
// vertex.
bool OriginPt(const ZUNOPoint3D& b, const float* vertices, int count, float tolerance, ZUNOPoint3D& origin);

// Keeps the segments that lead to a and reports an origin point and a kind
// (4 or 6 by bFlag, 8 or 9 when a later segment ends at the origin or at b).
// aFlag -1 drops every segment. A vertex the steps would take the origin
// from that does not exist leaves the origin unchanged.
void FilterSegments(const ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, const ZUNOPoint3D& b,
                    ZUNOPoint3D& origin, Segments& segments, int& kind);

}  // namespace jt::pmi
