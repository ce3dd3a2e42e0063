/*
 * Serves 3D curves from parallel arrays indexed by curve number, with points, weights and knots in
 * shared pools. Points and weights need no cursor: PointOffset adds up the counts of the earlier
 * curves, so curves can be asked for in any order. Only the knot reader takes a cursor from the
 * caller.
 */
#include "ZUNOJT3DCurveData.h"

#include "NurbsKnots.h"
#include "ctpntWeight.h"
#include "nonTrivialKnotVector.h"

namespace {
constexpr int kValuesPerPoint = 3;
constexpr int kPlainDimension = 3;
constexpr int kRationalDimension = 4;
}  // namespace

ZUNOJT3DCurveData::ZUNOJT3DCurveData() : curveCount_(0) {}

ZUNOJT3DCurveData::~ZUNOJT3DCurveData() = default;

int ZUNOJT3DCurveData::GetCu3DBaseType(int i) const { return jt::EntityEntry(baseTypes_, curveCount_, i); }
int ZUNOJT3DCurveData::GetCu3DDegrees(int i) const { return jt::EntityEntry(degrees_, curveCount_, i); }
int ZUNOJT3DCurveData::GetCu3DCtpCounts(int i) const { return jt::EntityEntry(ctpCounts_, curveCount_, i); }
int ZUNOJT3DCurveData::GetCu3DCtpDimensions(int i) const { return jt::EntityEntry(dimensions_, curveCount_, i); }
int ZUNOJT3DCurveData::GetCu3DReserved(int i) const { return jt::EntityEntry(reserved_, curveCount_, i); }

int ZUNOJT3DCurveData::GetCu3DKnotCnt(int i) const {
  if (!jt::EntityIndexValid(i, curveCount_, degrees_, ctpCounts_)) return -1;
  return degrees_[i] + ctpCounts_[i] + 1;
}

bool ZUNOJT3DCurveData::IsCu3DNonTriKnots(int i, int& category) const {
  return knotCategories_ && knotCategories_->FindCategory(i, category);
}

void ZUNOJT3DCurveData::GetCu3DKnot(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const {
  if (!jt::EntityIndexValid(i, curveCount_, degrees_, ctpCounts_)) {
    count = 0;
    knots = nullptr;
    multiplicities = nullptr;
    return;
  }
  int category = -1;
  const bool nonTrivial = IsCu3DNonTriKnots(i, category);
  // Tests the count against the whole pool, whatever earlier curves use.
  const bool plausible = ctpCounts_[i] <= controlPoints_.GetSize() / kValuesPerPoint;
  jt::RebuildKnotVector(degrees_[i], ctpCounts_[i], plausible, nonTrivial, category, knots_, cursor, count, knots,
                        multiplicities);
}

// Finds where curve i starts: after all earlier curves for points, or after those of dimension 4
// for weights. Counts 4, 5, 3 with dimensions 4, 3, 4 put curve 2 at point 9 and at weight 4.
bool ZUNOJT3DCurveData::PointOffset(int i, bool rationalOnly, int64_t& offset) const {
  const int64_t available = controlPoints_.GetSize() / kValuesPerPoint;
  int64_t all = 0;
  offset = 0;
  for (int j = 0; j <= i; ++j) {
    const int64_t n = ctpCounts_[j];
    // Runs for curve i too, before the break, so success means its own points also lie inside the
    // pool.
    if (n < 0 || n > available - all) return false;
    if (j == i) break;
    all += n;
    if (!rationalOnly || (j < dimensions_.GetSize() && dimensions_[j] == kRationalDimension)) offset += n;
  }
  return true;
}

double* ZUNOJT3DCurveData::GetCu3DCtpnts(int i, double scale) const {
  int64_t offset = 0;
  if (!jt::EntityIndexValid(i, curveCount_, ctpCounts_) || !PointOffset(i, false, offset)) return nullptr;
  const int64_t values = kValuesPerPoint * static_cast<int64_t>(ctpCounts_[i]);
  if (values < 1) return nullptr;
  double* out = jt::AllocDoubles(values);
  // The offset counts points, so it is multiplied by three to index coordinates.
  const double* src = controlPoints_.GetData() + kValuesPerPoint * offset;
  for (int64_t k = 0; k < values; ++k) out[k] = src[k] * scale;
  return out;
}

double* ZUNOJT3DCurveData::GetCu3DWeights(int i) const {
  if (!jt::EntityIndexValid(i, curveCount_, ctpCounts_, dimensions_) || dimensions_[i] == kPlainDimension)
    return nullptr;
  int64_t first = 0;
  if (!PointOffset(i, true, first)) return nullptr;
  return jt::WeightsFrom(weights_.get(), first, ctpCounts_[i]);
}
