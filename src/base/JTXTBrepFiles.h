// XT B-rep segments (types 17 and 30) written out as temporary files of
// their XT bytes, with the body identifiers and CAD tags their elements carry.
#pragma once
#include <functional>
#include <memory>

#include "ZUNODynamicArray.h"
#include "ZUNOHashList.h"
#include "ZUNOJTGUIDKey.h"
#include "ZUNOJTTypes.h"

class ZUNOFilePath;
class ZUNOJTReader;
class ZUNOTemporaryFile;
struct ZUNOJTCADTag;

namespace jt {

// Reads the XT element of the segment of guid, the reader standing after the
// segment header, and writes its XT bytes to path. segmentType 30 is the
// multi-XT form. The body-identifier form lists its identifiers in bodyIds
// and writes nothing; JT 10 single-XT elements add their CAD tag to cadTags
// (a GUID already there keeps its tag). True when
// the XT bytes were written in full, or a body-identifier list was read.
bool WriteXTData(ZUNOJTReader* reader, int segmentType, const _GUID& guid, const ZUNOFilePath& path,
                 ZUNOJTGUIDMap<ZUNOHashList<int>>& bodyIds, ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTCADTag>>& cadTags);

// Creates a temporary file and has write fill it: listed in files (owned by
// the caller) when write answers true; otherwise the file is removed and its
// object deleted. A decoding failure in write fires the error event.
bool WriteXTTemporaryFile(const std::function<bool(const ZUNOFilePath&)>& write,
                          ZUNODynamicArray<ZUNOTemporaryFile*>& files);

}  // namespace jt
