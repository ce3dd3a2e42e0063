// Test access to the members of ZUNOJTAnnotationSurfaceFinish that no getter
// of its own hands out.
#pragma once
#include "ZUNOJTAnnotationSurfaceFinish.h"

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
  static void ProcessToleranceTextData(SF& s, int type, ZUNOString lower, ZUNOString upper) {
    s.SetToleranceType(type);
    s.ProcessToleranceTextData(lower, upper);
  }
};
