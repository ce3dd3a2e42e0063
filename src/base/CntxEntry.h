// One entry of a version-1 probability context table.
#pragma once
#include <cstdint>

struct CntxEntry {
  int symbol = 0;  // -2 is the escape symbol
  uint32_t occurrenceCount = 0;
  int cumulativeCount = 0;  // sum of the occurrence counts of the entries before this one
  int nextContext = 0;
  int value = 0;             // associated value of an Int32 packet
  double doubleValue = 0.0;  // associated value of a Float64 packet
};
