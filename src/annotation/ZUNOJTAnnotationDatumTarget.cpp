/*
 * Lays out a datum target's note and label as two lines centred on each other in the display
 * plane, and passes them to the visual PMI. The text attributes must be set before
 * ProcessGraphicalPMI, which takes the origin, direction, character width and line factor from
 * them.
 */
#include "ZUNOJTAnnotationDatumTarget.h"

#include <cfloat>

#include "PMITextPlane.h"
#include "ZUNOJTVisualPMI.h"

ZUNOJTAnnotationDatumTarget::ZUNOJTAnnotationDatumTarget(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name), colour_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX} {}

ZUNOJTAnnotationDatumTarget::ZUNOJTAnnotationDatumTarget(const ZUNOJTAnnotationDatumTarget& other) = default;

ZUNOJTAnnotationDatumTarget::~ZUNOJTAnnotationDatumTarget() = default;

// The file value is an index into the table: 0 gives 7 and 4 gives 1. A value outside 0 to 8 gives
// kNoTargetType.
void ZUNOJTAnnotationDatumTarget::SetDatumTargetType(const int& fileType) {
  static const int32_t kByFileType[9] = {7, 2, 9, 3, 1, 6, 5, 4, 8};
  targetType_ = fileType >= 0 && fileType < 9 ? static_cast<DatumTargetType>(kByFileType[fileType]) : kNoTargetType;
}

void ZUNOJTAnnotationDatumTarget::SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection,
                                                    const double& value, RGBA& colour, ZUNOString& font,
                                                    double& factor) {
  textOrigin_ = textOrigin;
  textDirection_ = textDirection;
  textValue_ = value;
  colour_ = colour;
  font_ = font;
  lineFactor_ = factor;
}

void ZUNOJTAnnotationDatumTarget::ProcessGraphicalPMI(float textHeight, ZUNOPoint2D&, bool, double, ZUNOPoint3D,
                                                      ZUNOPoint3D, ZUNOJTVisualPMIHandle& visual) {
  if (!visual.IsValid()) return;
  const double h = textHeight;
  const PMITextPlane p = MakePMITextPlane(*this);
  ZUNOPoint3D x, y;
  TextAxes(p, textDirection_, x, y);

  // With a text value of 0 and a height of 2.2, one character step is 1.5 units.
  const ZUNOPoint3D advance = x * (((textValue_ + 1.0) * 1.5) * (h / 2.2));  // one character
  const double f = lineFactor_ > 0.0 ? lineFactor_ : 1.0;
  const double nNote = static_cast<double>(note_.length());
  const double nLabel = static_cast<double>(label_.length());
  // Half the note's width is taken off so that the note is centred on the text origin. The label
  // then moves by half the difference in length: a note of 6 characters starts 3 steps before the
  // origin and a label of 2 characters 1 step before it.
  const ZUNOPoint3D notePoint = textOrigin_ - (y * (0.5 * h)) * f - advance * (0.5 * nNote);
  const ZUNOPoint3D labelPoint = notePoint + (y * (2.0 * h)) * f + (advance * (nNote - nLabel)) * 0.5;

  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts{ZUNOJTVisualPMI::NoteText(note_, textHeight),
                                                    ZUNOJTVisualPMI::NoteText(label_, textHeight)};
  ZUNODynamicArray<ZUNOPoint3D> points{notePoint, labelPoint};
  SetLaidOutTexts(*visual, *this, texts, points, x, p.normal, static_cast<float>(textValue_), colour_, font_);
}
