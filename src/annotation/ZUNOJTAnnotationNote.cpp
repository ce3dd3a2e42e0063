#include "ZUNOJTAnnotationNote.h"

ZUNOJTAnnotationNote::ZUNOJTAnnotationNote(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name) {}

ZUNOJTAnnotationNote::ZUNOJTAnnotationNote(const ZUNOJTAnnotationNote& other) : ZUNOJTAnnotation(other) {}

ZUNOJTAnnotationNote::~ZUNOJTAnnotationNote() = default;
