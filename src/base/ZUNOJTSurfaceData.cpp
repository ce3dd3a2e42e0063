/*
 * Answers questions about NURBS surfaces whose degrees, grid sizes, knots, control points and
 * weights lie in shared arrays, one surface after another. The grid sizes are the key to these
 * arrays: a surface's points and weights are found by adding up the grids of the surfaces before
 * it. Stored grids have u running fastest, and the point and weight getters build new arrays with
 * v running fastest, except for surfaces that are linear in both directions.
 */
#include "ZUNOJTSurfaceData.h"

#include "NurbsKnots.h"
#include "ctpntWeight.h"
#include "nonTrivialKnotVector.h"

namespace {
constexpr int kValuesPerPoint = 3;
constexpr int kRationalDimension = 4;
constexpr int kPlainDimension = 3;
}  // namespace

ZUNOJTSurfaceData::ZUNOJTSurfaceData(int majorVersion)
    : surfaceCount_(0), majorVersion_(majorVersion) {}

ZUNOJTSurfaceData::~ZUNOJTSurfaceData() = default;

int ZUNOJTSurfaceData::GetSurfaceBaseType(int i) const { return jt::EntityEntry(baseTypes_, surfaceCount_, i); }
int ZUNOJTSurfaceData::GetUdegrees(int i) const { return jt::EntityEntry(uDegrees_, surfaceCount_, i); }
int ZUNOJTSurfaceData::GetVdegrees(int i) const { return jt::EntityEntry(vDegrees_, surfaceCount_, i); }
int ZUNOJTSurfaceData::GetUCtpCounts(int i) const { return jt::EntityEntry(uCtpCounts_, surfaceCount_, i); }
int ZUNOJTSurfaceData::GetVCtpCounts(int i) const { return jt::EntityEntry(vCtpCounts_, surfaceCount_, i); }
int ZUNOJTSurfaceData::GetSurfDimensions(int i) const { return jt::EntityEntry(dimensions_, surfaceCount_, i); }
int ZUNOJTSurfaceData::GetSurfReserved(int i) const { return jt::EntityEntry(reserved_, surfaceCount_, i); }

int ZUNOJTSurfaceData::GetKnotCnt_u(int i) const {
  // A knot vector has degree + control points + 1 entries, so degree 3 with 4 points gives 8. An
  // index that fails the check gives -1.
  if (!jt::EntityIndexValid(i, surfaceCount_, uDegrees_, uCtpCounts_)) return -1;
  return uDegrees_[i] + uCtpCounts_[i] + 1;
}

int ZUNOJTSurfaceData::GetKnotCnt_v(int i) const {
  if (!jt::EntityIndexValid(i, surfaceCount_, vDegrees_, vCtpCounts_)) return -1;
  return vDegrees_[i] + vCtpCounts_[i] + 1;
}

bool ZUNOJTSurfaceData::IsNonTrivialKnots(const nonTrivialKnotVector* record, int i, int& category) {
  // Without a category record the answer is false and category keeps the caller's value.
  return record && record->FindCategory(i, category);
}

bool ZUNOJTSurfaceData::IsNonTrivialUKnots(int i, int& category) const {
  return IsNonTrivialKnots(uKnotCategories_.get(), i, category);
}

bool ZUNOJTSurfaceData::IsNonTrivialVKnots(int i, int& category) const {
  return IsNonTrivialKnots(vKnotCategories_.get(), i, category);
}

bool ZUNOJTSurfaceData::ValidSurface(int i) const {
  return jt::EntityIndexValid(i, surfaceCount_, uDegrees_, vDegrees_, uCtpCounts_, vCtpCounts_);
}

// Counts the points stored ahead of surface i. With rationalOnly set, only surfaces of dimension 4
// add to the offset, which is how GetSurfWeights finds its place in the weights. Grids of 2x2
// (dimension 4), 3x2 (dimension 3) and 2x2 give surface 2 an offset of 10 points but 4 weights.
bool ZUNOJTSurfaceData::PointOffset(int i, bool rationalOnly, int64_t& offset) const {
  const int64_t available = controlPoints_.GetSize() / kValuesPerPoint;
  int64_t all = 0;
  offset = 0;
  for (int j = 0; j <= i; ++j) {
    const int64_t nu = uCtpCounts_[j], nv = vCtpCounts_[j];
    if (nu < 0 || nv < 0) return false;
    const int64_t n = nu * nv;
    // Surface i is tested too, before the break, so a true result means its whole grid lies inside
    // the point array.
    if (n > available - all) return false;
    if (j == i) break;
    all += n;
    if (!rationalOnly || (j < dimensions_.GetSize() && dimensions_[j] == kRationalDimension)) offset += n;
  }
  return true;
}

