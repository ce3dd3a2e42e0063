// Surface finish annotation (a surface texture symbol).
// Held through ZUNOJTAnnotationSurfaceFinishHandle.
#pragma once
#include "ZUNOJTAnnotation.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationSurfaceFinish : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationSurfaceFinish(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationSurfaceFinish(const ZUNOJTAnnotationSurfaceFinish& other);
  ~ZUNOJTAnnotationSurfaceFinish() override;
  // Always a surface finish, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kSurfaceFinish; }
};
