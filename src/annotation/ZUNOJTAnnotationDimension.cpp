#include "ZUNOJTAnnotationDimension.h"

ZUNOJTAnnotationDimension::ZUNOJTAnnotationDimension(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name) {}

ZUNOJTAnnotationDimension::ZUNOJTAnnotationDimension(const ZUNOJTAnnotationDimension& other) : ZUNOJTAnnotation(other) {}

ZUNOJTAnnotationDimension::~ZUNOJTAnnotationDimension() = default;
