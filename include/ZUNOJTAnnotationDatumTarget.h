// Datum target annotation (a point, line or area of a datum).
// Held through ZUNOJTAnnotationDatumTargetHandle.
#pragma once
#include "ZUNOJTAnnotation.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDatumTarget : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationDatumTarget(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationDatumTarget(const ZUNOJTAnnotationDatumTarget& other);
  ~ZUNOJTAnnotationDatumTarget() override;
  // Always a datum target, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kDatumTarget; }
};
