// Material attribute (type 1). What the element holds goes to a host material
// record, shared with every shape-attribute collection it is handed to.
#pragma once
#include <cstdint>
#include <memory>

#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOMaterialAttribute.h"

class ZUNOJT_EXPORT ZUNOJTMaterialAttributeData : public ZUNOJTBaseAttributeData {
public:
  ZUNOJTMaterialAttributeData();
  // The copy shares the material record.
  ZUNOJTMaterialAttributeData(const ZUNOJTMaterialAttributeData&) = default;
  ~ZUNOJTMaterialAttributeData() override = default;

  void ReadMaterialData(ZUNOJTReader* reader);

  const std::shared_ptr<ZUNOMaterialAttribute>& GetMaterial() const { return material_; }

private:
  // Bits of the element's data flags.
  const uint16_t blendingMask_ = 0x0010;
  const uint16_t overrideColorMask_ = 0x0020;
  const uint16_t sourceFactorMask_ = 0x07C0;
  const uint16_t destinationFactorMask_ = 0xF800;
  std::shared_ptr<ZUNOMaterialAttribute> material_;
};
