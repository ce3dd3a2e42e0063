/*
 * Keeps the text lines and common style of a note and lays them out as a column of 3D points for a
 * visual PMI object. The lines and attributes have to be set before ProcessGraphicalPMI, which
 * reads both. The note owns its text objects, so copying it clones each one, while GetTextArray
 * only lends out raw pointers.
 */
#include "ZUNOJTAnnotationNote.h"

#include <cfloat>

#include "PMITextPlane.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualPMI.h"

ZUNOJTAnnotationNote::ZUNOJTAnnotationNote(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name), colour_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX} {}

ZUNOJTAnnotationNote::ZUNOJTAnnotationNote(const ZUNOJTAnnotationNote& other)
    : ZUNOJTAnnotation(other),
      spaceFactor_(other.spaceFactor_),
      textDirection_(other.textDirection_),
      textOrigin_(other.textOrigin_),
      colour_(other.colour_),
      font_(other.font_),
      lineFactor_(other.lineFactor_),
      textHeight_(other.textHeight_) {
  texts_.reserve(other.texts_.size());
  for (const auto& text : other.texts_) texts_.push_back(std::make_unique<ZUNOJTText>(*text));
}

ZUNOJTAnnotationNote::~ZUNOJTAnnotationNote() = default;

void ZUNOJTAnnotationNote::SetTextArray(std::map<int, ZUNOString>& texts) {
  // Appends to the lines already held rather than replacing them; the map's ascending key order
  // becomes the line order.
  texts_.reserve(texts_.size() + texts.size());
  for (const auto& entry : texts) texts_.push_back(std::make_unique<ZUNOJTText>(entry.second));
}

void ZUNOJTAnnotationNote::SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection,
                                             const double& spaceFactor, RGBA& colour, ZUNOString& font,
                                             double& lineFactor) {
  textOrigin_ = textOrigin;
  textDirection_ = textDirection;
  spaceFactor_ = spaceFactor;
  colour_ = colour;
  font_ = font;
  lineFactor_ = lineFactor;
}

void ZUNOJTAnnotationNote::GetTextArray(ZUNODynamicArray<ZUNOJTText*>& texts) const {
  texts.Clear();
  texts.Reserve(GetTextCount());
  for (const auto& text : texts_) texts.Add(text.get());
}

void ZUNOJTAnnotationNote::ProcessGraphicalPMI(float textHeight, ZUNOPoint2D& position, bool, double, ZUNOPoint3D,
                                               ZUNOPoint3D, ZUNOJTVisualPMIHandle& visual) {
  if (!visual.IsValid()) return;
  const PMITextPlane p = MakePMITextPlane(*this);
  ZUNOPoint3D x, y;
  TextAxes(p, textDirection_, x, y);

  // The drawn height is the larger of the reduced stored height and the driver's: a stored 2.72
  // shrinks to 2.0, so a driver height of 2.5 wins and is kept.
  textHeight_ = textHeight_ / 1.36f;
  if (textHeight > textHeight_) textHeight_ = textHeight;
  const float lineHeight = textHeight_;

  // A factor of zero would stack the lines on one point and a negative one would reverse them, so
  // 1.0 is used instead.
  const double lf = lineFactor_ > 0.0 ? lineFactor_ : 1.0;
  // One line is 1.5 h, h being the driver's height, not the stored one.
  const ZUNOPoint3D step = (y * (textHeight * 0.5 + static_cast<double>(textHeight))) * lf;
  ZUNOPoint3D start = textOrigin_ + p.plane.eval(position);

  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> lines(GetTextCount());
  ZUNODynamicArray<ZUNOPoint3D> points(GetTextCount());
  for (size_t i = 0; i < texts_.size(); ++i) {
    ZUNOString s;
    texts_[i]->GetStringValue(s);
    lines.Add(ZUNOJTVisualPMI::NoteText(s, lineHeight));
    // The first line stays at the start point; with h = 2 and factor 1 the next ones lie 3 and 6
    // times y further on.
    if (i > 0) start = start + step;
    points.Add(start);
  }

  SetLaidOutTexts(*visual, *this, lines, points, x, p.normal, static_cast<float>(spaceFactor_), colour_, font_);
}
