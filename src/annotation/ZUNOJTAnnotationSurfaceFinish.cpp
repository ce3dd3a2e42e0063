/*
 * Stores the text fields of a surface finish annotation and turns them into positioned texts,
 * arranged by a standard code. SetSurfaceFinParameters has to run before SetValueAndTolLimits,
 * because the latter parses the value from field 2 and builds the tolerance texts from it.
 * ProcessGraphicalPMI then calls LayOutTexts, which places the fields line by line and picks an
 * anchor, and ProcessTolGraphicalPMI, which puts the value and tolerance texts around that anchor.
 * Both layout steps share the text height through graphicalTextHeight_.
 */
#include "ZUNOJTAnnotationSurfaceFinish.h"

#include <cfloat>

#include "PMITextConversions.h"
#include "PMITextPlane.h"
#include "ZUNONumFormatter.h"
#include "ZUNOJTVisualPMI.h"
#include "ZUNOUnitValue.h"
#include "Zk_Plane3.h"

namespace {
// Symbol rows (column 0) of the plus-minus sign and the perpendicularity sign.
constexpr int kPlusMinusRow = 3;
constexpr int kPerpendicularRow = 76;

double Chars(const ZUNOString& text) { return static_cast<double>(text.length()); }

// The lay text as drawn: "Perpendicular" becomes its symbol.
ZUNOString ShownLay(const ZUNOString& text) {
  // The comparison covers the whole string, so this word must stay identical to the entry in
  // GetLaySymbol's table. Other texts, empty ones included, come back unchanged.
  if (text != ZUNOString("Perpendicular")) return text;
  ZUNOString symbol;
  PMICharToString(kPerpendicularRow, 0, symbol);
  return symbol;
}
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
  // Input codes are one below the type numbers: 1 gives type 2 and 2 gives type 3, while any other
  // code falls back to type 1.
  switch (value) {
    case 1: obtention_ = kObtentionType2; break;
    case 2: obtention_ = kObtentionType3; break;
    default: obtention_ = kObtentionType1; break;
  }
}

void ZUNOJTAnnotationSurfaceFinish::SetApplicabilityType(int& value) {
  // Values other than 1 leave the current setting alone; they do not reset it.
  if (value == 1) applicability_ = kApplicabilityType3;
}

void ZUNOJTAnnotationSurfaceFinish::SetStandardType(const int& value) {
  // Out-of-range codes collapse to -1, which matches no case in the switches on standardType_, so
  // the fields keep their plain order.
  standardType_ = value >= 0 && value <= 8 ? value : -1;
}

void ZUNOJTAnnotationSurfaceFinish::SetToleranceType(const int& value) {
  // With -1 no tolerance text is built, and ProcessTolGraphicalPMI draws the bare value.
  toleranceType_ = value >= 0 && value <= 5 ? value : -1;
}

void ZUNOJTAnnotationSurfaceFinish::GetLaySymbol(ZUNOString& value, ZUNOString& out) const {
  static const char* const kLaySymbols[] = {"=", "M", "Perpendicular", "C", "P", "X", "R"};
  int32_t code = -1;
  // A text that is no number is treated like an out-of-range code, and both leave out untouched.
  // For example, "3" yields "C" and "9" changes nothing.
  if (!ZUNOStrToNumFormatter("C").FormatStrToInt32_t(value, code)) code = -1;
  if (code >= 0 && code <= 6) out = ZUNOString(kLaySymbols[code]);
}

void ZUNOJTAnnotationSurfaceFinish::SetSurfaceFinParameters(int& standard, int& modifier, int&, ZUNOString* params) {
  if (!params) return;
  // params must point to at least kFieldCount strings. Slot 6 is the exception to the plain copy,
  // since it arrives as a numeric code and is stored as its symbol text.
  for (unsigned int i = 0; i < kFieldCount; ++i) {
    if (i == 6)
      GetLaySymbol(params[6], parameters_[6]);
    else
      parameters_[i] = params[i];
  }
  SetStandardType(standard);

  const ZUNOString empty;
  // Moves the fields into the slots that LayOutTexts reads for this standard. The sources are
  // taken from params and not from parameters_, so one move cannot spoil the next: for standard 8,
  // slot 3 is overwritten with params[7], yet slot 5 still receives the original params[3].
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
        // Reads parameters_ here because it holds the translated lay symbol, whereas params[6] is
        // still the raw code. This has to happen before slot 6 is cleared.
        parameters_[4] = parameters_[6];
        parameters_[6] = empty;
        parameters_[7] = empty;
        break;
      }
      // When the modifier is not 1, standards 6 and 7 use the same arrangement as standard 8.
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
  // An index out of range leaves out as the caller passed it.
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
  const double factor = ZUNOUnitValue::GetScalingFactor(GetUnit(unitCode), ZUNOUnitMeter);
  lower *= factor;
  upper *= factor;

  double value = 0.0;
  // If field 2 is not a number, the call ends here, and the former tolerance type and texts stay
  // in force.
  if (!ZUNOStrToNumFormatter("C").FormatStrToDouble(parameters_[2], value)) return;
  SetToleranceType(toleranceType);
  // These four types show absolute limits, so the scaled deviations are added to the value: 3.2
  // with -0.2 and 0.4 gives 3.0 and 3.6. Types 1 and 4 keep the bare deviations, because the value
  // itself is drawn along with them.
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
  // The numbers were formatted under the "C" locale with a decimal point and are shown with a
  // comma, so "3.6" becomes "3,6". The caller's strings are changed in place.
  lowerText.replace(u'.', u',');
  upperText.replace(u'.', u',');
  // Types 0 and 2 join both limits in toleranceText1_, as "3,0 - 3,6" or "3,6 - 3,0". They leave
  // toleranceText2_ alone, which does no harm because drawing those types does not read it.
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
      // The sign is added only when there is a number to follow it, so an empty limit does not
      // leave a lone plus-minus.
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

