// MCS curves (NURBS curves in model coordinates) of one JT B-rep or wireframe,
// stored concatenated: per-curve degree, control-point count, dimension (3
// plain, 4 rational); control points three doubles each; knots.
//
// Getters read only inside the stored arrays: an index, cursor or offset the
// arrays do not cover answers -1, count 0 or null. Arrays handed out come from
// JTMemoryAlloc; the caller releases them with JTMemoryFree.
#pragma once
#include <memory>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

struct nonTrivialKnotVector;
struct ctpntWeight;

class ZUNOJT_EXPORT ZUNOJT3DCurveData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJT3DCurveData();
  // Owns its records; a copy would share them.
  ZUNOJT3DCurveData(const ZUNOJT3DCurveData&) = delete;
  ZUNOJT3DCurveData& operator=(const ZUNOJT3DCurveData&) = delete;
  ~ZUNOJT3DCurveData();

  // Entry i, or -1 for i outside 0..count-1.
  int GetCu3DBaseType(int i) const;
  int GetCu3DDegrees(int i) const;
  int GetCu3DCtpCounts(int i) const;
  int GetCu3DCtpDimensions(int i) const;
  int GetCu3DReserved(int i) const;

  // Degree + control-point count + 1, or -1.
  int GetCu3DKnotCnt(int i) const;
  bool IsCu3DNonTriKnots(int i, int& category) const;
  // Distinct knots and multiplicities; call for the curves in order with one
  // cursor over the stored knots, starting at 0.
  void GetCu3DKnot(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const;

  // 3n scaled control-point values of curve i (weights not applied).
  double* GetCu3DCtpnts(int i, double scale) const;
  // One weight per control point; null for a non-rational curve.
  double* GetCu3DWeights(int i) const;

private:
  friend class ZUNOJTBrepData;
  friend struct BrepTestAccess;

  // Sum of the control-point counts of curves [0, i) (only rational ones when
  // rationalOnly); false when a count is negative or the points of curves
  // 0..i leave the control-point array.
  bool PointOffset(int i, bool rationalOnly, int64_t& offset) const;

  int curveCount_;
  std::unique_ptr<nonTrivialKnotVector> knotCategories_;
  ZUNODynamicArray<int> baseTypes_, degrees_, ctpCounts_, dimensions_, reserved_;
  std::unique_ptr<ctpntWeight> weights_;
  ZUNODynamicArray<double> controlPoints_, knots_;
};
