/*
 * Holds a segment's type and GUID; this base Read fails, leaving real reading to a class that
 * overrides it.
 */
#include "ZUNOJTSegment.h"

#include <cstring>

#include "ZUNOJTResultCodes.h"

_GUID ZUNOJTSegment::AllOnesGuid() {
  _GUID g;
  std::memset(&g, 0xFF, sizeof g);
  return g;
}

ZUNOJTSegment::ZUNOJTSegment(int segmentType, _GUID guid) : ZUNOJTBaseEntity(-1), guid_(guid), type_(segmentType) {}

ZUNOResult ZUNOJTSegment::Read(ZUNOJTReader*) { return jt::kFailure; }
