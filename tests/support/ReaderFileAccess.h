// Test access to the owned maps of ZUNOJTReaderFile.
#pragma once
#include "ZUNOJTReaderFile.h"

struct ZUNOJTReaderFileTestAccess {
  static ZUNOJTGUIDMap<ZUNOJTCADTag*>& CADTags(ZUNOJTReaderFile& r) { return r.guidToCADTag_; }
  static ZUNOJTGUIDMap<ZUNOJTMetaData*>& MetaData(ZUNOJTReaderFile& r) { return r.guidToMetaData_; }
  static ZUNOJTGUIDMap<std::pair<ZUNOJTReaderMemory*, int>>& LoadedSegments(ZUNOJTReaderFile& r) {
    return r.guidToLoadedSegment_;
  }
  static ZUNODefaultBinaryBuffer* Buffer(ZUNOJTReaderFile& r) { return r.buffer_.get(); }
};
