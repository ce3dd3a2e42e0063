// Datum annotation (a datum feature label).
// Held through ZUNOJTAnnotationDatumHandle.
#pragma once
#include "ZUNOJTAnnotation.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDatum : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationDatum(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationDatum(const ZUNOJTAnnotationDatum& other);
  ~ZUNOJTAnnotationDatum() override;
  // Always a datum, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kDatum; }
};
