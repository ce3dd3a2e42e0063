/*
 * Keeps a list of annotation handles together with nine plane values, which the constructor takes
 * from the annotation it is given.
 */
#include "ZUNOJTAnnotationView.h"

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTResultCodes.h"

ZUNOJTAnnotationView::ZUNOJTAnnotationView(ZUNOJTAnnotation*& annotation) {
  annotations_.Add(ZUNOJTAnnotationHandle(annotation));
  SetPlaneInfo(annotation);
}

ZUNOJTAnnotationView::ZUNOJTAnnotationView(const ZUNOJTAnnotationView& other)
    : ZUNOReferenceCount(), annotations_(other.annotations_) {
  for (int i = 0; i < 9; ++i) plane_[i] = other.plane_[i];
}

ZUNOJTAnnotationView::~ZUNOJTAnnotationView() = default;

ZUNOResult ZUNOJTAnnotationView::GetAnnotionAt(int index, ZUNOJTAnnotationHandle& annotation) const {
  return annotations_.Get(index, annotation) ? jt::kOk : jt::kFailure;
}

// The caller must supply room for nine floats; the parameter is really a pointer, so its size is
// not checked.
void ZUNOJTAnnotationView::GetPlaneInfo(float plane[9]) const {
  for (int i = 0; i < 9; ++i) plane[i] = plane_[i];
}

void ZUNOJTAnnotationView::SetPlaneInfo(ZUNOJTAnnotation*& annotation) {
  // A null annotation leaves plane_ unchanged.
  if (annotation) annotation->GetDisplayPlaneInfo(plane_);
}
