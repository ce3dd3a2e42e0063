/*
 * Builds the label of one datum reference from the datum's own label and the glyphs for its
 * material condition, free state and projection, in that order. The material condition comes from
 * a file code through the mapping function below.
 */
#include "ZUNOJTAnnotationDatumRef.h"

#include "JTGDTSymbols.h"
#include "ZUNOJTAnnotationDatum.h"

// A code other than 0, 1 or 2 gives no condition, and the label then gets no condition glyph.
ZUNOJTMaterialConditionType ZUNOJTMaterialConditionFromFile(int fileValue) {
  switch (fileValue) {
    case 0: return kJTLeastMaterialCondition;
    case 1: return kJTMaximumMaterialCondition;
    case 2: return kJTRegardlessOfFeatureSize;
    default: return kJTMaterialConditionNone;
  }
}

ZUNOJTAnnotationDatumRef::ZUNOJTAnnotationDatumRef() = default;

ZUNOJTAnnotationDatumRef::ZUNOJTAnnotationDatumRef(const ZUNOJTAnnotationDatumRef& other)
    : ZUNOReferenceCount(),
      materialCondition_(other.materialCondition_),
      freeState_(other.freeState_),
      datum_(other.datum_),
      projected_(other.projected_),
      datumLabel_(other.datumLabel_),
      datumRefLabel_(other.datumRefLabel_),
      extText_(other.extText_) {}

ZUNOJTAnnotationDatumRef::~ZUNOJTAnnotationDatumRef() = default;

void ZUNOJTAnnotationDatumRef::ProcessDatumRefLabel() {
  // Starting from datumLabel_ in a local means that a repeated call replaces the finished label
  // instead of adding the glyphs a second time.
  ZUNOString label = datumLabel_;
  switch (materialCondition_) {
    case kJTMaximumMaterialCondition: label += jtgdt::Symbol(77, 1); break;
    case kJTLeastMaterialCondition: label += jtgdt::Symbol(76, 1); break;
    case kJTRegardlessOfFeatureSize: label += jtgdt::Symbol(51, 0); break;
    default: break;
  }
  if (freeState_ == kJTFreeState) label += jtgdt::Symbol(87, 1);
  if (projected_) label += jtgdt::Symbol(80, 0);
  datumRefLabel_ = label;
}
