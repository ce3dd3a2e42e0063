// Meta-data node (type 5): a group with one more version field.
#pragma once
#include "ZUNOJTGroupNodeData.h"

class ZUNOJT_EXPORT ZUNOJTMetaNodeData : public ZUNOJTGroupNodeData {
public:
  ZUNOJTMetaNodeData() : ZUNOJTGroupNodeData(jt::kNodeMeta) {}
  ZUNOJTMetaNodeData(const ZUNOJTMetaNodeData&) = default;
  ~ZUNOJTMetaNodeData() override = default;

  // The version field is 16 bits in JT 8 as well.
  void ReadMetaNodeData(ZUNOJTReader* reader, const _GUID& objectType);

protected:
  explicit ZUNOJTMetaNodeData(int nodeType) : ZUNOJTGroupNodeData(nodeType) {}
};
