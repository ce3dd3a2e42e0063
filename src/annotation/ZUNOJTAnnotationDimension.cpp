/*
 * Turns a dimension's value, tolerances, notes and surrounding texts into placed text lines for a
 * visual PMI. The setters store values and texts; SetPrefixNote and SetSuffixNote also compose the
 * dimension text through GetSymbolFromPmiString, so the value, limits, subtype and surrounding
 * texts have to be set before them. LayOutTexts completes and places the strings, and
 * ProcessGraphicalPMI hands them over. The dimension text and the two limit texts are shared state
 * that these steps rewrite in place.
 */
#include "ZUNOJTAnnotationDimension.h"

#include <cfloat>
#include <cmath>

#include "PMITextConversions.h"
#include "PMITextPlane.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualPMI.h"
#include "ZUNONumFormatter.h"
#include "ZUNOUnitValue.h"
#include "Zk_Def.h"
#include "Zk_Func.h"
#include "Zk_Plane3.h"

namespace {
// Symbol-table rows of the degree and plus-minus signs.
constexpr int kDegreeRow = 4;
constexpr int kPlusMinusRow = 3;
// Unit codes as unit_ holds them and GetScalingFactor receives them; metres is 7, written as a
// plain number where it is used.
constexpr int32_t kUnitMillimetre = 4;
constexpr int32_t kUnitInch = 8;
// The unit code of a dual unit name that is none of the three.
constexpr int kDualUnitOther = 9;

ZUNOString Symbol(int row) {
  ZUNOString s;
  PMICharToString(row, 0, s);
  return s;
}

ZUNOString WithDecimalComma(ZUNOString text) {
  text.replace(u'.', u',');
  return text;
}

ZUNOString Format(double value) { return ZUNONumFormatter("C").FormatDouble(value); }

// The value as shown in a dimension text: up to 15 significant digits,
// always with a decimal part (12 gives "12.0").
ZUNOString ValueText(double value) {
  ZUNONumFormatter format("C");
  format.SetPrecision(ZUNONumFormatter::kSignificantDigits, 1, 15);
  ZUNOString text = format.FormatDouble(value);
  // GetSymbolFromPmiString cuts the text at its point, so there has to be one.
  if (text.indexOf(ZUNOString(".")) < 0) text += ZUNOString(".0");
  return text;
}

// x rounded to d decimal digits, halves away from zero. A d far outside the
// range of doubles gives inf or NaN, which every caller formats as such.
// The exponent is negated as a double: -d of the least int is not an int.
double RoundTo(double x, int d) { return std::round(x * std::pow(10.0, d)) * std::pow(10.0, -static_cast<double>(d)); }

// The whole number n as an integer text when it has one; otherwise (outside
// the 64-bit range, or NaN) its floating-point text.
ZUNOString WholeNumberText(double n) {
  // The upper bound is exclusive because 2 to the power 63 does not fit in int64_t, and casting a
  // value out of range is undefined. NaN fails both comparisons and takes the floating-point path.
  if (n >= -9223372036854775808.0 && n < 9223372036854775808.0)
    return ZUNONumFormatter("C").FormatInt(static_cast<int64_t>(n));
  return Format(n);
}

// The lines of a text, split at ';' (empty lines give nothing).
ZUNODynamicArray<ZUNOString> Lines(const ZUNOString& text) {
  ZUNOStringTokenizer tokens(text, ZUNOString(";"));
  ZUNODynamicArray<ZUNOString> lines(tokens.CountTokens());
  while (tokens.HasMoreTokens()) lines.Add(tokens.NextToken());
  return lines;
}

double Chars(const ZUNOString& text) { return static_cast<double>(text.length()); }

void RemoveAll(ZUNOString& text, char16_t c) {
  std::u16string units = text.units();
  std::u16string kept;
  kept.reserve(units.size());
  for (char16_t u : units)
    if (u != c) kept.push_back(u);
  text = ZUNOString(kept);
}
}  // namespace

ZUNOJTAnnotationDimension::ZUNOJTAnnotationDimension(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name), colour_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX} {}

