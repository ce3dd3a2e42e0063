// Snapshot of what a parent process's file reader and model know about one
// part, from which a child process rebuilds a document without reading the
// table of contents or the scene graph again. The maker fills the file path,
// shape-GUID lists, shape attributes, B-rep segment identifiers, meta-data
// pairs, name, colour and unit name; ZUNOJTReaderFile::getJTReaderData adds
// the table-of-contents entries, segment types, part-name map and meta-data
// segment records.
//
// Copies are deep except for the shape attributes, which stay shared.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTGUIDKey.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTypes.h"
#include "ZUNORGBColor.h"
#include "ZUNOString.h"

class ZUNOJTShapeAttributes;

class ZUNOJT_EXPORT ZUNOJTMultiProcStruct {
public:
  using MetaDataSegment = ZUNOJTReaderFile::MetaDataSegment;
  using PartNameMap = ZUNOHashMap<ZUNOString, ZUNODynamicArray<_GUID>, ZUNOStringHash>;
  using ShapeAttributeMap = ZUNOJTGUIDMap<std::shared_ptr<ZUNOJTShapeAttributes>>;
  using MetaDataPairs = std::vector<std::pair<_GUID, ZUNOString>>;

  ZUNOJTMultiProcStruct();
  // Empty, then a copy of *other when other is not null.
  explicit ZUNOJTMultiProcStruct(const ZUNOJTMultiProcStruct* other);
  ZUNOJTMultiProcStruct(const ZUNOJTMultiProcStruct& other);
  ZUNOJTMultiProcStruct& operator=(const ZUNOJTMultiProcStruct& other);
  // Moves the meta-data segment records, the shape-GUID lists and the
  // meta-data pairs; copies everything else (so it may allocate).
  ZUNOJTMultiProcStruct(ZUNOJTMultiProcStruct&& other);
  ZUNOJTMultiProcStruct& operator=(ZUNOJTMultiProcStruct&& other);
  ~ZUNOJTMultiProcStruct();

  ZUNOJTGUIDMap<int>& GetSegmentTypes() { return segmentTypes_; }
  const ZUNOJTGUIDMap<int>& GetSegmentTypes() const { return segmentTypes_; }
  PartNameMap& GetPartNameMap() { return partNameMap_; }
  const PartNameMap& GetPartNameMap() const { return partNameMap_; }
  std::vector<MetaDataSegment>& GetMetaDataSegments() { return metaDataSegments_; }
  const std::vector<MetaDataSegment>& GetMetaDataSegments() const { return metaDataSegments_; }
  const ZUNOString& GetFilePath() const { return filePath_; }
  void SetFilePath(const ZUNOString& path) { filePath_ = path; }
  ZUNODynamicArray<ZUNOJTToc>& GetTocEntries() { return tocEntries_; }
  const ZUNODynamicArray<ZUNOJTToc>& GetTocEntries() const { return tocEntries_; }
  std::vector<std::vector<_GUID>>& GetShapeGUIDLists() { return shapeGuidLists_; }
  const std::vector<std::vector<_GUID>>& GetShapeGUIDLists() const { return shapeGuidLists_; }
  ShapeAttributeMap& GetShapeAttributeMap() { return shapeAttributes_; }
  const ShapeAttributeMap& GetShapeAttributeMap() const { return shapeAttributes_; }
  ZUNODynamicArray<_GUID>& GetBrepSegmentIDs() { return brepSegmentIds_; }
  const ZUNODynamicArray<_GUID>& GetBrepSegmentIDs() const { return brepSegmentIds_; }
  MetaDataPairs& GetMetaDataGUIDsVsName() { return metaDataGuidsVsName_; }
  const MetaDataPairs& GetMetaDataGUIDsVsName() const { return metaDataGuidsVsName_; }
  const ZUNOString& GetName() const { return name_; }
  void SetName(const ZUNOString& name) { name_ = name; }
  const ZUNORGBColor& GetDocumentColor() const { return documentColor_; }
  void SetDocumentColor(const ZUNORGBColor& color) { documentColor_ = color; }
  const ZUNOString& GetUnitName() const { return unitName_; }
  void SetUnitName(const ZUNOString& unit) { unitName_ = unit; }

private:
  void CopyFrom(const ZUNOJTMultiProcStruct& other);
  // Everything but the three standard vectors.
  void CopyHostFields(const ZUNOJTMultiProcStruct& other);

  ZUNOJTGUIDMap<int> segmentTypes_;
  PartNameMap partNameMap_;
  std::vector<MetaDataSegment> metaDataSegments_;
  ZUNOString filePath_;
  ZUNODynamicArray<ZUNOJTToc> tocEntries_;
  std::vector<std::vector<_GUID>> shapeGuidLists_;
  ShapeAttributeMap shapeAttributes_;
  ZUNODynamicArray<_GUID> brepSegmentIds_;
  MetaDataPairs metaDataGuidsVsName_;
  ZUNOString name_;
  ZUNORGBColor documentColor_;
  ZUNOString unitName_;
};
