// Test access to the members of ZUNOJTAnnotationSurfaceFinish that no getter
// of its own hands out.
#pragma once
#include "ZUNOJTAnnotationSurfaceFinish.h"

// Lets tests read, preset and run parts of a surface finish through static forwarders that keep no
// state of their own. For a layout, SetLayoutState comes first and LayOut then works on what it
// stored in the same object. Strings, points and the colour are handed out by reference, so they
// show later changes and must not outlive the object.
struct ZUNOJTAnnotationSurfaceFinishTestAccess {
  using SF = ZUNOJTAnnotationSurfaceFinish;
  static int StandardType(const SF& s) { return s.standardType_; }
  static int ToleranceType(const SF& s) { return s.toleranceType_; }
  static bool LimitsHoldValue(const SF& s) { return s.limitsHoldValue_; }
  static const ZUNOString& ToleranceText1(const SF& s) { return s.toleranceText1_; }
  static const ZUNOString& ToleranceText2(const SF& s) { return s.toleranceText2_; }
  static const ZUNOPoint3D& TextOrigin(const SF& s) { return s.textOrigin_; }
  static const ZUNOPoint3D& TextDirection(const SF& s) { return s.textDirection_; }
  static double TextValue(const SF& s) { return s.textValue_; }
  static const RGBA& Colour(const SF& s) { return s.colour_; }
  static const ZUNOString& Font(const SF& s) { return s.font_; }
  static double LineFactor(const SF& s) { return s.lineFactor_; }
  static float GraphicalTextHeight(const SF& s) { return s.graphicalTextHeight_; }
  // Slots, standard and tolerance as the layout finds them.
  static void SetLayoutState(SF& s, int standard, const char* const slots[8], int toleranceType, const char* first,
                             const char* second) {
    // Reads eight entries whatever is passed: the 8 in the parameter is not enforced, as the array
    // decays to a pointer.
    for (int i = 0; i < 8; ++i) s.parameters_[i] = ZUNOString::FromUTF8(slots[i]);
    s.standardType_ = standard;
    // Assigned directly, unlike in ProcessToleranceTextData below, so type and texts stand exactly
    // as passed.
    s.toleranceType_ = toleranceType;
    s.toleranceText1_ = ZUNOString::FromUTF8(first);
    s.toleranceText2_ = ZUNOString::FromUTF8(second);
  }
  static void LayOut(SF& s, float h, const ZUNOPoint2D& position, SF::NoteTexts& texts, SF::NotePoints& points,
                     ZUNOPoint3D& direction, ZUNOPoint3D& normal) {
    s.LayOutTexts(h, position, texts, points, direction, normal);
  }
  static void ProcessToleranceTextData(SF& s, int type, ZUNOString lower, ZUNOString upper) {
    // Must come first: the next call is given only the two texts, so the type has to be in the
    // object already.
    s.SetToleranceType(type);
    s.ProcessToleranceTextData(lower, upper);
  }
};
