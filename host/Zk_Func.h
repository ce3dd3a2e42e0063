// Host fuzzy comparisons of real values. A tolerance of 0 compares exactly.
// NaN compares false with everything, as the plain operators do.
#pragma once
#include <cmath>

#include "Zk_Def.h"

struct Zk_Func {
  // |a - b| <= tolerance.
  static bool equal(double a, double b, double tolerance = Zk_Def::FuzzReal) { return std::fabs(a - b) <= tolerance; }
  // a <= b + tolerance, i.e. less than b or equal to it within the tolerance.
  static bool lesseq(double a, double b, double tolerance = Zk_Def::FuzzReal) { return a - b <= tolerance; }
};
