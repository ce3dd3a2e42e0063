/*
 * Serves 2D curves from parallel arrays indexed by curve number, with points, weights and knots in
 * pools the curves share. Points come from one of four sources, and the first that lists the curve
 * wins: a side of the domain rectangle, a side of a stored box, a side named by a code, or the
 * stored control points. Only the last source moves the caller's cursor, so stored curves must be
 * visited in pool order with one cursor.
 */
#include "ZUNOJT2DCurveData.h"

#include "NurbsKnots.h"
#include "ctpntWeight.h"
#include "nonTrivialKnotVector.h"

namespace {
constexpr int kValuesPerPoint = 2;
constexpr int kPlainDimension = 2;
constexpr int kRationalDimension = 3;

// The first match wins, so a curve number listed twice keeps its earliest position.
int FirstPosition(const ZUNODynamicArray<int>& a, int value) {
  for (int k = 0; k < a.GetSize(); ++k)
    if (a[k] == value) return k;
  return -1;
}

double* Segment(double ua, double va, double ub, double vb) {
  double* out = jt::AllocDoubles(4);
  out[0] = ua;
  out[1] = va;
  out[2] = ub;
  out[3] = vb;
  return out;
}

// Side r (0..3) of the domain rectangle, walked counter-clockwise from (uLow, vLow).
double* DomainSide(int r, const double* uRange, const double* vRange) {
  const double uLow = uRange[0], uHigh = uRange[1], vLow = vRange[0], vHigh = vRange[1];
  switch (r) {
    case 0: return Segment(uLow, vLow, uHigh, vLow);
    case 1: return Segment(uHigh, vLow, uHigh, vHigh);
    case 2: return Segment(uHigh, vHigh, uLow, vHigh);
    case 3: return Segment(uLow, vHigh, uLow, vLow);
    default: return nullptr;
  }
}
}  // namespace

ZUNOJT2DCurveData::ZUNOJT2DCurveData()
    : domainLoopFlag_(0), boxLoopFlag_(0), uvCurveFlag_(0), curveCount_(0) {}

ZUNOJT2DCurveData::~ZUNOJT2DCurveData() = default;

int ZUNOJT2DCurveData::GetCu2DBaseType(int i) const { return jt::EntityEntry(baseTypes_, curveCount_, i); }
int ZUNOJT2DCurveData::GetCu2DDegree(int i) const { return jt::EntityEntry(degrees_, curveCount_, i); }
int ZUNOJT2DCurveData::GetCu2DCtpCount(int i) const { return jt::EntityEntry(ctpCounts_, curveCount_, i); }
int ZUNOJT2DCurveData::GetCu2DDimensions(int i) const { return jt::EntityEntry(dimensions_, curveCount_, i); }
int ZUNOJT2DCurveData::GetCu2DReserved(int i) const { return jt::EntityEntry(reserved_, curveCount_, i); }

int ZUNOJT2DCurveData::GetCu2DKnotCnt(int i) const {
  if (!jt::EntityIndexValid(i, curveCount_, degrees_, ctpCounts_)) return -1;
  // A cubic curve with 4 points has 3 + 4 + 1 = 8 knots.
  return degrees_[i] + ctpCounts_[i] + 1;
}

bool ZUNOJT2DCurveData::IsCu2DNonTrivKnots(int i, int& category) const {
  return knotCategories_ && knotCategories_->FindCategory(i, category);
}

bool ZUNOJT2DCurveData::PointsPresent(int i) const {
  // Compares the count with the whole pool, not with what earlier curves leave over: 20 stored
  // values let up to 10 points pass.
  return ctpCounts_[i] >= 0 && ctpCounts_[i] <= controlPoints_.GetSize() / kValuesPerPoint;
}

