#include "ZUNOJTAnnotationSurfaceFinish.h"

#include <cfloat>

#include "PMITextConversions.h"
#include "ZUNONumFormatter.h"
#include "ZUNOUnitValue.h"

namespace {
// Symbol row of the plus-minus sign (column 0).
constexpr int kPlusMinusRow = 3;
}  // namespace

ZUNOJTAnnotationSurfaceFinish::ZUNOJTAnnotationSurfaceFinish(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name), colour_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX} {}

ZUNOJTAnnotationSurfaceFinish::ZUNOJTAnnotationSurfaceFinish(const ZUNOJTAnnotationSurfaceFinish& other)
    : ZUNOJTAnnotation(other),
      obtention_(other.obtention_),
      applicability_(other.applicability_),
      textValue_(other.textValue_),
      textDirection_(other.textDirection_),
      textOrigin_(other.textOrigin_),
      standardType_(other.standardType_),
      limitsHoldValue_(other.limitsHoldValue_),
      colour_(other.colour_),
      font_(other.font_),
      lineFactor_(other.lineFactor_),
      toleranceType_(other.toleranceType_),
      toleranceText2_(other.toleranceText2_),
      toleranceText1_(other.toleranceText1_),
      graphicalTextHeight_(other.graphicalTextHeight_) {
  for (unsigned int i = 0; i < kFieldCount; ++i) parameters_[i] = other.parameters_[i];
}

ZUNOJTAnnotationSurfaceFinish::~ZUNOJTAnnotationSurfaceFinish() = default;

void ZUNOJTAnnotationSurfaceFinish::SetObtentionType(int& value) {
  switch (value) {
    case 1: obtention_ = kObtentionType2; break;
    case 2: obtention_ = kObtentionType3; break;
    default: obtention_ = kObtentionType1; break;
  }
}

void ZUNOJTAnnotationSurfaceFinish::SetApplicabilityType(int& value) {
  if (value == 1) applicability_ = kApplicabilityType3;
}

void ZUNOJTAnnotationSurfaceFinish::SetStandardType(const int& value) {
  standardType_ = value >= 0 && value <= 8 ? value : -1;
}

void ZUNOJTAnnotationSurfaceFinish::SetToleranceType(const int& value) {
  toleranceType_ = value >= 0 && value <= 5 ? value : -1;
}

void ZUNOJTAnnotationSurfaceFinish::GetLaySymbol(ZUNOString& value, ZUNOString& out) const {
  static const char* const kLaySymbols[] = {"=", "M", "Perpendicular", "C", "P", "X", "R"};
  int32_t code = -1;
  if (!ZUNOStrToNumFormatter("C").FormatStrToInt32_t(value, code)) code = -1;
  if (code >= 0 && code <= 6) out = ZUNOString(kLaySymbols[code]);
}

void ZUNOJTAnnotationSurfaceFinish::SetSurfaceFinParameters(int& standard, int& modifier, int&, ZUNOString* params) {
  if (!params) return;
  for (unsigned int i = 0; i < kFieldCount; ++i) {
    if (i == 6)
      GetLaySymbol(params[6], parameters_[6]);
    else
      parameters_[i] = params[i];
  }
  SetStandardType(standard);

  const ZUNOString empty;
  switch (standardType_) {
    case 0:
      parameters_[3] = empty;
      parameters_[4] = params[7];
      parameters_[5] = params[4];
      parameters_[7] = empty;
      break;
    case 1:
      if (modifier == 1) {
        parameters_[4] = params[7];
        parameters_[7] = empty;
      }
      break;
    case 6:
    case 7:
      if (modifier == 1) {
        parameters_[1] = params[3];
        parameters_[3] = params[7];
        parameters_[4] = parameters_[6];
        parameters_[6] = empty;
        parameters_[7] = empty;
        break;
      }
      [[fallthrough]];
    case 8:
      parameters_[0] = empty;
      parameters_[3] = params[7];
      parameters_[4] = params[0];
      parameters_[5] = params[3];
      parameters_[7] = empty;
      break;
    default:
      break;
  }
}

void ZUNOJTAnnotationSurfaceFinish::GetSurfaceFinParameter(int index, ZUNOString& out) const {
  if (index >= 0 && index < static_cast<int>(kFieldCount)) out = parameters_[index];
}

void ZUNOJTAnnotationSurfaceFinish::SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection,
                                                      const double& value, RGBA& colour, ZUNOString& font,
                                                      double& lineFactor) {
  textOrigin_ = textOrigin;
  textDirection_ = textDirection;
  textValue_ = value;
  colour_ = colour;
  font_ = font;
  lineFactor_ = lineFactor;
}

ZUNOUnit ZUNOJTAnnotationSurfaceFinish::GetUnit(int code) {
  switch (code) {
    case 0: return ZUNOUnitMeter;
    case 1: return ZUNOUnitMillimeter;
    case 2: return ZUNOUnitInch;
    default: return ZUNOUnitUnknown;
  }
}

void ZUNOJTAnnotationSurfaceFinish::SetValueAndTolLimits(int toleranceType, double lower, double upper, int unitCode) {
  const double from = ZUNOUnitValue::GetMeters(GetUnit(unitCode));
  const double to = ZUNOUnitValue::GetMeters(ZUNOUnitMeter);
  const double factor = from == 0.0 || to == 0.0 ? 1.0 : from / to;
  lower *= factor;
  upper *= factor;

  double value = 0.0;
  if (!ZUNOStrToNumFormatter("C").FormatStrToDouble(parameters_[2], value)) return;
  SetToleranceType(toleranceType);
  if (toleranceType_ == 0 || toleranceType_ == 2 || toleranceType_ == 3 || toleranceType_ == 5) {
    lower += value;
    upper += value;
    limitsHoldValue_ = true;
  }
  const ZUNONumFormatter format("C");
  ZUNOString lowerText = format.FormatDouble(lower);
  ZUNOString upperText = format.FormatDouble(upper);
  ProcessToleranceTextData(lowerText, upperText);
}

void ZUNOJTAnnotationSurfaceFinish::ProcessToleranceTextData(ZUNOString& lowerText, ZUNOString& upperText) {
  lowerText.replace(u'.', u',');
  upperText.replace(u'.', u',');
  switch (toleranceType_) {
    case 0:
      toleranceText1_ = lowerText + ZUNOString(" - ") + upperText;
      break;
    case 1:
      toleranceText1_ = ZUNOString("-") + lowerText;
      toleranceText2_ = ZUNOString("+") + upperText;
      break;
    case 2:
      toleranceText1_ = upperText + ZUNOString(" - ") + lowerText;
      break;
    case 3:
      toleranceText1_ = ZUNOString(" ") + upperText;
      toleranceText2_ = ZUNOString(" ") + lowerText;
      break;
    case 4: {
      ZUNOString plusMinus;
      PMICharToString(kPlusMinusRow, 0, plusMinus);
      toleranceText1_ = upperText.isEmpty() ? ZUNOString() : plusMinus + upperText;
      toleranceText2_ = lowerText;
      break;
    }
    case 5:
      toleranceText1_ = upperText;
      toleranceText2_ = lowerText;
      break;
    default:
      break;
  }
}