// Members are copied one by one because textObjects_ holds unique pointers, whose texts are
// duplicated in the body. A new member has to be added to this list by hand, or copies start with
// its default.
ZUNOJTAnnotationDimension::ZUNOJTAnnotationDimension(const ZUNOJTAnnotationDimension& other)
    : ZUNOJTAnnotation(other),
      dimType_(other.dimType_),
      dimSubType_(other.dimSubType_),
      toleranceType_(other.toleranceType_),
      value_(other.value_),
      upperLimit_(other.upperLimit_),
      lowerLimit_(other.lowerLimit_),
      limitsDerived_(other.limitsDerived_),
      precision_(other.precision_),
      valuePrecision_(other.valuePrecision_),
      unit_(other.unit_),
      dualDim_(other.dualDim_),
      dual_(other.dual_),
      rootModelName_(other.rootModelName_),
      prefixNote_(other.prefixNote_),
      suffixNote_(other.suffixNote_),
      afterText_(other.afterText_),
      beforeText_(other.beforeText_),
      belowText_(other.belowText_),
      aboveText_(other.aboveText_),
      holeCalloutText_(other.holeCalloutText_),
      lowerAlphaNum_(other.lowerAlphaNum_),
      upperAlphaNum_(other.upperAlphaNum_),
      paraDimText_(other.paraDimText_),
      textPositions_(other.textPositions_),
      textHeights_(other.textHeights_),
      attributeValue_(other.attributeValue_),
      textDirection_(other.textDirection_),
      textOrigin_(other.textOrigin_),
      dimensionText_(other.dimensionText_),
      upperLimitText_(other.upperLimitText_),
      lowerLimitText_(other.lowerLimitText_),
      componentName_(other.componentName_),
      colour_(other.colour_),
      font_(other.font_),
      factor_(other.factor_),
      datumLeaderTail_(other.datumLeaderTail_),
      stubDirection_(other.stubDirection_),
      graphicalTextHeight_(other.graphicalTextHeight_),
      chamferDisplayType_(other.chamferDisplayType_),
      chamferSymbolType_(other.chamferSymbolType_),
      chamferTexts_(other.chamferTexts_) {
  for (const auto& text : other.textObjects_) textObjects_.emplace(text.first, std::make_unique<ZUNOJTText>(*text.second));
}

ZUNOJTAnnotationDimension::~ZUNOJTAnnotationDimension() = default;

// Code 2 gives the angular subtype, which makes ProcessToleranceTextData add a degree sign to the
// value and limits. A code outside 0 to 3 gives kDimSubTypeNone.
void ZUNOJTAnnotationDimension::SetDimSubType(const int& code) {
  static const DIMSubType kByCode[] = {static_cast<DIMSubType>(5), static_cast<DIMSubType>(1), kDimSubTypeAngular,
                                       static_cast<DIMSubType>(2)};
  dimSubType_ = code >= 0 && code <= 3 ? kByCode[code] : kDimSubTypeNone;
}

// A code outside 0 to 2 leaves the unit as it was. unit_ is the source unit for the dual dimension
// and the parameter texts, so it must be set before either is processed.
void ZUNOJTAnnotationDimension::SetDimUnit(int& code) {
  static const int32_t kByCode[] = {7, kUnitMillimetre, kUnitInch};  // metres, millimetres, inches
  if (code >= 0 && code <= 2) unit_ = kByCode[code];
}

// Types 0, 2, 3 and 5 turn the deviations into absolute limits. For type 0, a value of 10 with
// deviations -0.1 and 0.2 gives limits 9.9 and 10.2 and a stored value of 0.
void ZUNOJTAnnotationDimension::SetDimValueAndTolLimits(const int& toleranceType, double value,
                                                        double lowerDeviation, double upperDeviation) {
  double lower = lowerDeviation, upper = upperDeviation;
  switch (toleranceType) {
    case 0:
    case 2:
    case 3:
      lower = value + lowerDeviation;
      upper = value + upperDeviation;
      // The zero keeps GetSymbolFromPmiString from writing the value as the dimension text, and
      // limitsDerived_ makes it search the PMI string for the limits instead.
      value = 0.0;
      limitsDerived_ = true;
      break;
    case 5:
      lower = value - lowerDeviation;
      upper = value - upperDeviation;
      value = 0.0;
      limitsDerived_ = true;
      break;
    // Types 6 and 7 are one-sided: the limit on the other side is forced to 0 whatever deviation
    // was passed.
    case 6:
      lower = 0.0;
      break;
    case 7:
      upper = 0.0;
      break;
    default:
      break;
  }
  SetDimToleranceType(toleranceType);
  SetDimValue(value);
  SetTolLowerLimit(lower);
  SetTolUpperLimit(upper);
}

// The text form uses a decimal comma, and it is this form that GetSymbolFromPmiString looks for
// and the layout shows.
void ZUNOJTAnnotationDimension::SetTolUpperLimit(const double& limit) {
  upperLimit_ = limit;
  upperLimitText_ = WithDecimalComma(Format(limit));
}

void ZUNOJTAnnotationDimension::SetTolLowerLimit(const double& limit) {
  lowerLimit_ = limit;
  lowerLimitText_ = WithDecimalComma(Format(limit));
}

// Maps a position to a text index, the reverse of the parameter order. The first text given for a
// position is kept.
void ZUNOJTAnnotationDimension::SetDimTextPosition(const int& textIndex, const ZUNOString& positionText) {
  int32_t position = -1;
  // Reset because a failed parse may have changed position; -1 stands for a position that is not a
  // number.
  if (!ZUNOStrToNumFormatter("C").FormatStrToInt32_t(positionText, position)) position = -1;
  textPositions_.emplace(position, textIndex);
}

