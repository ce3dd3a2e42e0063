#include "ZUNOJTAnnotationDatum.h"

#include <cfloat>

ZUNOJTAnnotationDatum::ZUNOJTAnnotationDatum(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name), colour_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX} {}

ZUNOJTAnnotationDatum::ZUNOJTAnnotationDatum(const ZUNOJTAnnotationDatum& other) = default;

ZUNOJTAnnotationDatum::~ZUNOJTAnnotationDatum() = default;

void ZUNOJTAnnotationDatum::SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection,
                                              const double& value, RGBA& colour, ZUNOString& font, double& factor) {
  textOrigin_ = textOrigin;
  textDirection_ = textDirection;
  textValue_ = value;
  colour_ = colour;
  font_ = font;
  lineFactor_ = factor;
}
