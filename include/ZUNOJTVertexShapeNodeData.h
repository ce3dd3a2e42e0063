// Vertex shape node (type 10), also holding poly-line set shapes; its element
// fields are dropped.
#pragma once
#include "ZUNOJTBaseShapeNodeData.h"

class ZUNOJT_EXPORT ZUNOJTVertexShapeNodeData : public ZUNOJTBaseShapeNodeData {
public:
  ZUNOJTVertexShapeNodeData() : ZUNOJTBaseShapeNodeData(jt::kNodeVertexShape) {}
  ZUNOJTVertexShapeNodeData(const ZUNOJTVertexShapeNodeData&) = default;
  ~ZUNOJTVertexShapeNodeData() override = default;

  void ReadVertexShapeNodeData(ZUNOJTReader* reader, const _GUID& objectType);

protected:
  explicit ZUNOJTVertexShapeNodeData(int nodeType) : ZUNOJTBaseShapeNodeData(nodeType) {}
};
