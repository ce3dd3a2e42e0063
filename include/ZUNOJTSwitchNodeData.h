// Switch node (type 8): a group with its selected child as read.
#pragma once
#include <cstdint>

#include "ZUNOJTGroupNodeData.h"

class ZUNOJT_EXPORT ZUNOJTSwitchNodeData : public ZUNOJTGroupNodeData {
public:
  ZUNOJTSwitchNodeData() : ZUNOJTGroupNodeData(jt::kNodeSwitch) {}
  ZUNOJTSwitchNodeData(const ZUNOJTSwitchNodeData&) = default;
  ~ZUNOJTSwitchNodeData() override = default;

  // The version field is 16 bits in every JT version.
  void ReadSwitchNodeData(ZUNOJTReader* reader, const _GUID& objectType);
  int32_t GetSelectedChild() const { return selectedChild_; }

private:
  int32_t selectedChild_ = -1;
};
