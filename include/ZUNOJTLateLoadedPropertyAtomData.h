// Late-loaded property atom: names a segment (B-rep, wireframe, shape, meta
// data) that is loaded on demand.
#pragma once
#include <cstdint>

#include "ZUNOJTBasePropertyAtomData.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTLateLoadedPropertyAtomData : public ZUNOJTBasePropertyAtomData {
public:
  ZUNOJTLateLoadedPropertyAtomData();
  ZUNOJTLateLoadedPropertyAtomData(const ZUNOJTLateLoadedPropertyAtomData&) = default;
  ~ZUNOJTLateLoadedPropertyAtomData() override = default;

  // JT 8 elements carry no payload object ID; the field keeps its value.
  void ReadLateLoadedPropertyData(ZUNOJTReader* reader);

  const _GUID& GetSegmentGUID() const { return segmentGuid_; }
  int32_t GetSegmentType() const { return segmentType_; }
  int32_t GetPayloadObjectId() const { return payloadObjectId_; }

private:
  _GUID segmentGuid_;
  int32_t segmentType_ = -1;
  int32_t payloadObjectId_ = -1;
};
