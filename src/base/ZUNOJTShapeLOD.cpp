#include "ZUNOJTShapeLOD.h"

#include "ZUNOJTResultCodes.h"

ZUNOJTShapeLOD::ZUNOJTShapeLOD(const _GUID& objectType, bool bytesMode)
    : ZUNOJTSegment(0, AllOnesGuid()), objectType_(objectType), bytesMode_(bytesMode) {}

// The element readers arrive with the shape geometry; until then nothing is read.
ZUNOResult ZUNOJTShapeLOD::Read(ZUNOJTReader* reader) { return reader ? jt::kOk : jt::kFailure; }
