#include "ZUNOJTAnnotationDatum.h"

ZUNOJTAnnotationDatum::ZUNOJTAnnotationDatum(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name) {}

ZUNOJTAnnotationDatum::ZUNOJTAnnotationDatum(const ZUNOJTAnnotationDatum& other) : ZUNOJTAnnotation(other) {}

ZUNOJTAnnotationDatum::~ZUNOJTAnnotationDatum() = default;