// Heights are stored times 1000, so 0.0035 becomes 3.5, and the first height for an index is kept.
void ZUNOJTAnnotationDimension::SetDimTextHeight(const int& textIndex, const float& height) {
  textHeights_.emplace(textIndex, height * 1000.0f);
}

// Only the first text for an index is kept; later calls with that index return before anything is
// created.
void ZUNOJTAnnotationDimension::AddDimTextObject(int& textIndex, const ZUNOString& itemKey, const ZUNOString& text) {
  if (textObjects_.count(textIndex)) return;
  auto object = std::make_unique<ZUNOJTText>();
  object->AddItemIndexVsString(itemKey, text, ZUNOJTFontInfo());
  textObjects_.emplace(textIndex, std::move(object));
}

// A text of "/n" is dropped and a second text for an index is ignored. The markup is converted
// here, so LayOutTexts can place the stored texts as they are.
void ZUNOJTAnnotationDimension::AddChemferText(int index, ZUNOString& text) {
  if (text == ZUNOString("/n") || chamferTexts_.count(index)) return;
  chamferTexts_.emplace(index, ConvertPMITextMarkup(text));
}

void ZUNOJTAnnotationDimension::SetChamferData(int symbolType, int displayType) {
  chamferSymbolType_ = symbolType;
  chamferDisplayType_ = displayType;
}

// A symbol found in the PMI string takes precedence over the code. The search also sets the
// dimension text and the limit texts, so it is needed even when the code ends up supplying the
// note.
void ZUNOJTAnnotationDimension::SetPrefixNote(const int& code, const ZUNOString& pmiString) {
  const ZUNOString symbol = GetSymbolFromPmiString(pmiString);
  if (!symbol.isEmpty()) prefixNote_ = symbol;
  else GetNote(code, prefixNote_);
}

void ZUNOJTAnnotationDimension::SetSuffixNote(const int& code, const ZUNOString& pmiString) {
  const ZUNOString symbol = GetSymbolFromPmiString(pmiString);
  if (!symbol.isEmpty()) suffixNote_ = symbol;
  else GetNote(code, suffixNote_);
}

// A code without a case leaves note unchanged, so an earlier note survives.
void ZUNOJTAnnotationDimension::GetNote(int code, ZUNOString& note) {
  switch (code) {
    case 0: note = ZUNOString(u"\u2300"); break;
    case 1: note = ZUNOString("R"); break;
    case 2: note = ZUNOString("CR"); break;
    case 3: note = ZUNOString("DIA"); break;
    case 6: note = ZUNOString("SR"); break;
    case 7: note = ZUNOString(u"S\u2300"); break;
    default: break;
  }
}

void ZUNOJTAnnotationDimension::SetTextAttributes(const ZUNOPoint3D& origin, const ZUNOPoint3D& direction,
                                                  const double& value, RGBA& colour, ZUNOString& font,
                                                  double& factor) {
  textOrigin_ = origin;
  textDirection_ = direction;
  attributeValue_ = value;
  colour_ = colour;
  font_ = font;
  factor_ = factor;
}

// Takes two lookups, from position to text index and from index to text object. A miss in either
// gives an empty string, which LayOutTexts treats as nothing to place.
ZUNOString ZUNOJTAnnotationDimension::GetText(const int& position) const {
  const auto index = textPositions_.find(position);
  if (index == textPositions_.end()) return ZUNOString();
  const auto text = textObjects_.find(index->second);
  ZUNOString value;
  if (text != textObjects_.end()) text->second->GetStringValue(value);
  return value;
}

float ZUNOJTAnnotationDimension::GetTextHeight(const int& position) const {
  const auto index = textPositions_.find(position);
  if (index == textPositions_.end()) return 0.0f;
  const auto height = textHeights_.find(index->second);
  return height == textHeights_.end() ? 0.0f : height->second;
}

// The pointer is borrowed: the dimension keeps the text object, and null means that the index has
// none.
ZUNOJTText* ZUNOJTAnnotationDimension::GetDimTextObject(const int& textIndex) const {
  const auto text = textObjects_.find(textIndex);
  return text == textObjects_.end() ? nullptr : text->second.get();
}

ZUNOString ZUNOJTAnnotationDimension::GetChamferText(int index) const {
  const auto text = chamferTexts_.find(index);
  return text == chamferTexts_.end() ? ZUNOString() : text->second;
}

// Names are compared exactly. Any other name gives kDualUnitOther, for which ProcessDualDim shows
// whole inches with a quote mark.
int ZUNOJTAnnotationDimension::GetDualDimUnit(ZUNOString& name) const {
  if (name == ZUNOString("inches")) return kUnitInch;
  if (name == ZUNOString("millimetres")) return kUnitMillimetre;
  if (name == ZUNOString("metres")) return 7;
  return kDualUnitOther;
}

