// Test access to the owned maps of ZUNOJTReaderFile.
#pragma once
#include "ZUNOJTReaderFile.h"

// Gives tests direct access to the state a file reader works with: its GUID maps, segment lists,
// name table and buffer. The functions are static and take the reader as argument, and the
// accessors copy nothing, so a change made through a returned reference is a change to the reader
// itself. Such a reference is valid only while the reader lives. RestoreMeshes and
// CreateMemoryReaderForSegment just forward to the reader's own methods.
struct ZUNOJTReaderFileTestAccess {
  static ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTCADTag>>& CADTags(ZUNOJTReaderFile& r) { return r.guidToCADTag_; }
  static ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTMetaData>>& MetaData(ZUNOJTReaderFile& r) { return r.guidToMetaData_; }
  // The meta data held for a GUID, or null.
  static ZUNOJTMetaData* MetaDataOf(ZUNOJTReaderFile& r, const _GUID& guid) {
    // Lookup yields a pointer to the owning slot, so a missing GUID and a slot holding nothing
    // both end as null. The map keeps ownership.
    const std::unique_ptr<ZUNOJTMetaData>* held = r.guidToMetaData_.Lookup(guid);
    return held ? held->get() : nullptr;
  }
  static ZUNOJTGUIDMap<std::pair<ZUNOJTReaderMemory*, int>>& LoadedSegments(ZUNOJTReaderFile& r) {
    return r.guidToLoadedSegment_;
  }
  static ZUNODefaultBinaryBuffer* Buffer(ZUNOJTReaderFile& r) { return r.buffer_.get(); }
  static ZUNOJTGUIDMap<int>& SegmentTocIndex(ZUNOJTReaderFile& r) { return r.segmentGuidToTocIndex_; }
  static ZUNOJTGUIDMap<int>& SegmentTypes(ZUNOJTReaderFile& r) { return r.segmentGuidToType_; }
  static std::vector<ZUNOJTReaderFile::MetaDataSegment>& MetaDataSegments(ZUNOJTReaderFile& r) {
    return r.metaDataSegments_;
  }
  static ZUNOHashMap<ZUNOString, ZUNODynamicArray<_GUID>, ZUNOStringHash>& PartNames(ZUNOJTReaderFile& r) {
    return r.partNameToShapeGuids_;
  }
  static std::vector<_GUID>& ShapeLODGuids(ZUNOJTReaderFile& r) { return r.shapeLODGuids_; }
  static std::map<int, _GUID>& TocIndexToGuid(ZUNOJTReaderFile& r) { return r.tocIndexToGuid_; }
  static ZUNOJTGUIDMap<ZUNOHashList<int>>& BodyIds(ZUNOJTReaderFile& r) { return r.guidToBodyIds_; }
  // A plain function pointer accepts no capturing lambda, so a replacement maker has to keep its
  // state in statics or globals.
  static void SetShapeLODMaker(ZUNOJTReaderFile& r, ZUNOJTShapeLOD* (*make)(const _GUID&, bool)) {
    r.makeShapeLOD_ = make;
  }
  static ZUNOResult RestoreMeshes(ZUNOJTReaderFile& r, ZUNOJTVisualEntityHandle& entity,
                                  std::vector<std::vector<unsigned short>>& colours) {
    return r.RestoreMeshes(entity, colours);
  }
  static ZUNOJTReaderMemory* CreateMemoryReaderForSegment(ZUNOJTReaderFile& r, int index, FILE* file) {
    return r.CreateMemoryReaderForSegment(index, file);
  }
};
