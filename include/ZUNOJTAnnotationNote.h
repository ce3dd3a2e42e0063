// Note annotation (free text lines with leaders).
// Held through ZUNOJTAnnotationNoteHandle.
#pragma once
#include "ZUNOJTAnnotation.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationNote : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationNote(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationNote(const ZUNOJTAnnotationNote& other);
  ~ZUNOJTAnnotationNote() override;
};