// GetText reads the texts through GetStringValue, so call this after the texts are added and
// before the layout.
void ZUNOJTAnnotationDimension::ProcessDimText() {
  for (auto& text : textObjects_) text.second->SetStringValue();
}

// Finds where the value or a limit begins in the PMI string and returns what stands between
// character 5 and that place, with its markup converted. For a value of 12.5, a string that
// continues with "R12.5" after its first five characters yields "R". The call also sets the
// dimension text and runs the tolerance step.
ZUNOString ZUNOJTAnnotationDimension::GetSymbolFromPmiString(const ZUNOString& pmiString) {
  // The first five characters are not part of the symbol text.
  constexpr int kSymbolStart = 5;
  if (pmiString.isEmpty()) {
    if (value_ != 0.0) dimensionText_ = WithDecimalComma(ValueText(value_));
    ProcessToleranceTextData(dimensionText_);
    return ZUNOString();
  }
  int end = -1;
  if (limitsDerived_) {
    end = pmiString.indexOf(ZUNOString("\\u"), kSymbolStart);
    if (end < 0) {
      const int a = pmiString.indexOf(lowerLimitText_, kSymbolStart);
      const int b = pmiString.indexOf(upperLimitText_, kSymbolStart);
      end = a == -1 || a > b ? b : a;
    }
  } else {
    // The spellings are tried in turn. For 12.0 they are "12.0", "12,0" and "12"; s keeps the last
    // one tried and becomes the dimension text, so the display follows the spelling in the PMI
    // string.
    ZUNOString s = ValueText(value_);
    end = pmiString.indexOf(s, kSymbolStart);
    if (end < 0) {
      const int point = s.indexOf(ZUNOString("."));
      if (Zk_Func::lesseq(value_, 1.0, valuePrecision_)) {
        s = s.substring(point);  // 0.5 gives ".5"
        end = pmiString.indexOf(s, kSymbolStart);
      } else {
        s = WithDecimalComma(s);
        end = pmiString.indexOf(s, kSymbolStart);
        if (end < 0) {
          s = s.substring(0, point);
          end = pmiString.indexOf(s, kSymbolStart);
        }
      }
    }
    // A value within the fuzzy zero leaves the dimension text as it was.
    if (std::fabs(value_) > Zk_Def::FuzzReal) dimensionText_ = s;
  }
  // Has to follow the searches, which look for the limit texts before signs and units are added to
  // them, and precede the reference test below, which needs the completed dimension text.
  ProcessToleranceTextData(dimensionText_);

  ZUNOString symbol = pmiString.substring(kSymbolStart, end);
  ZUNOString before = GetBeforeText();
  // A leading parenthesis marks a reference dimension. The parenthesis itself is removed next,
  // because LayOutTexts puts a pair round the whole text.
  if (symbol.startsWith(ZUNOString("(")) && !dimensionText_.isEmpty()) dimType_ = kDimTypeReference;
  RemoveAll(symbol, u'(');
  RemoveAll(before, u'(');
  symbol = ConvertPMITextMarkup(symbol);
  ZUNOStringTokenizer lines(before, ZUNOString(";"));
  ZUNOString last;
  // The last line of the text before the value is placed separately, so the symbol keeps only what
  // follows it: with "A;2X" before the value, "2X R" becomes " R".
  if (lines.CountTokens() >= 1 && lines.GetToken(lines.CountTokens() - 1, last) == 0) {
    const int at = symbol.indexOf(last);
    if (at >= 0) return symbol.substring(at + static_cast<int>(last.length()));
  }
  return symbol;
}

// Completes the texts for the tolerance type. Types 0, 2 and 4 write the limits into the dimension
// text; types 1, 3, 5 and 6 keep them as separate texts and add blanks, signs and units to them.
void ZUNOJTAnnotationDimension::ProcessToleranceTextData(ZUNOString& text) {
  // GetSymbolFromPmiString passes dimensionText_ itself, so text is then an alias and changes
  // along with it.
  dimensionText_ = text;
  const ZUNOString unit = dimSubType_ == kDimSubTypeAngular ? Symbol(kDegreeRow) : ZUNOString();
  bool composed = false;
  switch (toleranceType_) {
    case 0:
      dimensionText_ = lowerLimitText_ + unit + ZUNOString(" - ") + upperLimitText_ + unit;
      composed = true;
      break;
    case 1:
      upperLimitText_ = ZUNOString(" +") + upperLimitText_ + unit;
      lowerLimitText_ = ZUNOString(" ") + lowerLimitText_ + unit;
      break;
    case 2:
      dimensionText_ = upperLimitText_ + unit + ZUNOString(" - ") + lowerLimitText_ + unit;
      composed = true;
      break;
    case 3:
    case 5:
    case 6:
      upperLimitText_ = ZUNOString(" ") + upperLimitText_ + unit;
      lowerLimitText_ = ZUNOString(" ") + lowerLimitText_ + unit;
      break;
    case 4:
      // A value of 12,5 with an upper limit text of 0,1 becomes 12,5 ±0,1. Without an upper text,
      // composed stays false and the unit is added after the switch.
      if (!upperLimitText_.isEmpty()) {
        dimensionText_ += unit + ZUNOString(" ") + Symbol(kPlusMinusRow) + upperLimitText_ + unit;
        composed = true;
      }
      break;
    default:
      break;
  }
  if (!composed && !dimensionText_.isEmpty()) dimensionText_ += unit;
}

