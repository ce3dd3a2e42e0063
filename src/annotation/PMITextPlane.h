// The display plane in which an annotation kind lays out its texts, shared by
// the kinds' graphical PMI layouts.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOJTTypes.h"
#include "ZUNOJTVisualPMI.h"
#include "ZUNOPoint3D.h"
#include "Zk_Plane3.h"

class ZUNOJTAnnotation;

struct PMITextPlane {
  // The nine display-plane values: origin, x direction, y direction (all 0
  // when the annotation has no display).
  float values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  ZUNOPoint3D origin, xAxis, yAxis;
  // The host plane built from origin, x and y direction, and its normal.
  Zk_Plane3 plane;
  ZUNOPoint3D normal;
};

PMITextPlane MakePMITextPlane(const ZUNOJTAnnotation& annotation);

// The text direction's part in the plane: w = normalised((D.x / L) U + (D.y / L) V)
// with L = |(D.x, D.y)| and U, V the plane's in-plane directions. False, w
// untouched, when L is not above the fuzzy zero (D has no x or y part).
bool InPlaneTextDirection(const Zk_Plane3& plane, const ZUNOPoint3D& direction, ZUNOPoint3D& w);

// x := the in-plane text direction and y := x x normal; the display's x and
// y directions when the text direction has no part in the plane.
void TextAxes(const PMITextPlane& plane, const ZUNOPoint3D& direction, ZUNOPoint3D& x, ZUNOPoint3D& y);

// Names visual after the annotation and hands it the laid-out texts with
// their points, the text x direction and the plane normal (as floats), the
// text value, colour and font.
void SetLaidOutTexts(ZUNOJTVisualPMI& visual, const ZUNOJTAnnotation& annotation,
                     const ZUNODynamicArray<ZUNOJTVisualPMI::NoteText>& texts,
                     const ZUNODynamicArray<ZUNOPoint3D>& points, const ZUNOPoint3D& xDirection,
                     const ZUNOPoint3D& normal, float value, const RGBA& colour, const ZUNOString& font);
