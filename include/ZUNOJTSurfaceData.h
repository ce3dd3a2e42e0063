// NURBS surfaces of one JT B-rep, stored concatenated: per-surface degree,
// control-point count, dimension (3 plain, 4 rational) arrays, and one array
// each of control points (three doubles, U index fastest), U knots and V knots.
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

class ZUNOJT_EXPORT ZUNOJTSurfaceData {
public:
  ZUNOJT_MEMORY_OPERATORS
  explicit ZUNOJTSurfaceData(int majorVersion);
  // Owns its records; a copy would share them.
  ZUNOJTSurfaceData(const ZUNOJTSurfaceData&) = delete;
  ZUNOJTSurfaceData& operator=(const ZUNOJTSurfaceData&) = delete;
  ~ZUNOJTSurfaceData();

  // Entry i, or -1 for i outside 0..count-1.
  int GetSurfaceBaseType(int i) const;
  int GetUdegrees(int i) const;
  int GetVdegrees(int i) const;
  int GetUCtpCounts(int i) const;
  int GetVCtpCounts(int i) const;
  int GetSurfDimensions(int i) const;
  int GetSurfReserved(int i) const;

  // Degree + control-point count + 1, or -1.
  int GetKnotCnt_u(int i) const;
  int GetKnotCnt_v(int i) const;

  // Whether surface i stores its knots explicitly, and in which category.
  bool IsNonTrivialUKnots(int i, int& category) const;
  bool IsNonTrivialVKnots(int i, int& category) const;
  static bool IsNonTrivialKnots(const nonTrivialKnotVector* record, int i, int& category);

  // Distinct knots and their multiplicities; call for the surfaces in order
  // with one cursor per direction, starting at 0.
  void GetKnot_u(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const;
  void GetKnot_v(int i, int& cursor, int& count, double*& knots, int*& multiplicities) const;

  // 3 * nu * nv values, V index fastest unless the surface is bilinear and
  // layoutFlag is not 1; scaled, and above JT 9 divided by weights (nu * nv
  // values in output order) when given.
  double* GetSurfControlPoints(int i, int layoutFlag, double scale, double* weights) const;
  // nu * nv weights, V index fastest unless both degrees are at most 1; null
  // for a non-rational surface.
  double* GetSurfWeights(int i) const;

private:
  friend class ZUNOJTBrepData;
  friend struct BrepTestAccess;

  bool ValidSurface(int i) const;
  // Sum of nu * nv over surfaces [0, i) (only rational ones when rationalOnly);
  // false when a count is negative or the points leave the control-point array.
  bool PointOffset(int i, bool rationalOnly, int64_t& offset) const;
  bool PointsPresent(int i) const;
  void GetKnot(int i, bool uDirection, int& cursor, int& count, double*& knots, int*& multiplicities) const;

  int surfaceCount_;
  std::unique_ptr<nonTrivialKnotVector> uKnotCategories_;
  std::unique_ptr<nonTrivialKnotVector> vKnotCategories_;
  ZUNODynamicArray<int> baseTypes_, uDegrees_, vDegrees_, uCtpCounts_, vCtpCounts_, dimensions_, reserved_;
  std::unique_ptr<ctpntWeight> weights_;
  ZUNODynamicArray<double> controlPoints_, uKnots_, vKnots_;
  int majorVersion_;
};
