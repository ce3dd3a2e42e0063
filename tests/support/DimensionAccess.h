// Test access to the fields of ZUNOJTAnnotationDimension that no getter of
// its own hands out, and to its private text operations.
#pragma once
#include "ZUNOJTAnnotationDimension.h"

// Gives tests direct reach into the state of a dimension annotation: static accessors forward to
// its fields, and three helpers run its layout, symbol and dual-unit operations. It holds no
// state, and the private members are open to it only through friendship granted by the annotation
// class. Setters store straight into the fields and run no other code, so a test has to set each
// field that the operation under test depends on before calling it.
struct ZUNOJTAnnotationDimensionTestAccess {
  using D = ZUNOJTAnnotationDimension;
  // Returned as a mutable reference, so a test can both read and assign the text; it stays valid
  // only as long as d does.
  static ZUNOString& DimensionText(D& d) { return d.dimensionText_; }
  static ZUNOString& UpperLimitText(D& d) { return d.upperLimitText_; }
  static ZUNOString& LowerLimitText(D& d) { return d.lowerLimitText_; }
  static bool LimitsDerived(const D& d) { return d.limitsDerived_; }
  static void SetLimitsDerived(D& d, bool derived) { d.limitsDerived_ = derived; }
  static int Unit(const D& d) { return d.unit_; }
  static bool DualDim(const D& d) { return d.dualDim_; }
  static ZUNOString& DualValue(D& d) { return d.dual_.value; }
  static ZUNOString& DualUpper(D& d) { return d.dual_.upper; }
  static ZUNOString& DualLower(D& d) { return d.dual_.lower; }
  static int DualPlacement(const D& d) { return d.dual_.placement; }
  static int DualToleranceType(const D& d) { return d.dual_.toleranceType; }
  static ZUNOString& ParaDimText(D& d) { return d.paraDimText_; }
  static ZUNOString& PrefixNote(D& d) { return d.prefixNote_; }
  static ZUNOString& SuffixNote(D& d) { return d.suffixNote_; }
  static ZUNOString& ComponentName(D& d) { return d.componentName_; }
  static const ZUNOPoint3D& TextOrigin(const D& d) { return d.textOrigin_; }
  static const ZUNOPoint3D& TextDirection(const D& d) { return d.textDirection_; }
  static double AttributeValue(const D& d) { return d.attributeValue_; }
  static const RGBA& Colour(const D& d) { return d.colour_; }
  static const ZUNOString& Font(const D& d) { return d.font_; }
  static double Factor(const D& d) { return d.factor_; }
  static const ZUNOPoint3D& DatumLeaderTail(const D& d) { return d.datumLeaderTail_; }
  static int StubDirection(const D& d) { return d.stubDirection_; }
  static int ChamferSymbolType(const D& d) { return d.chamferSymbolType_; }
  static int ChamferDisplayType(const D& d) { return d.chamferDisplayType_; }
  static float GraphicalTextHeight(const D& d) { return d.graphicalTextHeight_; }
  // Exposes just the number of text objects, narrowed from size_t for comparison with int
  // literals.
  static int TextObjectCount(const D& d) { return static_cast<int>(d.textObjects_.size()); }
  static void SetValue(D& d, double value) { d.value_ = value; }
  static void SetDual(D& d, int placement, int toleranceType) {
    d.dual_.placement = placement;
    d.dual_.toleranceType = toleranceType;
    // Setting placement and tolerance type also switches the dual dimension on; the dual texts
    // keep their content and are assigned through DualValue, DualUpper and DualLower.
    d.dualDim_ = true;
  }
  static void SetFactor(D& d, double factor) { d.factor_ = factor; }
  static void SetTextDirection(D& d, const ZUNOPoint3D& direction) { d.textDirection_ = direction; }
  static void SetTextOrigin(D& d, const ZUNOPoint3D& origin) { d.textOrigin_ = origin; }
  // The graphical layout of texts, positions, direction, normal and cursor.
  static D::TextLayout LayOut(D& d, float h, const ZUNOPoint2D& position) {
    D::TextLayout layout;
    // The result comes back through the third argument; d is passed as non-const, so use a fresh
    // annotation if the call must not influence later checks.
    d.LayOutTexts(h, position, layout);
    return layout;
  }
  static ZUNOString Symbol(D& d, const ZUNOString& pmiString) { return d.GetSymbolFromPmiString(pmiString); }
  static int DualUnit(const D& d, ZUNOString name) { return d.GetDualDimUnit(name); }
};
