// Elements whose reader stopped somewhere other than at the element's
// declared end. The element loops count them (where reading goes on is not
// changed by this); nothing is printed, the count is for tests and debugging.
#pragma once
#include <cstdint>

namespace jt {

struct ElementBoundaryMismatch {
  int segmentType = -1;       // of the segment whose elements were read; -1 unknown
  uint64_t dataStart = 0;     // offset of the element's data (after its header)
  uint64_t declaredEnd = 0;   // the data start plus the declared payload
  uint64_t position = 0;      // where the element's reader stopped
};

struct ElementBoundaryCounts {
  uint64_t mismatches = 0;
  ElementBoundaryMismatch last;
};

void NoteElementEnd(const ElementBoundaryMismatch& element);
ElementBoundaryCounts GetElementBoundaryCounts();
void ResetElementBoundaryCounts();

}  // namespace jt
