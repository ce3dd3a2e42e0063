// The material, texture and palette-map attributes of one shape, keyed by the
// shape's GUID. Materials and textures are shared with the attributes they
// came from; palette maps are copies.
#pragma once
#include <memory>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"
#include "ZUNOMaterialAttribute.h"
#include "ZUNOResult.h"

class ZUNOJTTextureAttribute;

class ZUNOJT_EXPORT ZUNOJTShapeAttributes {
public:
  using MaterialPtr = std::shared_ptr<ZUNOMaterialAttribute>;
  using TexturePtr = std::shared_ptr<ZUNOJTTextureAttribute>;

  // Empty lists; the GUID is all zero until SetGuid.
  ZUNOJTShapeAttributes();
  ~ZUNOJTShapeAttributes();

  void SetGuid(const _GUID& guid) { guid_ = guid; }
  const _GUID& GetGuid() const { return guid_; }

  void AddMaterialAttribute(const MaterialPtr& material) { materials_.push_back(material); }
  void AddTextureAttribute(const TexturePtr& texture) { textures_.push_back(texture); }
  void AddPaletteMapAttribute(const ZUNODynamicArray<int>& indices) { paletteMaps_.push_back(indices); }

  // 0x1000002 and out untouched when there is none; else out := the list, 0.
  ZUNOResult GetMaterialAttributes(std::vector<MaterialPtr>& out) const;
  ZUNOResult GetTextureAttributes(std::vector<TexturePtr>& out) const;
  // With a palette map: the material whose identifier equals the first map's
  // entry at index (an index past the map is reported to the assertion
  // service). Without one: the first material. 0x1000002 when none is found.
  ZUNOResult GetMaterialAttribute(int index, MaterialPtr& out) const;

  const std::vector<ZUNODynamicArray<int>>& GetPaletteMaps() const { return paletteMaps_; }

private:
  _GUID guid_;
  std::vector<ZUNODynamicArray<int>> paletteMaps_;
  std::vector<MaterialPtr> materials_;
  std::vector<TexturePtr> textures_;
};
