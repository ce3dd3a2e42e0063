// Helpers shared by the NURBS getters of surfaces and curves.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"

struct ctpntWeight;

namespace jt {

// Full knot vector of one NURBS direction as distinct values and multiplicities,
// the end values carrying the degree, so that the multiplicities add up to
// N - 2 (N = degree + ctpCount + 1). `category` is the knot category when
// `nonTrivial`; the cursor moves past the stored knots consumed. Count 0 and
// null arrays when the entity is impossible (negative sizes, fewer control
// points than degree + 1, `plausible` false) or the stored knots run short.
void RebuildKnotVector(int degree, int ctpCount, bool plausible, bool nonTrivial, int category,
                       const ZUNODynamicArray<double>& stored, int& cursor, int& count, double*& knots,
                       int*& multiplicities);

// Entry i of a per-entity array, -1 outside 0..count-1 or the array.
inline int EntityEntry(const ZUNODynamicArray<int>& a, int count, int i) {
  return i >= 0 && i < count && i < a.GetSize() ? a[i] : -1;
}

// True when 0 <= i < count and i indexes every array given.
template <typename... Arrays>
bool EntityIndexValid(int i, int count, const Arrays&... arrays) {
  if (i < 0 || i >= count) return false;
  return ((i < arrays.GetSize()) && ...);
}

// n weights of consecutive control-point numbers from `first` (1.0 without an
// entry or without a record), in a JTMemoryAlloc block; null for n < 1.
double* WeightsFrom(const ctpntWeight* weights, int64_t first, int64_t n);

// n doubles from JTMemoryAlloc.
double* AllocDoubles(int64_t n);

}  // namespace jt
