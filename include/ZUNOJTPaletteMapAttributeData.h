// Palette map attribute (type 4): indices decoded from one compressed packet.
// The caller moves the reader to the element's end afterwards.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOJTBaseAttributeData.h"

class ZUNOJT_EXPORT ZUNOJTPaletteMapAttributeData : public ZUNOJTBaseAttributeData {
public:
  ZUNOJTPaletteMapAttributeData() : ZUNOJTBaseAttributeData(jt::kAttrPaletteMap) {}
  ZUNOJTPaletteMapAttributeData(const ZUNOJTPaletteMapAttributeData&) = default;
  ~ZUNOJTPaletteMapAttributeData() override = default;

  // Throws the decoding failure when the packet cannot be decoded.
  void ReadPaletteMapData(ZUNOJTReader* reader);

  const ZUNODynamicArray<int>& GetPaletteIndices() const { return indices_; }

private:
  ZUNODynamicArray<int> indices_;
};
