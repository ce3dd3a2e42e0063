#include "ZUNOJTAnnotationGDT.h"

ZUNOJTAnnotationGDT::ZUNOJTAnnotationGDT(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name) {}

ZUNOJTAnnotationGDT::ZUNOJTAnnotationGDT(const ZUNOJTAnnotationGDT& other) : ZUNOJTAnnotation(other) {}

ZUNOJTAnnotationGDT::~ZUNOJTAnnotationGDT() = default;