void ZUNOJTAnnotationSurfaceFinish::ProcessGraphicalPMI(float textHeight, ZUNOPoint2D& position, bool, double,
                                                        ZUNOPoint3D, ZUNOPoint3D, ZUNOJTVisualPMIHandle& visual) {
  if (!visual.IsValid()) return;
  NoteTexts texts;
  NotePoints points;
  ZUNOPoint3D direction, normal;
  LayOutTexts(textHeight, position, texts, points, direction, normal);
  SetLaidOutTexts(*visual, *this, texts, points, direction, normal, static_cast<float>(textValue_), colour_, font_);
}

void ZUNOJTAnnotationSurfaceFinish::LayOutTexts(float h, const ZUNOPoint2D& position, NoteTexts& texts,
                                                NotePoints& points, ZUNOPoint3D& noteDirection,
                                                ZUNOPoint3D& normal) {
  // Has to be stored before the tolerance step, as ProcessTolGraphicalPMI receives no height
  // argument and reads this member.
  graphicalTextHeight_ = h;
  const PMITextPlane display = MakePMITextPlane(*this);
  normal = display.normal;
  ZUNOPoint3D s = textOrigin_ + display.plane.eval(position);

  // X runs along the text, Y from one line to the next; without an in-plane
  // text direction X stays zero, so the texts of a line share their start.
  ZUNOPoint3D x, y = display.yAxis;
  noteDirection = display.xAxis;
  if (InPlaneTextDirection(display.plane, textDirection_, x)) {
    // The position is evaluated again in a plane whose x axis is the text direction, so the offset
    // turns together with the text.
    const Zk_Plane3 textPlane(display.origin, x, display.yAxis);
    s = textOrigin_ + textPlane.eval(position);
    // The cross product makes the line advance perpendicular to both the text and the plane
    // normal; keeping the display's y axis would skew the lines of rotated text.
    y = x.VectorProduct(normal);
    noteDirection = x;
  }
  const double height = h;
  const double lineFactor = lineFactor_ > 0.0 ? lineFactor_ : 1.0;
  // Both steps scale with the height: for h = 2.2 and factor 1 a line is 2.75 times y and a
  // character 1.5 times x. The character step is an estimate applied equally to all characters, so
  // offsets based on text length are approximate.
  ZUNOPoint3D line = y * (1.25 * height) * lineFactor;
  ZUNOPoint3D step = x * (1.5 * height / 2.2);

  // Appends to both arrays together, so that each text and its point have the same index.
  auto add = [&](const ZUNOString& text, const ZUNOPoint3D& at) {
    texts.Add(std::make_pair(text, h));
    points.Add(at);
  };
  const ZUNOString* p = parameters_;
  const ZUNOString lay = ShownLay(p[6]);
  const ZUNOString blanks("    ");
  ZUNOPoint3D anchor;
  ZUNOString t2;
  // In these cases s acts as a cursor: many optional texts are placed one line on and then pull s
  // along, so a missing one leaves no gap. The anchor has to be set from s at the right moment,
  // since it decides where the value and tolerance texts go.
  switch (standardType_) {
    case 0:
      s = s + line;
      if (!p[0].isEmpty()) add(p[0], s);
      if (!p[1].isEmpty()) {
        add(p[1], s + line);
        // Moves s behind p[1] plus a gap of five characters, so the "=" text continues on the same
        // line. A p[1] of 6 characters shifts s by 11 steps.
        s = s + line + step * (Chars(p[1]) + 5);
      }
      if (!p[4].isEmpty()) add(ZUNOString("=") + p[4], s);
      anchor = s + line - step * 7.0;
      add(lay + ZUNOString(" ") + p[5], s + line);
      s = s + line;
      break;
    case 1:
      s = s - line;
      if (!p[3].isEmpty()) {
        add(p[3], s - line);
        s = s - line;
      }
      // Starts far enough left for p[0] itself to end three steps before s: 4 characters start 7
      // steps back.
      if (!p[0].isEmpty()) add(p[0] + blanks, s - step * (Chars(p[0]) + 3.0));
      t2 = p[4];
      if (!p[5].isEmpty()) t2 = t2 + ZUNOString("/") + p[5];
      if (!t2.isEmpty()) {
        add(t2, s + line);
        s = s + line;
      }
      anchor = s + line - step * 7.0;
      add(lay, s + line);
      s = s + line;
      break;
    case 2:
    case 4:
    case 5:
      if (standardType_ == 5) s = s - step * 1.5;
      if (!p[0].isEmpty()) {
        t2 = p[0] + blanks;
        if (!t2.isEmpty()) add(t2 + p[3], s);
      }
      t2 = ZUNOString();
      // For standard 5, an empty p[1] is made up for by moving s seven steps along the text.
      if (!p[1].isEmpty())
        t2 = p[1] + blanks;
      else if (standardType_ == 5)
        s = s + step * 7.0;
      if (!p[7].isEmpty()) t2 = t2 + p[7] + ZUNOString("/");
      if (!t2.isEmpty()) {
        add(t2 + p[4], s + line);
        s = s + line;
      }
      // Taken before s moves along the line, because the value starts here and the lay text
      // follows it. A value of 3 characters puts the lay text 8.5 steps further on.
      anchor = s + line;
      s = s + step * (Chars(p[2]) + 5.5);
      add(lay + p[5], s + line);
      s = s + line;
      break;
    case 6:
      s = s - line;
      if (!p[3].isEmpty()) add(p[3], s);
      if (!p[0].isEmpty()) {
        add(p[0], s + line);
        s = s + line;
      }
      // Here the lay text stays at s and the value goes to its left, so the anchor moves back by
      // the value's length plus a gap.
      anchor = s + line - step * (Chars(p[2]) + 5.5);
      add(lay + p[1], s + line);
      s = s + line;
      break;
    case 7:
      if (!p[3].isEmpty()) {
        add(p[3], s - line);
        s = s - line;
      }
      if (!p[0].isEmpty()) {
        add(p[0], s + line);
        s = s + line;
      }
      if (!p[6].isEmpty()) {
        add(lay, s + line);
        s = s + line;
      }
      // With modifier 1, SetSurfaceFinParameters has moved the lay symbol from slot 6 to slot 4,
      // so slot 4 needs the same symbol replacement.
      t2 = ShownLay(p[4]);
      if (!p[5].isEmpty())
        add(t2 + p[5], s + line);
      else
        add(t2, s - step * Chars(t2));
      return;  // no value or tolerance texts for this standard
    case 8:
      if (!p[3].isEmpty()) {
        add(p[3], s - line);
        s = s - line;
      }
      if (!p[4].isEmpty()) {
        add(p[4], s + line);
        s = s + line;
      }
      anchor = s + line - step * (Chars(p[2]) + 7);
      // The anchor above must be computed first; this shift is meant for the lay text alone and
      // would otherwise move the value too.
      s = s - step * Chars(lay);
      add(lay + p[5], s + line);
      break;
    default:
      break;
  }
  ProcessTolGraphicalPMI(anchor, line, step, texts, points);
}

