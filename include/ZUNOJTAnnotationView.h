// Annotation view: the annotations shown together and their plane (nine
// floats: origin, x direction, y direction). The PMI reader makes one view
// per annotation. Held through ZUNOJTAnnotationViewHandle.
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationView : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  // Holds annotation (an empty handle for null) and takes its display plane;
  // the plane stays all 0 when the annotation is null or has no display.
  explicit ZUNOJTAnnotationView(ZUNOJTAnnotation*& annotation);
  ZUNOJTAnnotationView(const ZUNOJTAnnotationView& other);
  ZUNOJTAnnotationView& operator=(const ZUNOJTAnnotationView&) = delete;
  ~ZUNOJTAnnotationView() override;

  // 0 and annotation := entry index; 0x1000001 and annotation untouched
  // outside 0..count-1.
  ZUNOResult GetAnnotionAt(int index, ZUNOJTAnnotationHandle& annotation) const;
  void GetPlaneInfo(float plane[9]) const;

private:
  void SetPlaneInfo(ZUNOJTAnnotation*& annotation);

  ZUNODynamicArray<ZUNOJTAnnotationHandle> annotations_;
  float plane_[9] = {};
};
