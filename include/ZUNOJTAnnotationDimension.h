// Dimension annotation (a size, distance or angle with its texts).
// Held through ZUNOJTAnnotationDimensionHandle.
#pragma once
#include "ZUNOJTAnnotation.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDimension : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationDimension(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationDimension(const ZUNOJTAnnotationDimension& other);
  ~ZUNOJTAnnotationDimension() override;
  // Always a dimension, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kDimension; }
};
