/*
 * Turns an annotation's nine display-plane floats into a plane with axes and a normal, derives
 * text axes from it and stores finished text layouts in a visual PMI. A layout calls
 * MakePMITextPlane first, because the text axes are computed from its plane, and hands its texts
 * over through SetLaidOutTexts last.
 */
#include "PMITextPlane.h"

#include <cmath>

#include "ZUNOJTAnnotation.h"
#include "Zk_Def.h"

PMITextPlane MakePMITextPlane(const ZUNOJTAnnotation& annotation) {
  PMITextPlane p;
  annotation.GetDisplayPlaneInfo(p.values);
  const float* v = p.values;
  p.origin = ZUNOPoint3D(v[0], v[1], v[2]);
  p.xAxis = ZUNOPoint3D(v[3], v[4], v[5]);
  p.yAxis = ZUNOPoint3D(v[6], v[7], v[8]);
  p.plane = Zk_Plane3(p.origin, p.xAxis, p.yAxis);
  p.normal = p.plane.normal();
  return p;
}

bool InPlaneTextDirection(const Zk_Plane3& plane, const ZUNOPoint3D& direction, ZUNOPoint3D& w) {
  const double len = std::sqrt(direction.GetX() * direction.GetX() + direction.GetY() * direction.GetY());
  // The negated greater-than also returns false for a NaN length, before the divisions in the next
  // statement.
  if (!(std::fabs(len) > Zk_Def::FuzzReal)) return false;
  w = (plane.GetU() * (direction.GetX() / len) + plane.GetV() * (direction.GetY() / len)).Normalize();
  return true;
}

void TextAxes(const PMITextPlane& plane, const ZUNOPoint3D& direction, ZUNOPoint3D& x, ZUNOPoint3D& y) {
  x = plane.xAxis;
  y = plane.yAxis;
  // The display axes assigned above stay in force when the direction has no in-plane part, because
  // x is then untouched and y is not recomputed.
  if (InPlaneTextDirection(plane.plane, direction, x)) y = x.VectorProduct(plane.normal);
}

namespace {
void ToFloats(const ZUNOPoint3D& p, float out[3]) {
  out[0] = static_cast<float>(p.GetX());
  out[1] = static_cast<float>(p.GetY());
  out[2] = static_cast<float>(p.GetZ());
}
}  // namespace

void SetLaidOutTexts(ZUNOJTVisualPMI& visual, const ZUNOJTAnnotation& annotation,
                     const ZUNODynamicArray<ZUNOJTVisualPMI::NoteText>& texts,
                     const ZUNODynamicArray<ZUNOPoint3D>& points, const ZUNOPoint3D& xDirection,
                     const ZUNOPoint3D& normal, float value, const RGBA& colour, const ZUNOString& font) {
  ZUNOString name;
  annotation.GetAnnotationName(name);
  visual.SetDisplayName(name);
  float x[3], n[3];
  ToFloats(xDirection, x);
  ToFloats(normal, n);
  visual.SetNoteData(texts, points, x, n, value, colour, font);
}
