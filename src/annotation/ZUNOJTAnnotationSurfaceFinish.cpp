#include "ZUNOJTAnnotationSurfaceFinish.h"

ZUNOJTAnnotationSurfaceFinish::ZUNOJTAnnotationSurfaceFinish(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name) {}

ZUNOJTAnnotationSurfaceFinish::ZUNOJTAnnotationSurfaceFinish(const ZUNOJTAnnotationSurfaceFinish& other) : ZUNOJTAnnotation(other) {}

ZUNOJTAnnotationSurfaceFinish::~ZUNOJTAnnotationSurfaceFinish() = default;
