// One shape level of detail, read from a shape-LOD segment; its segment GUID
// keys the per-file model's shape lookup. Held through ZUNOJTShapeLODHandle.
#pragma once
#include "ZUNOJTSegment.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTShapeLOD : public ZUNOJTSegment {
public:
  // Empty, segment GUID all ones; reads the element that objectType names.
  ZUNOJTShapeLOD(const _GUID& objectType, bool bytesMode);
  ~ZUNOJTShapeLOD() override = default;

  ZUNOResult Read(ZUNOJTReader* reader) override;

  const _GUID& GetElementObjectType() const { return objectType_; }
  bool IsBytesMode() const { return bytesMode_; }

private:
  _GUID objectType_;
  bool bytesMode_;
};
