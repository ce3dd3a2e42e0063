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

protected:
  int32_t currentSelectedLOD_ = 0;
  int32_t rangeLODCount_ = 0;
  bool collected_ = false;
};
