// Weights of the control points of rational NURBS entities, keyed by a
// control-point number that counts the rational entities' points only.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOHashMap.h"

struct ctpntWeight {
  ZUNOJT_MEMORY_OPERATORS

  // Read from the file ahead of the weights; carried only.
  int32_t leadingValue = 0;
  ZUNOHashMap<int, double> weights{12};

  // A control point without an entry has weight 1.0.
  double WeightOf(int64_t number) const {
    double w = 1.0;
    if (number >= INT32_MIN && number <= INT32_MAX) weights.Find(static_cast<int>(number), w);
    return w;
  }
};
