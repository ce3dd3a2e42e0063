// One entry of a version-2 probability context.
#pragma once
#include <cstdint>

template <typename T>
struct ZUNOJTCntxEntry2 {
  int32_t symbol = 0;  // -2 marks the escape symbol
  uint32_t occurrenceCount = 0;
  uint32_t cumulativeCount = 0;  // sum of the occurrence counts of the entries before this one
  T value = 0;
};
