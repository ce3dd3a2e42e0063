// PCS curves (curves in a face's UV domain) of one JT B-rep: NURBS curves
// stored concatenated (per-curve degree, control-point count, dimension 2
// plain / 3 rational; control points two doubles (u, v) each; knots), plus
// trivial curves that stand for straight segments of the face domain, of a
// stored box, or of the domain chosen by a code.
//
// Getters read only inside the stored arrays: an index or cursor the arrays do
// not cover answers -1, count 0 or null. Arrays handed out come from
// JTMemoryAlloc; the caller releases them with JTMemoryFree.
#pragma once
#include <memory>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

struct nonTrivialKnotVector;
struct ctpntWeight;

class ZUNOJT_EXPORT ZUNOJT2DCurveData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJT2DCurveData();
  // Owns its records; a copy would share them.
  ZUNOJT2DCurveData(const ZUNOJT2DCurveData&) = delete;
  ZUNOJT2DCurveData& operator=(const ZUNOJT2DCurveData&) = delete;
  ~ZUNOJT2DCurveData();

  // Entry i, or -1 for i outside 0..count-1.
  int GetCu2DBaseType(int i) const;
  int GetCu2DDegree(int i) const;
  int GetCu2DCtpCount(int i) const;
  int GetCu2DDimensions(int i) const;
  int GetCu2DReserved(int i) const;

  // Degree + control-point count + 1, or -1.
  int GetCu2DKnotCnt(int i) const;
  bool IsCu2DNonTrivKnots(int i, int& category) const;
  // Distinct knots and multiplicities; call for the curves in order with one
  // cursor over the stored knots, starting at 0.
  void GetCu2DKnot(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const;

  // A trivial curve gives four doubles (ua, va, ub, vb), the segment from
  // (ua, va) to (ub, vb), from uRange (uLow, uHigh) and vRange (vLow, vHigh)
  // or the stored box; a NURBS curve its 2n control-point values from the
  // cursor, which then advances by 2n.
  double* GetCu2DCtpnts(int i, int boxOrientation, int& cursor, double* uRange, double* vRange) const;
  // One weight per control point; null for a non-rational curve.
  double* GetCu2DWeights(int i) const;

  int GetDomainLoopFlag() const { return domainLoopFlag_; }
  int GetBoxLoopFlag() const { return boxLoopFlag_; }
  int GetUVCurveFlag() const { return uvCurveFlag_; }
  const ZUNODynamicArray<int>& GetDomainLoopIndex() const { return domainLoopIndices_; }
  const ZUNODynamicArray<int>& GetBoxLoopIndex() const { return boxLoopIndices_; }
  const ZUNODynamicArray<double>& GetBoxCornerCoods() const { return boxCorners_; }
  const ZUNODynamicArray<int>& GetUVCurveIndex() const { return uvCurveIndices_; }
  const ZUNODynamicArray<int>& GetUVCurveCodes() const { return uvCurveCodes_; }

private:
  friend class ZUNOJTBrepData;
  friend struct BrepTestAccess;

  bool PointsPresent(int i) const;

  int domainLoopFlag_, boxLoopFlag_, uvCurveFlag_;
  ZUNODynamicArray<int> domainLoopIndices_, boxLoopIndices_;
  ZUNODynamicArray<double> boxCorners_;
  ZUNODynamicArray<int> uvCurveIndices_, uvCurveCodes_;
  int curveCount_;
  std::unique_ptr<nonTrivialKnotVector> knotCategories_;
  ZUNODynamicArray<int> baseTypes_, degrees_, ctpCounts_, dimensions_, reserved_;
  std::unique_ptr<ctpntWeight> weights_;
  ZUNODynamicArray<double> controlPoints_, knots_;
};
