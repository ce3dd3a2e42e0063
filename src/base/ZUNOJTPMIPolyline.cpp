/*
 * Reads a set of polylines as an index list plus a run of floats and answers geometric queries on
 * them. Neighbouring indices bound a segment, and the vertices are read straight from the stream
 * into segments_. The direction, filter and origin methods hand those segments or the caller's
 * vertices to the shared jt::pmi helpers.
 */
#include "ZUNOJTPMIPolyline.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "JTPMILeaderGeometry.h"
#include "JTPMIReads.h"
#include "ZUNOJTVisualArrow.h"

namespace {
constexpr uint64_t kVertexBytes = 12;

// The first j with 3j >= limit: no vertex from there on can be read.
int64_t FirstUnreadVertex(int64_t limit) { return limit >= 0 ? (limit + 2) / 3 : -(-limit / 3); }
}  // namespace

void ZUNOJTPMIPolyline::Read(ZUNOJTReader* reader, int version) {
  if (!reader) return;
  std::vector<int16_t> indices;
  const int n = reader->ReadInt32();
  if (jt::pmi::HaveItems(reader, n, 4)) {
    indices.resize(static_cast<size_t>(n));
    for (int16_t& index : indices) index = static_cast<int16_t>(reader->ReadInt32());
  }
  // Older records end after the index list, so no segments are built for them.
  if (version <= 4) return;
  jt::pmi::SkipItems(reader, reader->ReadInt32(), 2);
  jt::pmi::SkipItems(reader, reader->ReadInt32(), 2);
  const int floatCount = reader->ReadInt32();
  if (floatCount > 0 && !reader->AcceptCount(floatCount, 4)) return;
  // No vertex without floats (negative indices included).
  const int64_t stop = floatCount > 0 ? FirstUnreadVertex(static_cast<int64_t>(floatCount) - 2) : INT64_MIN;
  // A list of n indices bounds n - 1 segments: 0, 4, 7 gives segments of 4 and 3 points when
  // enough floats exist.
  for (size_t s = 0; s + 1 < indices.size() && !reader->HasOverrun(); ++s) {
    const int64_t start = indices[s];
    const int64_t end = std::min<int64_t>(indices[s + 1], stop);
    // Falling indices, or a start at or past stop, give a count of zero. An empty segment is still
    // added below, so segment numbers stay in step with the index list.
    const int64_t count = end > start ? end - start : 0;
    if (count > 0 && !reader->AcceptCount(count, kVertexBytes)) return;
    ZUNODefaultVisualizationPointsArrayHandle points(new ZUNODefaultVisualizationPointsArray(static_cast<int>(count)));
    for (int64_t j = 0; j < count; ++j) {
      const float x = reader->ReadSingle();
      const float y = reader->ReadSingle();
      const float z = reader->ReadSingle();
      points->AddPoint(x, y, z);
      // Only the first vertex of the first segment is kept here; if that segment is empty,
      // firstPoint_ gets nothing.
      if (s == 0 && j == 0) {
        firstPoint_.Add(x);
        firstPoint_.Add(y);
        firstPoint_.Add(z);
      }
    }
    segments_.Add(points);
  }
}

void ZUNOJTPMIPolyline::GetVertexAt(int index, ZUNOPoint3D& point) const {
  (void)index;
  // The point stays unchanged unless exactly one vertex was stored.
  if (firstPoint_.GetSize() == 3) point.Set(firstPoint_[0], firstPoint_[1], firstPoint_[2]);
}

ZUNOPoint3D ZUNOJTPMIPolyline::GetLeaderDir(ZUNOPoint3D end) const { return jt::pmi::LeaderDir(segments_, end); }

void ZUNOJTPMIPolyline::ProcessDimesnionArrowDir(ZUNOPoint3D& point, float tolerance,
                                                 ZUNOJTVisualArrowHandle& arrow) const {
  float dir[3];
  // The arrow keeps its direction when the handle is invalid or no direction is found.
  if (arrow.IsValid() && jt::pmi::DimensionArrowDir(segments_, point, tolerance, dir)) arrow->SetPrimeDir(dir);
}

void ZUNOJTPMIPolyline::FilterPolyline(ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, ZUNOPoint3D& b,
                                       ZUNOPoint3D& origin, int& kind) {
  jt::pmi::FilterSegments(a, aFlag, bFlag, tolerance, b, origin, segments_, kind);
}

bool ZUNOJTPMIPolyline::GetOriginPt(const ZUNOPoint3D& b, const float* vertices, int count, float tolerance,
                                    ZUNOPoint3D& origin) const {
  return jt::pmi::OriginPt(b, vertices, count, tolerance, origin);
}
