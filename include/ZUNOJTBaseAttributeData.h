// Base of the scene-graph attributes (material, texture image, transform,
// palette map, line style). Each kind reads its element with a member of its
// own; the entity's Read is not overridden.
#pragma once
#include <cstdint>

#include "ZUNOJTBaseEntity.h"

class ZUNOJTStringPropertyAtomData;

namespace jt {
// Attribute type codes.
constexpr int kAttrLineStyle = 0;
constexpr int kAttrMaterial = 1;
constexpr int kAttrTextureImage = 2;
constexpr int kAttrTransform = 3;
constexpr int kAttrPaletteMap = 4;
}  // namespace jt

class ZUNOJT_EXPORT ZUNOJTBaseAttributeData : public ZUNOJTBaseEntity {
public:
  ZUNOJTBaseAttributeData() : ZUNOJTBaseEntity(-1) {}
  ZUNOJTBaseAttributeData(const ZUNOJTBaseAttributeData&) = default;
  // The name atom is not owned.
  ~ZUNOJTBaseAttributeData() override { nameAtom_ = nullptr; }

  // Base attribute data: JT 8 keeps the object ID found here. Nothing for a
  // null reader.
  void ReadBaseAttributeData(ZUNOJTReader* reader);

  int GetAttributeType() const { return attributeType_; }
  uint8_t GetStateFlags() const { return stateFlags_; }
  uint32_t GetFieldInhibitFlags() const { return fieldInhibitFlags_; }
  uint32_t GetFieldFinalFlags() const { return fieldFinalFlags_; }
  // The atom that the property table names as the attribute's name; null when none.
  ZUNOJTStringPropertyAtomData* GetNameAtom() const { return nameAtom_; }
  void SetNameAtom(ZUNOJTStringPropertyAtomData* atom) { nameAtom_ = atom; }

protected:
  explicit ZUNOJTBaseAttributeData(int attributeType) : ZUNOJTBaseEntity(-1), attributeType_(attributeType) {}

private:
  int32_t attributeType_ = jt::kAttrLineStyle;
  uint8_t stateFlags_ = 0;
  uint32_t fieldInhibitFlags_ = 0;
  uint32_t fieldFinalFlags_ = 0;
  ZUNOJTStringPropertyAtomData* nameAtom_ = nullptr;
};
