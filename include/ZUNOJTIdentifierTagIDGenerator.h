// Tag identifiers for the host's sibling modules: a stable 32-bit number per
// (prefix, number) pair.
#pragma once
#include <cstdint>

#include "ZUNOJTExport.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTIdentifierTagIDGenerator {
public:
  // The host string hash of "JT_" + prefix + n in decimal ("C" locale, a
  // minus sign for negative n).
  static uint32_t GenerateTagID(ZUNOString prefix, int n);
};
