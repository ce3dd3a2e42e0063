// Object reference property atom (type 4): the referenced object ID and, from
// JT 9, the element version.
#pragma once
#include <cstdint>

#include "ZUNOJTBasePropertyAtomData.h"

class ZUNOJT_EXPORT ZUNOJTObjectReferencePropertyAtomData : public ZUNOJTBasePropertyAtomData {
public:
  ZUNOJTObjectReferencePropertyAtomData() : ZUNOJTBasePropertyAtomData(jt::kAtomObjectReference) {}
  ZUNOJTObjectReferencePropertyAtomData(const ZUNOJTObjectReferencePropertyAtomData&) = default;
  ~ZUNOJTObjectReferencePropertyAtomData() override = default;

  void ReadObjectReferencePropertyData(ZUNOJTReader* reader);
  int32_t GetReferencedObjectId() const { return referencedId_; }
  int16_t GetVersion() const { return version_; }

private:
  int32_t referencedId_ = -1;
  int16_t version_ = 0;
};
