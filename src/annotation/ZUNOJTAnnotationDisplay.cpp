#include "ZUNOJTAnnotationDisplay.h"

ZUNOJTAnnotationDisplay::ZUNOJTAnnotationDisplay() = default;

ZUNOJTAnnotationDisplay::ZUNOJTAnnotationDisplay(const ZUNOJTAnnotationDisplay& other)
    : ZUNOReferenceCount(),
      leaders_(other.leaders_),
      horizontalAngle_(other.horizontalAngle_),
      zDepth_(other.zDepth_) {
  for (int i = 0; i < 9; ++i) plane_[i] = other.plane_[i];
}

ZUNOJTAnnotationDisplay::~ZUNOJTAnnotationDisplay() = default;

void ZUNOJTAnnotationDisplay::GetDisplayPlane(float plane[9]) const {
  for (int i = 0; i < 9; ++i) plane[i] = static_cast<float>(plane_[i]);
}
