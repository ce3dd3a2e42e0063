// Base of segment objects: segment GUID and segment type.
#pragma once
#include "ZUNOJTBaseEntity.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTSegment : public ZUNOJTBaseEntity {
public:
  static _GUID AllOnesGuid();
  explicit ZUNOJTSegment(int segmentType = 0, _GUID guid = AllOnesGuid());
  ZUNOJTSegment(const ZUNOJTSegment& o) = default;
  ~ZUNOJTSegment() override = default;

  // Base: 0x1000001, reads nothing.
  ZUNOResult Read(ZUNOJTReader* reader) override;
  _GUID GetSegmentGUID() const { return guid_; }
  void SetSegmentGUID(const _GUID& guid) { guid_ = guid; }
  int GetSegmentType() const { return type_; }
  void SetSegmentType(int type) { type_ = type; }

private:
  _GUID guid_;
  int type_;
};
