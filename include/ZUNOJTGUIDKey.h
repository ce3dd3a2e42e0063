// Hash and equality of GUID keys, shared by every GUID-keyed map.
#pragma once
#include <cstdint>

#include "ZUNOHashMap.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"

// Host string hash of the upper-case 8-4-4-4-12 text of the GUID.
struct ZUNOJT_EXPORT HashGUIDKey {
  uint32_t operator()(const _GUID& g) const;
};

// All sixteen bytes equal.
struct EqualGUIDKey {
  bool operator()(const _GUID& a, const _GUID& b) const { return a == b; }
};

// A GUID-keyed host map (12 entries expected: 17 slots, load factor 0.75).
template <typename V>
using ZUNOJTGUIDMap = ZUNOHashMap<_GUID, V, HashGUIDKey, EqualGUIDKey>;
