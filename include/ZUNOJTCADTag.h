// CAD-tag record of one B-rep segment: two integer arrays (copies).
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"

struct ZUNOJTCADTag {
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTCADTag(ZUNODynamicArray<int> first, ZUNODynamicArray<int> second)
      : first_(std::move(first)), second_(std::move(second)) {}
  ZUNODynamicArray<int> first_;
  ZUNODynamicArray<int> second_;
};
