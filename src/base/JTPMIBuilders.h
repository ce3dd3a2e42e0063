// What the per-kind annotation builders of ZUNOJTMetaData share.
#pragma once
#include "ZUNOJTAnnotation.h"

namespace jt::pmi {

// Makes the annotation of one kind (the maker a builder hands to
// ZUNOJTMetaData::BuildAnnotation).
template <typename Kind, ZUNOJTAnnotation::AnnotationType type>
ZUNOJTAnnotation* MakeAnnotation(int id, const ZUNOString& name) {
  return new Kind(id, type, name);
}

}  // namespace jt::pmi