void ZUNOJTAnnotationSurfaceFinish::ProcessTolGraphicalPMI(ZUNOPoint3D& anchor, ZUNOPoint3D& lineStep,
                                                           ZUNOPoint3D& charStep, NoteTexts& texts,
                                                           NotePoints& points) {
  auto add = [&](const ZUNOString& text, const ZUNOPoint3D& at) {
    texts.Add(std::make_pair(text, graphicalTextHeight_));
    points.Add(at);
  };
  const ZUNOString& value = parameters_[2];
  const ZUNOString& t1 = toleranceText1_;
  const ZUNOString& t2 = toleranceText2_;
  const double c1 = Chars(t1);
  switch (toleranceType_) {
    case 0:
    case 2:
      // Moving back by the text's own length makes it end near the anchor. The text already
      // contains both limits, so the value is not drawn separately.
      add(t1, anchor - charStep * c1);
      break;
    case 1: {
      const ZUNOPoint3D a1 = anchor + lineStep - charStep * c1;
      add(value, a1);
      // Marks the end of the value, from which both deviations are placed. With c1 = 4 and a value
      // of 3 characters, it lies one step before the anchor's column.
      const ZUNOPoint3D a2 = a1 + charStep * Chars(value);
      add(t1, a2 + lineStep * 0.75);
      add(t2, a2 - charStep * 0.75);
      break;
    }
    case 3:
      // The two limits straddle the anchor line, half a line to each side. Both are shifted by the
      // length of t1, so they start in the same column even if their lengths differ.
      add(t1, anchor - lineStep * 0.5 - charStep * c1);
      add(t2, anchor + lineStep * 0.5 - charStep * c1);
      break;
    case 4:
      add(value + t1, anchor - charStep * c1);
      break;
    case 5:
      // Same stack as type 3 with the places swapped: here the lower limit takes the position at
      // minus half a line.
      add(t2, anchor - lineStep * 0.5 - charStep * c1);
      add(t1, anchor + lineStep * 0.5 - charStep * c1);
      break;
    default:
      add(value, anchor);
      break;
  }
}
