// What the per-kind annotation builders of ZUNOJTMetaData share.
#pragma once
#include <cstdint>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTProperty.h"
#include "ZUNONumFormatter.h"
#include "ZUNOString.h"

namespace jt::pmi {

// Makes the annotation of one kind (the maker a builder hands to
// ZUNOJTMetaData::BuildAnnotation).
template <typename Kind, ZUNOJTAnnotation::AnnotationType type>
ZUNOJTAnnotation* MakeAnnotation(int id, const ZUNOString& name) {
  return new Kind(id, type, name);
}

// value := the number of the text (C locale); unchanged when the text is not
// one (empty, not numeric, out of range).
inline void ReadNumber(const ZUNOString& text, double& value) {
  static const ZUNOStrToNumFormatter parser("C");
  parser.FormatStrToDouble(text, value);
}
inline void ReadNumber(const ZUNOString& text, int& value) {
  static const ZUNOStrToNumFormatter parser("C");
  int32_t v = value;
  if (parser.FormatStrToInt32_t(text, v)) value = v;
}

// Calls visit(key, value) for each property the entity yields, in order.
template <typename Visit>
void ForEachProperty(const ZUNOJTGenericEntity& entity, Visit&& visit) {
  for (int i = 0; i < entity.GetPropertyCount(); ++i) {
    ZUNOJTProperty* property = nullptr;
    entity.GetPropertyAt(i, property);
    if (property) visit(property->GetKeyText(), property->GetValueText());
  }
}

// Whether a property key is exactly the text.
inline bool KeyIs(const ZUNOString& key, const char* text) { return key == ZUNOString(text); }

}  // namespace jt::pmi
