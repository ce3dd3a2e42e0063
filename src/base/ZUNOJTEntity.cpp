#include "ZUNOJTEntity.h"

#include <cfloat>

ZUNOJTEntity::ZUNOJTEntity()
    : type_(ZUNOJTEntityTypeUndefined), color_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX}, layer_(-1), associativeIndex_(-1) {}

ZUNOJTEntity::ZUNOJTEntity(const ZUNOJTEntity& other)
    : ZUNOReferenceCount(other),
      type_(other.type_),
      name_(other.name_),
      color_(other.color_),
      idText_(other.idText_),
      layer_(other.layer_),
      associativeIndex_(other.associativeIndex_) {}

ZUNOJTEntity::~ZUNOJTEntity() = default;

bool ZUNOJTEntity::GetColor(RGBA& out) const {
  if (color_.red == FLT_MAX) return false;
  out = color_;
  return true;
}
