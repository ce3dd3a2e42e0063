// JT B-rep (type 2) and wireframe (type 18) segments read on demand.
#pragma once
#include <memory>

#include "ZUNOJTGUIDKey.h"

class ZUNOJTBrepData;
class ZUNOJTReader;
struct ZUNOJTCADTag;

namespace jt {

// Reads the segment at the reader's position (its header, then its element)
// into a new holder with the segment's GUID, and files the holder's CAD tag
// (its second and third CAD-tag arrays) in cadTags under that GUID; a GUID
// already there keeps its tag. A segment whose reading fails fires the error
// event and gives null, nothing filed.
ZUNOJTBrepData* ReadJTBrepSegment(ZUNOJTReader* reader, int segmentType, ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTCADTag>>& cadTags);

}  // namespace jt
