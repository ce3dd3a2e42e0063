/*
 * Stores the drawable parts of one PMI: polylines, note texts with their placement and font,
 * arrows and colours. The setters replace whole sets and the getters copy them out. Missing data
 * shows in different ways: GetPolylines fails, GetNoteData succeeds regardless, and
 * GetArrowHeadInfo and GetColor return without touching their arguments.
 */
#include "ZUNOJTVisualPMI.h"

#include <cfloat>
#include <cmath>

#include "ZUNOJTResultCodes.h"
#include "ZUNOJTVisualArrow.h"

namespace {
// Marks a colour nobody has set; GetColor tests for it.
constexpr RGBA kUnset{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};

// Truncation towards zero; a value no int holds (NaN included) gives 0
// rather than an undefined conversion.
unsigned short Truncate(float v) {
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  // Going through int keeps the low 16 bits of values outside the target's range: 65537 gives 1
  // and -1 gives 65535.
  return static_cast<unsigned short>(static_cast<int>(v));
}
}  // namespace

ZUNOJTVisualPMI::ZUNOJTVisualPMI() : noteColour_(kUnset), colour_(kUnset) {}

void ZUNOJTVisualPMI::SetPolylines(const ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines) {
  if (&polylines != &polylines_) polylines_ = polylines;
}

ZUNOResult ZUNOJTVisualPMI::GetPolylines(
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines) const {
  if (polylines_.IsEmpty()) return ZUNOResult(jt::kFailure);
  if (&polylines != &polylines_) polylines = polylines_;
  return ZUNOResult(jt::kOk);
}

void ZUNOJTVisualPMI::SetNoteData(const ZUNODynamicArray<NoteText>& texts, const ZUNODynamicArray<ZUNOPoint3D>& points,
                                  const float xDirection[3], const float normal[3], float value, const RGBA& colour,
                                  const ZUNOString& font) {
  noteTexts_ = texts;
  notePoints_ = points;
  // Both pointers must supply three floats; neither is checked for null.
  for (int i = 0; i < 3; ++i) {
    textXDir_[i] = xDirection[i];
    textNormal_[i] = normal[i];
  }
  noteValue_ = value;
  noteColour_ = colour;
  font_ = font;
}

// Before any SetNoteData the colour comes back with FLT_MAX in each channel, and the result is
// still kOk, so the caller has to test for that value.
ZUNOResult ZUNOJTVisualPMI::GetNoteData(ZUNODynamicArray<NoteText>& texts, ZUNODynamicArray<ZUNOPoint3D>& points,
                                        float xDirection[3], float normal[3], float& value, RGBA& colour,
                                        ZUNOString& font) const {
  texts = noteTexts_;
  points = notePoints_;
  for (int i = 0; i < 3; ++i) {
    xDirection[i] = textXDir_[i];
    normal[i] = textNormal_[i];
  }
  value = noteValue_;
  colour = noteColour_;
  font = font_;
  return ZUNOResult(jt::kOk);
}

void ZUNOJTVisualPMI::GetArrowHeadInfo(int index, float point[3], float direction[3], float yDirection[3],
                                       float& length, float* halfAngle, int& type) const {
  ZUNOJTVisualArrowHandle arrow;
  // Nothing is written for an index without a valid arrow. As no result is returned, a caller can
  // notice this only by presetting the outputs.
  if (!arrows_.Get(index, arrow) || !arrow.IsValid()) return;
  arrow->GetArrowHeadData(point, direction, yDirection, length, halfAngle, type);
}

void ZUNOJTVisualPMI::GetColor(unsigned short rgb[3]) const {
  // Red alone decides whether the colour is set. Floats next to FLT_MAX lie about 2e31 apart, so
  // despite the tolerance only FLT_MAX itself matches.
  if (std::fabs(colour_.red - FLT_MAX) < 1e-6) return;
  // The channels are not scaled, only cut to whole numbers: 127.9 gives 127.
  rgb[0] = Truncate(colour_.red);
  rgb[1] = Truncate(colour_.green);
  rgb[2] = Truncate(colour_.blue);
}
