// Base of the shape nodes (type 9); its element fields are dropped.
#pragma once
#include "ZUNOJTBaseNodeData.h"

class ZUNOJT_EXPORT ZUNOJTBaseShapeNodeData : public ZUNOJTBaseNodeData {
public:
  ZUNOJTBaseShapeNodeData() : ZUNOJTBaseNodeData(jt::kNodeBaseShape) {}
  ZUNOJTBaseShapeNodeData(const ZUNOJTBaseShapeNodeData&) = default;
  ~ZUNOJTBaseShapeNodeData() override = default;

  void ReadBaseShapeNodeData(ZUNOJTReader* reader, const _GUID& objectType);

protected:
  explicit ZUNOJTBaseShapeNodeData(int nodeType) : ZUNOJTBaseNodeData(nodeType) {}
};
