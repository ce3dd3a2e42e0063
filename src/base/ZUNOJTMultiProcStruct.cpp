/*
 * Copies and moves one record whose fields fall into two groups. Three containers are transferred
 * field by field in CopyFrom and in both move operations, while CopyHostFields handles the rest
 * for copies and moves alike. A new field must join one of the groups, or it is lost on
 * assignment.
 */
#include "ZUNOJTMultiProcStruct.h"

#include "ZUNOJTShapeAttributes.h"

ZUNOJTMultiProcStruct::ZUNOJTMultiProcStruct() = default;

// A null pointer is accepted and leaves a default-constructed object.
ZUNOJTMultiProcStruct::ZUNOJTMultiProcStruct(const ZUNOJTMultiProcStruct* other) {
  if (other) CopyFrom(*other);
}

ZUNOJTMultiProcStruct::ZUNOJTMultiProcStruct(const ZUNOJTMultiProcStruct& other) { CopyFrom(other); }

ZUNOJTMultiProcStruct& ZUNOJTMultiProcStruct::operator=(const ZUNOJTMultiProcStruct& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

ZUNOJTMultiProcStruct::ZUNOJTMultiProcStruct(ZUNOJTMultiProcStruct&& other)
    : metaDataSegments_(std::move(other.metaDataSegments_)),
      shapeGuidLists_(std::move(other.shapeGuidLists_)),
      metaDataGuidsVsName_(std::move(other.metaDataGuidsVsName_)) {
  // Takes a const reference, so these fields are copied even in a move and the source keeps its
  // values for them.
  CopyHostFields(other);
}

ZUNOJTMultiProcStruct& ZUNOJTMultiProcStruct::operator=(ZUNOJTMultiProcStruct&& other) {
  if (this == &other) return *this;
  metaDataSegments_ = std::move(other.metaDataSegments_);
  shapeGuidLists_ = std::move(other.shapeGuidLists_);
  metaDataGuidsVsName_ = std::move(other.metaDataGuidsVsName_);
  CopyHostFields(other);
  return *this;
}

ZUNOJTMultiProcStruct::~ZUNOJTMultiProcStruct() = default;

void ZUNOJTMultiProcStruct::CopyFrom(const ZUNOJTMultiProcStruct& other) {
  metaDataSegments_ = other.metaDataSegments_;
  shapeGuidLists_ = other.shapeGuidLists_;
  metaDataGuidsVsName_ = other.metaDataGuidsVsName_;
  CopyHostFields(other);
}

void ZUNOJTMultiProcStruct::CopyHostFields(const ZUNOJTMultiProcStruct& other) {
  segmentTypes_ = other.segmentTypes_;
  partNameMap_ = other.partNameMap_;
  filePath_ = other.filePath_;
  tocEntries_ = other.tocEntries_;
  shapeAttributes_ = other.shapeAttributes_;
  brepSegmentIds_ = other.brepSegmentIds_;
  name_ = other.name_;
  documentColor_ = other.documentColor_;
  unitName_ = other.unitName_;
}