void ZUNOJT2DCurveData::GetCu2DKnot(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const {
  if (!jt::EntityIndexValid(i, curveCount_, degrees_, ctpCounts_)) {
    count = 0;
    knots = nullptr;
    multiplicities = nullptr;
    return;
  }
  int category = -1;
  const bool nonTrivial = IsCu2DNonTrivKnots(i, category);
  jt::RebuildKnotVector(degrees_[i], ctpCounts_[i], PointsPresent(i), nonTrivial, category, knots_, cursor, count,
                        knots, multiplicities);
}

double* ZUNOJT2DCurveData::GetCu2DCtpnts(int i, int boxOrientation, int& cursor, double* uRange,
                                         double* vRange) const {
  const bool ranges = uRange && vRange;
  if (domainLoopFlag_ == 1) {
    const int k = FirstPosition(domainLoopIndices_, i);
    // Four list positions in a row make one loop: position 6 gives side 2, from (uHigh, vHigh) to
    // (uLow, vHigh).
    if (k >= 0) return ranges ? DomainSide(k % 4, uRange, vRange) : nullptr;
  }
  if (boxLoopFlag_ == 1) {
    const int k = FirstPosition(boxLoopIndices_, i);
    if (k >= 0) {
      // Each box has four corner values, one group per four list positions. Position 6 gives side
      // 2 of the box whose values sit at 4 to 7.
      const int r = k % 4, b = k - r;
      if (b + 3 >= boxCorners_.GetSize()) return nullptr;
      const double c0 = boxCorners_[b], c1 = boxCorners_[b + 1], c2 = boxCorners_[b + 2], c3 = boxCorners_[b + 3];
      if (boxOrientation == 1) {
        switch (r) {
          case 0: return Segment(c0, c1, c2, c1);
          case 1: return Segment(c2, c1, c2, c3);
          case 2: return Segment(c2, c3, c0, c3);
          default: return Segment(c0, c3, c0, c1);
        }
      }
      // Other orientations run the loop the opposite way, starting at (c2, c1); each side still
      // ends where the next one begins.
      switch (r) {
        case 0: return Segment(c2, c1, c0, c1);
        case 1: return Segment(c0, c1, c0, c3);
        case 2: return Segment(c0, c3, c2, c3);
        default: return Segment(c2, c3, c2, c1);
      }
    }
  }
  if (uvCurveFlag_ == 1) {
    const int k = FirstPosition(uvCurveIndices_, i);
    if (k >= 0) {
      // A code outside 0..3 names no side: no segment.
      if (k >= uvCurveCodes_.GetSize() || !ranges) return nullptr;
      return DomainSide(uvCurveCodes_[k], uRange, vRange);
    }
  }
  if (!jt::EntityIndexValid(i, curveCount_, ctpCounts_)) return nullptr;
  const int64_t values = kValuesPerPoint * static_cast<int64_t>(ctpCounts_[i]);
  // Subtracting the cursor avoids an overflowing sum. With 20 values stored and the cursor at 12,
  // a 5-point curve needs 10 but only 8 remain, so the result is null and the cursor stays put.
  if (values < 1 || cursor < 0 || values > controlPoints_.GetSize() - static_cast<int64_t>(cursor)) return nullptr;
  double* out = jt::AllocDoubles(values);
  for (int64_t k = 0; k < values; ++k) out[k] = controlPoints_[static_cast<int>(cursor + k)];
  cursor += static_cast<int>(values);
  return out;
}

double* ZUNOJT2DCurveData::GetCu2DWeights(int i) const {
  if (!jt::EntityIndexValid(i, curveCount_, ctpCounts_, dimensions_) || dimensions_[i] == kPlainDimension ||
      !PointsPresent(i))
    return nullptr;
  // Only curves of dimension 3 take room in the weight pool. Counts 4, 5, 3 with dimensions 3, 2,
  // 3 make curve 2 start at weight 4.
  int64_t first = 0;
  for (int j = 0; j < i; ++j) {
    if (ctpCounts_[j] < 0) return nullptr;
    if (j < dimensions_.GetSize() && dimensions_[j] == kRationalDimension) first += ctpCounts_[j];
  }
  return jt::WeightsFrom(weights_.get(), first, ctpCounts_[i]);
}
