// Which NURBS entities (curves or surfaces, by index) store their knots
// explicitly, and in which of the four knot categories.
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOHashList.h"

struct nonTrivialKnotVector {
  ZUNOJT_MEMORY_OPERATORS
  static constexpr int kCategoryCount = 4;

  // Flag k equal to 1 means category k is present; as many flags as the file gives.
  ZUNODynamicArray<int> flags;
  // Entity indices of categories 0..3.
  ZUNOHashList<int> sets[kCategoryCount];

  // The first category k whose flag is not 0 and whose set holds the index.
  // A flag the record does not carry counts as 0.
  bool FindCategory(int index, int& category) const {
    for (int k = 0; k < kCategoryCount; ++k) {
      if (k >= flags.GetSize() || flags[k] == 0) continue;
      if (sets[k].Contains(index)) {
        category = k;
        return true;
      }
    }
    return false;
  }
};
