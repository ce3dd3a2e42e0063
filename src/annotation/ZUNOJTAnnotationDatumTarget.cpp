#include "ZUNOJTAnnotationDatumTarget.h"

ZUNOJTAnnotationDatumTarget::ZUNOJTAnnotationDatumTarget(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name) {}

ZUNOJTAnnotationDatumTarget::ZUNOJTAnnotationDatumTarget(const ZUNOJTAnnotationDatumTarget& other) : ZUNOJTAnnotation(other) {}

ZUNOJTAnnotationDatumTarget::~ZUNOJTAnnotationDatumTarget() = default;
