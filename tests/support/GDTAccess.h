// Test access to the stored values of a feature control frame that no
// getter of its own hands out.
#pragma once
#include "ZUNOJTAnnotationGDT.h"

// Static accessors read a ZUNOJTAnnotationGDT's members directly, so a test sees exactly what is
// stored. Strings, points and the colour come back as references into the annotation and must not
// outlive it. SetTolType writes that one field and recomputes nothing, while FrameText runs the
// annotation's own text builder.
struct ZUNOJTAnnotationGDTTestAccess {
  using GDT = ZUNOJTAnnotationGDT;
  static void SetTolType(GDT& g, GDT::GDTType type) { g.tolType_ = type; }
  static float FCFTextHeight(const GDT& g) { return g.fcfTextHeight_; }
  static float GraphicalTextHeight(const GDT& g) { return g.graphicalTextHeight_; }
  static bool CommaAsDecimal(const GDT& g) { return g.commaAsDecimal_; }
  static bool SemanticMax(const GDT& g) { return g.semanticMax_; }
  static const ZUNOString& SemanticMaxText(const GDT& g) { return g.semanticMaxText_; }
  static const ZUNOPoint3D& LeaderTail(const GDT& g) { return g.leaderTail_; }
  static int StubDirection(const GDT& g) { return g.stubDirection_; }
  static int LeaderValue(const GDT& g) { return g.leaderValue_; }
  static double SizeFactor(const GDT& g) { return g.sizeFactor_; }
  static double LineFactor(const GDT& g) { return g.lineFactor_; }
  static const ZUNOPoint3D& TextOrigin(const GDT& g) { return g.textOrigin_; }
  static const ZUNOPoint3D& TextDirection(const GDT& g) { return g.textDirection_; }
  static const RGBA& Colour(const GDT& g) { return g.colour_; }
  static const ZUNOString& Font(const GDT& g) { return g.font_; }
  // BuildFrameText also takes a maxRow argument; it starts at 0 here and is dropped afterwards, so
  // a test sees only the text.
  static ZUNOString FrameText(GDT& g) {
    double maxRow = 0.0;
    return g.BuildFrameText(maxRow);
  }
};
