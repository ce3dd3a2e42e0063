/*
 * Lays out a datum's label in its display plane and hands it, with the filtered leader polylines,
 * to the visual PMI. SetTextAttributes supplies the origin, direction, colour, font and line
 * factor that ProcessGraphicalPMI reads, so it has to run first.
 */
#include "ZUNOJTAnnotationDatum.h"

#include <cfloat>

#include "PMITextPlane.h"
#include "ZUNOJTVisualPMI.h"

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

void ZUNOJTAnnotationDatum::ProcessGraphicalPMI(float textHeight, ZUNOPoint2D&, bool, double, ZUNOPoint3D,
                                                ZUNOPoint3D, ZUNOJTVisualPMIHandle& visual) {
  if (!visual.IsValid()) return;
  const double h = textHeight;
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> segments;
  // The polylines already in the visual are the filter's input and are replaced by its result
  // further down; with none there the filter starts from an empty list.
  visual->GetPolylines(segments);

  const PMITextPlane p = MakePMITextPlane(*this);
  ZUNOPoint3D x, y;
  TextAxes(p, textDirection_, x, y);

  ZUNOPoint3D origin = textOrigin_;
  const ZUNOPoint3D advance = x * h;  // one character
  // A factor of 0 or less, or NaN, counts as 1.0, so the line step cannot vanish or turn round.
  const double f = lineFactor_ > 0.0 ? lineFactor_ : 1.0;
  const ZUNOPoint3D line = (y * h) * f;

  // The label runs to the left of the text origin, or to its right when the
  // stub points right.
  const int n = static_cast<int>(label_.length());
  // With one character and a height of 2, the origin moves 2 units against x, or 2 units along x
  // when the stub points right.
  const double side = stubDirection_ > 0 ? -1.0 : 1.0;
  origin = origin - advance * (side * n);
  const float labelWidth = static_cast<float>(n) * textHeight;
  ZUNOPoint3D labelEnd = origin + x * (static_cast<double>(labelWidth) + 0.5 * h);

  int anchor = -1;
  // The half-line shift comes after labelEnd is computed, so the leader end stays on the unshifted
  // line. The filter takes origin by reference and may change it, which is why the text points are
  // built only after the call.
  if (leaderValue_ > 0) origin = origin + line * 0.5;
  FilterPolyline(leaderTail_, leaderValue_, stubDirection_, textHeight, labelEnd, origin, segments, anchor);
  visual->SetAnchorPosition(anchor);
  visual->SetPolylines(segments);

  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts{ZUNOJTVisualPMI::NoteText(label_, textHeight)};
  ZUNODynamicArray<ZUNOPoint3D> points{origin};
  if (individuallyApplied_) {
    texts.Add(ZUNOJTVisualPMI::NoteText(ZUNOString("1X INDIVIDUALLY "), textHeight));
    // The note starts 11 character steps before the label's point, or 11 after it when the stub
    // points right.
    points.Add(origin - advance * (stubDirection_ > 0 ? -11.0 : 11.0));
  }
  SetLaidOutTexts(*visual, *this, texts, points, x, p.normal, static_cast<float>(textValue_), colour_, font_);
}
