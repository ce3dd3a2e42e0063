// Version fields of scene-graph elements: none before JT 9, 16 bits in JT 9,
// 8 bits from JT 10.
#pragma once
#include <cstdint>

#include "ZUNOJTReader.h"

namespace jt {
// JT major.minor or later (11.0 is later than 10.9).
inline bool IsVersionAtLeast(const ZUNOJTReader* r, int major, int minor) {
  int m = r->GetMajorVersion();
  return m > major || (m == major && r->GetMinorVersion() >= minor);
}

// One per-class version field; `absent` when the file has none (before JT 9).
// The byte of JT 10 is sign-extended.
inline int16_t ReadClassVersion(ZUNOJTReader* r, int16_t absent = 0) {
  int m = r->GetMajorVersion();
  if (m < 9) return absent;
  if (m == 9) return static_cast<int16_t>(r->ReadUInt16());
  return static_cast<int16_t>(static_cast<signed char>(r->ReadChar()));
}
}  // namespace jt
