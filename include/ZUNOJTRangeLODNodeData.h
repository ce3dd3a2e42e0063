// Range level-of-detail node (type 7): its range limits and centre are
// dropped; the current selection and count are filled by the shape walk.
#pragma once
#include <cstdint>

#include "ZUNOJTLODNodeData.h"

class ZUNOJT_EXPORT ZUNOJTRangeLODNodeData : public ZUNOJTLODNodeData {
public:
  ZUNOJTRangeLODNodeData() : ZUNOJTLODNodeData(jt::kNodeRangeLOD) {}
  ZUNOJTRangeLODNodeData(const ZUNOJTRangeLODNodeData&) = default;
  ~ZUNOJTRangeLODNodeData() override = default;

  void ReadRangLODNodeData(ZUNOJTReader* reader, const _GUID& objectType);

  void GetCurrentSelectedLOD(int& out) const { out = currentSelectedLOD_; }
  void GetLODCount(int& out) const { out = rangeLODCount_; }

  // First call: collects one GUID list per child (a tri-strip set child gives
  // its own segment, any other child the segments of its children) with
  // their attributes; a null child or a tri-strip set without a segment ends
  // the collection, to be tried again by the next call. Later calls select
  // as a part does, over the collected lists.
  void GetAllShapeGUIDsAndAttributes(ShapeGUIDLists& lists, ShapeAttributesMap& map);
  // Collects into its own lists; always resolves. Children are not checked.
  bool BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) override;

protected:
  int32_t currentSelectedLOD_ = 0;
  int32_t rangeLODCount_ = 0;
  bool collected_ = false;
};
