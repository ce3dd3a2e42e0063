// Texture image attribute (type 2). Its texture record is shared with the
// shape-attribute collections it is handed to. The caller moves the reader to
// the element's end afterwards.
#pragma once
#include <cstdint>
#include <memory>

#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOJTTextureAttribute.h"

class ZUNOJT_EXPORT ZUNOJTTextureImageAttributeData : public ZUNOJTBaseAttributeData {
public:
  ZUNOJTTextureImageAttributeData();
  // The copy shares the texture record.
  ZUNOJTTextureImageAttributeData(const ZUNOJTTextureImageAttributeData&) = default;
  ~ZUNOJTTextureImageAttributeData() override = default;

  void ReadTextureImageAttributeData(ZUNOJTReader* reader);

  const std::shared_ptr<ZUNOJTTextureAttribute>& GetTextureAttribute() const { return texture_; }

private:
  void ReadTextureVer1Data(ZUNOJTReader* reader, const int16_t& version);

  std::shared_ptr<ZUNOJTTextureAttribute> texture_;
};
