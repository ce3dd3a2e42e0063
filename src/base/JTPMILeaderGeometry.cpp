#include "JTPMILeaderGeometry.h"

#include <cmath>

#include "ZUNOVector.h"
#include "Zk_Func.h"

namespace jt::pmi {
namespace {

// A leader ends at a point when each coordinate of its last vertex is this close.
constexpr double kLeaderEndTolerance = 0.001;
// Largest |a x b| of unit vectors that still counts as parallel for an arrow.
constexpr float kParallelTolerance = 0.1f;

// The vertices of one segment; none for an empty handle.
struct Vertices {
  const float* xyz = nullptr;
  int count = 0;

  explicit Vertices(const ZUNODefaultVisualizationPointsArrayHandle& segment) {
    if (segment.IsValid()) segment->GetPoints(xyz, count);
    if (!xyz) count = 0;
  }
  const float* At(int k) const { return xyz + 3 * k; }
  ZUNOVector Point(int k) const { return ZUNOVector(At(k)[0], At(k)[1], At(k)[2]); }
};

// Each coordinate within t, the differences taken in floats.
bool Within(const float* v, const ZUNOPoint3D& p, float t) {
  return std::fabs(v[0] - static_cast<float>(p.GetX())) <= t && std::fabs(v[1] - static_cast<float>(p.GetY())) <= t &&
         std::fabs(v[2] - static_cast<float>(p.GetZ())) <= t;
}

ZUNOVector Direction(const ZUNOPoint3D& to, const ZUNOPoint3D& from) { return ZUNOVector(to - from).Normalize(); }

void Store(const ZUNOPoint3D& d, float dir[3]) {
  dir[0] = static_cast<float>(d.GetX());
  dir[1] = static_cast<float>(d.GetY());
  dir[2] = static_cast<float>(d.GetZ());
}

bool Parallel(const ZUNOVector& a, const ZUNOVector& b) {
  return Zk_Func::equal(static_cast<float>((a ^ b).Magnitude()), 0.0f, kParallelTolerance);
}

// origin := vertex k of the segment, when the segment has one.
void TakeVertex(const ZUNODefaultVisualizationPointsArrayHandle& segment, int k, ZUNOPoint3D& origin) {
  const Vertices v(segment);
  if (k < v.count) origin = v.Point(k);
}

}  // namespace

ZUNOPoint3D LeaderDir(const Segments& segments, const ZUNOPoint3D& end) {
  ZUNOPoint3D dir;
  for (const auto& segment : segments) {
    const Vertices v(segment);
    if (v.count < 1) continue;
    const float* last = v.At(v.count - 1);
    if (Zk_Func::equal(last[0], end.GetX(), kLeaderEndTolerance) &&
        Zk_Func::equal(last[1], end.GetY(), kLeaderEndTolerance) &&
        Zk_Func::equal(last[2], end.GetZ(), kLeaderEndTolerance))
      dir = Direction(v.Point(0), end);
  }
  return dir;
}

bool DimensionArrowDir(const Segments& segments, const ZUNOPoint3D& point, float tolerance, float dir[3]) {
  // A segment that ends at the point: the direction into it.
  for (int i = segments.GetSize() - 1; i >= 0; --i) {
    const Vertices v(segments[i]);
    const int n = v.count;
    if (n < 2) continue;
    if (Within(v.At(n - 1), point, tolerance)) {
      Store(Direction(v.Point(n - 2), v.Point(n - 1)), dir);
      return true;
    }
    if (Within(v.At(0), point, tolerance)) {
      Store(Direction(v.Point(1), v.Point(0)), dir);
      return true;
    }
  }
  // A segment whose first or last piece lines up with the way to the point.
  for (int i = segments.GetSize() - 1; i >= 0; --i) {
    const Vertices v(segments[i]);
    const int n = v.count;
    if (n < 2) continue;
    ZUNOVector toPoint = Direction(v.Point(0), point);
    if (Parallel(Direction(v.Point(0), v.Point(1)), toPoint)) {
      Store(toPoint, dir);
      return true;
    }
    toPoint = Direction(point, v.Point(n - 1));
    if (Parallel(Direction(v.Point(n - 2), v.Point(n - 1)), toPoint)) {
      Store(toPoint, dir);
      return true;
    }
  }
  return false;
}

bool OriginPt(const ZUNOPoint3D& b, const float* vertices, int count, float tolerance, ZUNOPoint3D& origin) {
  if (!vertices || count < 1) return false;
  for (const float* v : {vertices, vertices + 3 * (count - 1)}) {
    if (Within(v, origin, tolerance)) {
      origin = ZUNOPoint3D(v[0], v[1], v[2]);
      return true;
    }
    if (Within(v, b, tolerance)) return true;
  }
  return false;
}

void FilterSegments(const ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, const ZUNOPoint3D& b,
                    ZUNOPoint3D& origin, Segments& segments, int& kind) {
  kind = bFlag > 0 ? 6 : 4;
  if (aFlag == -1) {
    if (!segments.IsEmpty()) TakeVertex(segments[0], 0, origin);
    segments.Resize(0);
    return;
  }
  // The last segment with an end at a; a first-vertex match of segment 0
  // makes vertex 1 the fallback origin.
  int i = segments.GetSize() - 1;
  int fallback = 0;
  for (; i >= 0; --i) {
    const Vertices v(segments[i]);
    if (v.count < 1) continue;
    if (Within(v.At(v.count - 1), a, tolerance)) break;
    if (Within(v.At(0), a, tolerance)) {
      if (i == 0) fallback = 1;
      break;
    }
  }
  if (i < 0) {
    segments.Resize(0);
    return;
  }
  auto originAt = [&](int k) {
    const Vertices v(segments[k]);
    return OriginPt(b, v.xyz, v.count, tolerance, origin);
  };
  if (aFlag < 1) {
    bool found = false;
    for (int j = 0; j <= i && !found; ++j) found = originAt(j);
    if (!found) TakeVertex(segments[0], fallback, origin);
    segments.Resize(i + 1);
    return;
  }
  for (int k = i; k < segments.GetSize(); ++k) {
    if (originAt(k)) {
      kind = bFlag > 1 ? 9 : 8;
      segments.Resize(k + 1);
      return;
    }
  }
  if (i + 1 < segments.GetSize()) TakeVertex(segments[i + 1], 0, origin);
  segments.Resize(i + 1);
}

}  // namespace jt::pmi
