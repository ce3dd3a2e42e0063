/*
 * Starts an entity with no type, no layer, and FLT_MAX in its colour to mean that none is set.
 */
#include "ZUNOJTEntity.h"

#include <cfloat>

ZUNOJTEntity::ZUNOJTEntity()
    : type_(ZUNOJTEntityTypeUndefined), color_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX}, layer_(-1), associativeIndex_(-1) {}

// A copy starts without references.
ZUNOJTEntity::ZUNOJTEntity(const ZUNOJTEntity&) = default;

ZUNOJTEntity::~ZUNOJTEntity() = default;

bool ZUNOJTEntity::GetColor(RGBA& out) const {
  // Only red is tested; out stays untouched on false.
  if (color_.red == FLT_MAX) return false;
  out = color_;
  return true;
}