// Converts the value into the second unit and composes the texts that AddDualDimText places. It
// reads unit_ and toleranceType_, so both must be set first. The precision applies to the value
// and to limits added to it, the tolerance precision to the deviations of types 1, 4 and 6.
void ZUNOJTAnnotationDimension::ProcessDualDim(double value, int placement, ZUNOString& unitName, int precision,
                                               double lowerDeviation, double upperDeviation,
                                               int tolerancePrecision) {
  const int p = precision, q = tolerancePrecision;
  dual_.placement = placement;
  const int unit = GetDualDimUnit(unitName);
  double v, lo, up;
  if (unit != kDualUnitOther) {
    v = RoundTo(ZUNOUnitValue::GetScalingFactor(unit_, unit) * value, p);
    dual_.value = Format(v);
    const bool millimetres = unit == kUnitMillimetre;
    // Deviations are used as passed for millimetres and divided by 1000 for every other unit.
    lo = millimetres ? lowerDeviation : lowerDeviation / 1000.0;
    up = millimetres ? upperDeviation : upperDeviation / 1000.0;
  } else {
    v = std::round(ZUNOUnitValue::GetScalingFactor(unit_, kUnitInch) * value);
    dual_.value = Format(v) + ZUNOString("\"");
    lo = lowerDeviation / 1000.0;
    up = upperDeviation / 1000.0;
  }
  switch (toleranceType_) {
    case 0:
      // With v 25.4, deviations -0.1 and 0.2 and a precision of 1, this gives 25.3-25.6. Type 2
      // puts the upper limit first.
      dual_.value = Format(RoundTo(v + lo, p)) + ZUNOString("-") + Format(RoundTo(v + up, p));
      break;
    case 1:
      dual_.upper = Format(RoundTo(up, q));
      dual_.lower = Format(RoundTo(lo, q));
      break;
    case 2:
      dual_.value = Format(RoundTo(v + up, p)) + ZUNOString("-") + Format(RoundTo(v + lo, p));
      break;
    case 3:
    case 5:
      // The two limits stand in for the value, and AddDualDimText places only them for types 3 and
      // 5.
      dual_.value = ZUNOString();
      dual_.upper = Format(RoundTo(v + up, p));
      dual_.lower = Format(RoundTo(v + lo, p));
      break;
    case 4:
      dual_.value += Symbol(kPlusMinusRow) + Format(RoundTo(up, q));
      break;
    case 6:
      dual_.upper = Format(RoundTo(up, q));
      dual_.lower = ZUNOString("0");
      break;
    case 7:
      dual_.upper = ZUNOString("0");
      dual_.lower = Format(RoundTo(lo, p));
      break;
    default:
      break;
  }
  // Stored with the texts, so they are placed according to the type they were composed for even if
  // toleranceType_ changes later.
  dual_.toleranceType = toleranceType_;
  dualDim_ = true;
}

