// Feature control frame annotation (a geometric tolerance with its datum references).
// Held through ZUNOJTAnnotationGDTHandle.
#pragma once
#include "ZUNOJTAnnotation.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationGDT : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationGDT(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationGDT(const ZUNOJTAnnotationGDT& other);
  ~ZUNOJTAnnotationGDT() override;
};