bool ZUNOJTSurfaceData::PointsPresent(int i) const {
  const int64_t nu = uCtpCounts_[i], nv = vCtpCounts_[i];
  return nu >= 0 && nv >= 0 && nu * nv <= controlPoints_.GetSize() / kValuesPerPoint;
}

void ZUNOJTSurfaceData::GetKnot(int i, bool uDirection, int& cursor, int& count, double*& knots,
                                int*& multiplicities) const {
  // A failed check clears the outputs but leaves cursor where it was.
  if (!ValidSurface(i)) {
    count = 0;
    knots = nullptr;
    multiplicities = nullptr;
    return;
  }
  int category = -1;
  const bool nonTrivial = uDirection ? IsNonTrivialUKnots(i, category) : IsNonTrivialVKnots(i, category);
  jt::RebuildKnotVector(uDirection ? uDegrees_[i] : vDegrees_[i], uDirection ? uCtpCounts_[i] : vCtpCounts_[i],
                        PointsPresent(i), nonTrivial, category, uDirection ? uKnots_ : vKnots_, cursor, count,
                        knots, multiplicities);
}

void ZUNOJTSurfaceData::GetKnot_u(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const {
  GetKnot(i, true, cursor, count, knots, multiplicities);
}

void ZUNOJTSurfaceData::GetKnot_v(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const {
  GetKnot(i, false, cursor, count, knots, multiplicities);
}

double* ZUNOJTSurfaceData::GetSurfControlPoints(int i, int layoutFlag, double scale, double* weights) const {
  int64_t offset = 0;
  if (!ValidSurface(i) || !PointOffset(i, false, offset)) return nullptr;
  const int64_t nu = uCtpCounts_[i], nv = vCtpCounts_[i];
  const int64_t n = nu * nv;
  if (n < 1) return nullptr;
  double* out = jt::AllocDoubles(kValuesPerPoint * n);
  const double* src = controlPoints_.GetData() + kValuesPerPoint * offset;
  // Surfaces of degree 1 in both directions keep the stored order unless layoutFlag is 1.
  const bool fileOrder = uDegrees_[i] == 1 && vDegrees_[i] == 1 && layoutFlag != 1;
  for (int64_t u = 0; u < nu; ++u)
    for (int64_t v = 0; v < nv; ++v) {
      // With nu 2 and nv 3, the point at u 1, v 0 is read from place 1 and goes to place 3, or
      // stays at place 1 in file order.
      const int64_t to = fileOrder ? v * nu + u : u * nv + v;
      const int64_t from = v * nu + u;
      for (int c = 0; c < kValuesPerPoint; ++c) out[kValuesPerPoint * to + c] = src[kValuesPerPoint * from + c];
    }
  for (int64_t k = 0; k < kValuesPerPoint * n; ++k) out[k] *= scale;
  // weights[k] is applied to output place k, so the caller's weights must follow the same order as
  // out.
  if (majorVersion_ > 9 && weights)
    for (int64_t k = 0; k < n; ++k)
      for (int c = 0; c < kValuesPerPoint; ++c) out[kValuesPerPoint * k + c] /= weights[k];
  return out;
}

double* ZUNOJTSurfaceData::GetSurfWeights(int i) const {
  if (!ValidSurface(i) || i >= dimensions_.GetSize() || dimensions_[i] == kPlainDimension) return nullptr;
  int64_t first = 0;
  if (!PointOffset(i, true, first)) return nullptr;
  const int64_t nu = uCtpCounts_[i], nv = vCtpCounts_[i];
  double* fileOrder = jt::WeightsFrom(weights_.get(), first, nu * nv);
  // Linear surfaces hand over the array from WeightsFrom itself. Others get a reordered copy and
  // that array is released, so the caller owns one array either way.
  if (!fileOrder || (uDegrees_[i] <= 1 && vDegrees_[i] <= 1)) return fileOrder;
  double* out = jt::AllocDoubles(nu * nv);
  for (int64_t u = 0; u < nu; ++u)
    for (int64_t v = 0; v < nv; ++v) out[u * nv + v] = fileOrder[v * nu + u];
  JTMemoryFree(fileOrder);
  return out;
}