// Adds one body per record to paraDimText_. Within a body the order is kind 0 texts, value,
// tolerance, whatever order the entries come in. A record with a text that occurs in the PMI
// string is set off with ';', at which LayOutTexts later splits the lines.
void ZUNOJTAnnotationDimension::ProcessParaDimText(ParaDimRecords& records, int& toleranceDisplay,
                                                   ZUNOString& pmiString) {
  const ZUNOString plusMinus = Symbol(kPlusMinusRow);
  const ZUNOString zero("0.0"), point(".");
  const ZUNOStrToNumFormatter parse("C");
  // Built in place: each record only appends (or drops the last ';'), so the
  // text grows in linear time over all records.
  std::u16string out = paraDimText_.units();
  for (const auto& record : records) {
    const ZUNOParaDimText& r = record.second;
    ZUNOString kindZero, valueText, toleranceText;
    bool found = false;
    const int type = r.parameterType;
    for (const auto& entry : r.texts) {
      const int key = entry.first;
      const ZUNOString& text = entry.second;
      if (key == -1 && text != zero) {
        if (type == 5 || type == 6 || type == 13 || type == 15 || type == 17) {
          // Parameter values of these types are shown in whole inches scaled by 1.45.
          double x = 0.0;
          if (!parse.FormatStrToDouble(text, x)) x = 0.0;
          valueText += WholeNumberText(std::round(x * ZUNOUnitValue::GetScalingFactor(unit_, kUnitInch) * 1.45));
        } else {
          valueText += WithDecimalComma(text);
        }
      } else if (key < 0) {
        // Skipped entries, which include a -1 entry of "0.0", do not take part in the search of
        // the PMI string either.
        continue;
      } else {
        const auto kind = r.kinds.find(key);
        if (kind != r.kinds.end()) {
          switch (kind->second) {
            case 0: kindZero += WithDecimalComma(text); break;
            case 3: toleranceText += text; break;
            case 4:
              // Kinds 4 and 5 exclude each other: a tolerance display of 4 shows the plus-minus
              // text, any other the kind 5 text.
              if (toleranceDisplay == 4) toleranceText += ZUNOString(" ") + plusMinus + WithDecimalComma(text);
              break;
            case 5:
              if (toleranceDisplay != 4) toleranceText += WithDecimalComma(text);
              break;
            default: break;
          }
        }
      }
      if (!found) {
        const int dot = text.indexOf(point);
        // Only the part before the decimal point is searched for, so "12.7" also matches a string
        // that holds 12,7.
        found = pmiString.indexOf(dot < 0 ? text : text.substring(0, dot)) >= 0;
      }
    }
    const std::u16string body = (kindZero + valueText + toleranceText).units();
    // A found record following a ';' joins that line. If A is not found but B and C are, the text
    // grows from "A" to "A;B;" and then to "A;BC;".
    if (found && !out.empty() && out.back() == u';') {
      out.pop_back();
      out += body;
      out += u';';
    } else if (found) {
      out += u';';
      out += body;
      out += u';';
    } else {
      out += body;
    }
  }
  paraDimText_ = ConvertPMITextMarkup(ZUNOString(out));
}

// Removes at most one blank at each place, so a text with two leading blanks keeps one. A prefix
// cut out of the PMI string can begin with such a blank.
void ZUNOJTAnnotationDimension::TextSpaceCleanup() {
  const ZUNOString blank(" ");
  if (prefixNote_.startsWith(blank)) prefixNote_ = prefixNote_.substring(1);
  if (dimensionText_.startsWith(blank)) dimensionText_ = dimensionText_.substring(1);
  if (dimensionText_.endsWith(blank))
    dimensionText_ = dimensionText_.substring(0, static_cast<int>(dimensionText_.length()) - 1);
  if (suffixNote_.startsWith(blank)) suffixNote_ = suffixNote_.substring(1);
}

// Lays out the texts for every valid visual, but filters the leader only when the annotation name
// starts with "Checked"; otherwise the visual's polylines stay as they are.
void ZUNOJTAnnotationDimension::ProcessGraphicalPMI(float h, ZUNOPoint2D& position, bool, double, ZUNOPoint3D,
                                                    ZUNOPoint3D, ZUNOJTVisualPMIHandle& visual) {
  if (!visual.IsValid()) return;
  TextLayout layout;
  LayOutTexts(h, position, layout);
  ZUNOString name;
  GetAnnotationName(name);
  if (name.startsWith(ZUNOString("Checked"))) {
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    visual->GetPolylines(lines);
    // The filter takes its points by reference and may change them, so it gets copies. The leader
    // ends half a text height past the layout's cursor, which is why the texts are laid out first.
    ZUNOPoint3D tail = datumLeaderTail_;
    ZUNOPoint3D end = layout.cursor + textDirection_ * (h * 0.5);
    ZUNOPoint3D origin = layout.cursor;
    int kind = -1;
    FilterPolyline(tail, 0, stubDirection_, h, end, origin, lines, kind);
    visual->SetPolylines(lines);
  }
  SetLaidOutTexts(*visual, *this, layout.texts, layout.points, layout.x, layout.normal,
                  static_cast<float>(attributeValue_), colour_, font_);
}

