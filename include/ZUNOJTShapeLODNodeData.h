// Tri-strip set shape node (type 11): read as a vertex shape.
#pragma once
#include "ZUNOJTVertexShapeNodeData.h"

class ZUNOJT_EXPORT ZUNOJTShapeLODNodeData : public ZUNOJTVertexShapeNodeData {
public:
  ZUNOJTShapeLODNodeData() : ZUNOJTVertexShapeNodeData(jt::kNodeTriStripSet) {}
  ZUNOJTShapeLODNodeData(const ZUNOJTShapeLODNodeData&) = default;
  ~ZUNOJTShapeLODNodeData() override = default;

  void ReadTripSetNodeData(ZUNOJTReader* reader, const _GUID& objectType) { ReadVertexShapeNodeData(reader, objectType); }
};
