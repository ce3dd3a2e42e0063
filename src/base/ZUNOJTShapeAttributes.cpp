/*
 * Hands out the materials and textures held for a shape, as whole lists or, for a material, singly
 * by index. An empty list answers kNoObject and leaves the output untouched.
 */
#include "ZUNOJTShapeAttributes.h"

#include <cstring>

#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTextureAttribute.h"
#include "Zk_ErrMgr.h"

namespace {
// Line under which the host's assertion log files an index past the palette map.
constexpr int kPaletteIndexAssertLine = 89;
}  // namespace

ZUNOJTShapeAttributes::ZUNOJTShapeAttributes() { std::memset(&guid_, 0, sizeof guid_); }

ZUNOJTShapeAttributes::~ZUNOJTShapeAttributes() {
  paletteMaps_.clear();
  materials_.clear();
  textures_.clear();
}

ZUNOResult ZUNOJTShapeAttributes::GetMaterialAttributes(std::vector<MaterialPtr>& out) const {
  if (materials_.empty()) return jt::kNoObject;
  if (&out != &materials_) out = materials_;
  return jt::kOk;
}

ZUNOResult ZUNOJTShapeAttributes::GetTextureAttributes(std::vector<TexturePtr>& out) const {
  if (textures_.empty()) return jt::kNoObject;
  if (&out != &textures_) out = textures_;
  return jt::kOk;
}

ZUNOResult ZUNOJTShapeAttributes::GetMaterialAttribute(int index, MaterialPtr& out) const {
  // Without a palette map the index is ignored and the first material serves.
  if (paletteMaps_.empty()) {
    if (materials_.empty()) return jt::kNoObject;
    out = materials_.front();
    return jt::kOk;
  }
  const ZUNODynamicArray<int>& map = paletteMaps_.front();
  if (map.IsEmpty() || index < 0) return jt::kNoObject;
  if (index >= map.GetSize()) {
    Zk_ErrMgr::doAssert("ZUNOJTShapeAttributes", kPaletteIndexAssertLine);
    return jt::kNoObject;
  }
  // The map yields an identifier, not a position: with map {7, 3}, index 1 picks the first
  // material whose identifier is 3.
  int id = map[index];
  for (const MaterialPtr& m : materials_)
    if (m && m->GetIdentifier() == id) {
      out = m;
      return jt::kOk;
    }
  return jt::kNoObject;
}