// Places the texts with three running points: cursor for the stacked lines, main for the value,
// and firstBefore for the line that the texts after the value continue. The value is completed in
// dimensionText_ itself, and its length then decides where the limits, the following texts and the
// dual dimension go.
void ZUNOJTAnnotationDimension::LayOutTexts(float h, const ZUNOPoint2D& position, TextLayout& layout) {
  graphicalTextHeight_ = h;
  PlacedTexts& texts = layout.texts;
  ZUNODynamicArray<ZUNOPoint3D>& points = layout.points;
  auto add = [&](const ZUNOString& text, float height, const ZUNOPoint3D& at) {
    texts.Add(std::make_pair(text, height));
    points.Add(at);
  };

  const PMITextPlane p = MakePMITextPlane(*this);
  const ZUNOPoint3D& normal = p.normal;
  ZUNOPoint3D anchor = p.plane.eval(position) + textOrigin_;
  // Without an in-plane text direction the texts do not advance along the
  // line (x stays zero), lines step along the display's y direction and the
  // display's x direction is handed on.
  ZUNOPoint3D x, y = p.yAxis, xOut = p.xAxis;
  if (InPlaneTextDirection(p.plane, textDirection_, x)) {
    // The position is evaluated again in a plane whose first axis is the text direction, so that
    // the offset turns with the text.
    anchor = textOrigin_ + Zk_Plane3(p.origin, x, p.yAxis).eval(position);
    y = x.VectorProduct(normal);
    xOut = x;
  }
  const double lineFactor = factor_ > 0.0 ? factor_ : 1.0;
  ZUNOPoint3D lineStep = y * (1.5 * h) * lineFactor;
  ZUNOPoint3D charStep = x * (1.5 * h / 2.2);
  ZUNOPoint3D cursor = anchor, main = anchor, firstBefore = anchor, dualAnchor = anchor;
  float w = 0.0f;

  const ZUNOString above = GetText(1), after = GetText(3), before = GetText(0), below = GetText(2);
  // Nothing placed above or before the value yet.
  bool bare = true;
  if (!above.isEmpty()) {
    for (const ZUNOString& line : Lines(above)) {
      add(line, GetTextHeight(1) / 1.36f, cursor);
      cursor = cursor + lineStep;
    }
    // Two lines above leave the cursor 2 line steps from the anchor and put the value at 2.5.
    main = cursor + lineStep * 0.5;
    bare = false;
  }
  if (!before.isEmpty()) {
    const ZUNODynamicArray<ZUNOString> lines = Lines(before);
    for (int i = 0; i < lines.GetSize(); ++i) {
      add(lines[i], GetTextHeight(0) / 1.36f, cursor);
      if (i == 0) firstBefore = cursor;
      cursor = cursor + lineStep;
    }
    // The width of the first line in character steps; none without a height.
    const double first = lines.IsEmpty() ? 0.0 : Chars(lines[0]);
    w = h != 0.0f ? static_cast<float>(GetTextHeight(0) * first / (h * 1.36)) : 0.0f;
    // Leaves a gap of two steps: 5 characters of height 2.72 with h 2 give a width of 5, so the
    // value starts 7 steps from the start of the first line.
    main = firstBefore + charStep * (w + 2.0);
    bare = false;
  }

  if (dimType_ == kDimTypeHoleCallout) {
    if (!paraDimText_.isEmpty()) {
      const ZUNODynamicArray<ZUNOString> lines = Lines(paraDimText_);
      // Moves back by half the block so that it is centred on the value's line: four lines start 2
      // line steps earlier.
      main = main - lineStep * (lines.GetSize() * 0.5);
      for (const ZUNOString& line : lines) {
        add(line, h, main);
        main = main + lineStep;
      }
      if (!lines.IsEmpty()) firstBefore = firstBefore + charStep * Chars(lines[lines.GetSize() - 1]);
    }
  } else {
    // The test keeps a prefix that already starts the text from being added twice.
    if (!prefixNote_.isEmpty() && !dimensionText_.startsWith(prefixNote_)) dimensionText_ = prefixNote_ + dimensionText_;
    if (!suffixNote_.isEmpty()) dimensionText_ += suffixNote_;
    if (!dimensionText_.isEmpty()) {
      // Added before the parentheses, so it stands inside them together with the prefix and
      // suffix; the chamfer parts follow later and stay outside.
      if (!upperAlphaNum_.isEmpty()) dimensionText_ += ZUNOString(" ") + upperAlphaNum_;
      if (dimType_ == kDimTypeReference) {
        dimensionText_ = ZUNOString("(") + dimensionText_ + ZUNOString(")");
        main = main - x * 2.0;
      }
      const ZUNOString degree = Symbol(kDegreeRow);
      // For a text of "5", type 1 gives "5 X 5", type 2 "5 X 45°" and type 3 "45° X 5".
      switch (chamferDisplayType_) {
        case 1: dimensionText_ += ZUNOString(" X ") + dimensionText_; break;
        case 2: dimensionText_ += ZUNOString(" X 45") + degree; break;
        case 3: dimensionText_ = ZUNOString("45") + degree + ZUNOString(" X ") + dimensionText_; break;
        default: break;
      }
      const int chamfers = static_cast<int>(chamferTexts_.size());
      for (int i = 0; i < chamfers; ++i) {
        // Chamfer text 0 can only become part of the value text, while text i is placed on its
        // own, i line steps from the value.
        if (i == 0) {
          if (chamferSymbolType_ == 1) dimensionText_ = GetChamferText(0) + dimensionText_;
        } else {
          const ZUNOString chamfer = GetChamferText(i);
          if (!chamfer.isEmpty()) add(chamfer, h, main + lineStep * i);
        }
      }
      add(dimensionText_, h, main);
      dualAnchor = main;
    }
  }

  const double valueChars = Chars(dimensionText_);
  // Both limits start after the value's last character, half a line step to either side of its
  // line.
  const ZUNOPoint3D upperAt = main - lineStep * 0.5 + charStep * valueChars;
  const ZUNOPoint3D lowerAt = main + lineStep * 0.5 + charStep * valueChars;
  const int limitChars = static_cast<int>(lowerLimitText_.length() + upperLimitText_.length());
  switch (toleranceType_) {
    case 0:
    case 2:
    case 4:
      // These types carry their limits inside the dimension text, so only the cursor moves on.
      cursor = cursor + lineStep;
      break;
    case 1:
    case 3:
    case 6:
    case 7:
      add(upperLimitText_, h, upperAt);
      add(lowerLimitText_, h, lowerAt);
      cursor = cursor + lineStep * 1.5;
      // Integer division: limit texts of 4 and 5 characters add 4 to the width for type 1 and 3
      // for the other types here.
      w += static_cast<float>(limitChars / (toleranceType_ == 1 ? 2 : 3));
      break;
    case 5:
      add(lowerLimitText_, h, lowerAt);
      add(upperLimitText_, h, upperAt);
      cursor = cursor + lineStep * 1.5;
      w += static_cast<float>(limitChars / 2);
      break;
    default:
      break;
  }
  if (toleranceType_ != -1) bare = false;

  if (!below.isEmpty()) {
    // With nothing above or before the value and no tolerance, the cursor still stands at the
    // anchor, where the value is, and has to leave that line first.
    if (bare) cursor = cursor + lineStep;
    for (const ZUNOString& line : Lines(below)) {
      add(line, GetTextHeight(2) / 1.36f, cursor);
      cursor = cursor + lineStep;
    }
  }
  if (!after.isEmpty()) {
    firstBefore = firstBefore + charStep * (valueChars + w + 3.0);
    for (const ZUNOString& line : Lines(after)) {
      add(line, GetTextHeight(3) / 1.36f, firstBefore);
      firstBefore = firstBefore + lineStep * 1.5;
    }
  }
  // Comes after the tolerance switch because the width has to include the limits. The call moves
  // dualAnchor, which is not used again.
  if (dualDim_) AddDualDimText(dualAnchor, charStep, lineStep, static_cast<float>(valueChars + w + 1.0), texts, points);
  // The cursor has passed all stacked lines by now, so the name gets a line of its own after them.
  if (!componentName_.isEmpty()) add(componentName_, h, cursor);

  layout.x = xOut;
  layout.normal = normal;
  layout.cursor = cursor;
}

