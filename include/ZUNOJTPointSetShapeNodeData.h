// Point set shape node (type 12): base shape data and the area factor.
#pragma once
#include "ZUNOJTBaseShapeNodeData.h"

class ZUNOJT_EXPORT ZUNOJTPointSetShapeNodeData : public ZUNOJTBaseShapeNodeData {
public:
  ZUNOJTPointSetShapeNodeData() : ZUNOJTBaseShapeNodeData(jt::kNodePointSet) {}
  ZUNOJTPointSetShapeNodeData(const ZUNOJTPointSetShapeNodeData&) = default;
  ~ZUNOJTPointSetShapeNodeData() override = default;

  void ReadPointSetShapeNodeData(ZUNOJTReader* reader, const _GUID& objectType);
  float GetAreaFactor() const { return areaFactor_; }

private:
  float areaFactor_ = 0;
};
