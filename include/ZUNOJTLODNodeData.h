// Level-of-detail node (type 6): a group whose own fields are dropped.
#pragma once
#include "ZUNOJTGroupNodeData.h"

class ZUNOJT_EXPORT ZUNOJTLODNodeData : public ZUNOJTGroupNodeData {
public:
  ZUNOJTLODNodeData() : ZUNOJTGroupNodeData(jt::kNodeLOD) {}
  ZUNOJTLODNodeData(const ZUNOJTLODNodeData&) = default;
  ~ZUNOJTLODNodeData() override = default;

  void ReadLODNodeData(ZUNOJTReader* reader, const _GUID& objectType);

protected:
  explicit ZUNOJTLODNodeData(int nodeType) : ZUNOJTGroupNodeData(nodeType) {}
};