// Moves p from the value's position to the place chosen by the placement, then adds the texts for
// the stored tolerance type. p stays moved for the caller, and the text height is the one
// LayOutTexts stored at its start.
void ZUNOJTAnnotationDimension::AddDualDimText(ZUNOPoint3D& p, ZUNOPoint3D& charStep, ZUNOPoint3D& lineStep,
                                               float width, PlacedTexts& texts, ZUNODynamicArray<ZUNOPoint3D>& points) {
  const float h = graphicalTextHeight_;
  auto add = [&](const ZUNOString& text) {
    texts.Add(std::make_pair(text, h));
    points.Add(p);
  };
  // ProcessDualDim sets the upper text of type 7 to "0", so there the lower text gives the width.
  const double s = Chars(dual_.toleranceType == 7 ? dual_.lower : dual_.upper);
  const double valueChars = Chars(dual_.value);
  switch (dual_.placement) {
    // A value of 4 characters and a limit of 3 start 10 character steps before the value's
    // position.
    case 0: p = p - charStep * (valueChars + s + 3.0); break;
    case 1: p = p - lineStep * 1.5; break;
    case 2: p = p + lineStep * 1.5 - charStep * 0.5; break;
    case 3: p = p + charStep * width; break;
    default: break;
  }
  switch (dual_.toleranceType) {
    case 3:
    case 5: {
      const bool upperFirst = dual_.toleranceType == 3;
      // With this extra shift for placement 1, the first limit lies 3.5 line steps before the main
      // value and the second 2, so neither falls on its line.
      if (dual_.placement == 1) p = p - lineStep * 2.0;
      add(upperFirst ? dual_.upper : dual_.lower);
      p = p + lineStep * 1.5;
      add(upperFirst ? dual_.lower : dual_.upper);
      break;
    }
    case 1:
    case 6:
    case 7:
      // Makes room for the limits around the dual value: for placement 1 it stands 2.5 line steps
      // before the main value, the upper limit at 3.5 and the lower at 2.
      if (dual_.placement == 1) p = p - lineStep;
      if (dual_.placement == 2) p = p + lineStep;
      add(dual_.value);
      // The limits start 1.5 character steps past the end of the dual value, one line step before
      // its line and half a step after it.
      p = p - lineStep + charStep * (valueChars + 1.5);
      add(dual_.upper);
      p = p + lineStep * 1.5;
      add(dual_.lower);
      break;
    default:
      add(dual_.value);
      break;
  }
}
