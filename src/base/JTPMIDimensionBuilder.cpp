// ZUNOJTMetaData: the dimension builder. Every property of a dimension
// entity is dispatched by its key (the "DimensionText[", "Leader[" and
// "ParameterDimension[" groups, then the plain keys); the closing steps then
// derive value, limits, texts, display, arrows and view in a fixed order.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "JTPMIBuilders.h"
#include "PMITextConversions.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTFontInfo.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNONumFormatter.h"

namespace {
// Degrees per radian, as the builder scales angular values.
constexpr double kDegreesPerRadian = 57.2958;

struct LeaderSlot {
  int arrowType = 0;
  int arrowPlacement = 1;
  double arrowAngle = 0.0;
  double arrowLength = 0.0;
  ZUNOPoint3D terminator;
};

// What the keys of one dimension entity give, until the closing steps.
struct DimensionValues {
  double value = 0.0, lowerDeviation = 0.0, upperDeviation = 0.0;
  int units = 0, type = -1, precision = -1, tolerancePrecision = -1, toleranceDisplay = -1, style = -1;
  int linearPlacement = -1, stubDirection = -1, chamferSymbolType = 0, chamferDisplayType = 0;
  int dualPlacement = -1, dualPrecision = 0, dualTolerancePrecision = 0;
  ZUNOString dualUnits, deviation, grade, displayName, font, pmiString;
  double spaceFactor = 0.0, lineFactor = 0.0;
  RGBA colour{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
  ZUNOPoint3D origin, xAxis, zAxis, textOrigin, textDirection, terminator, leaderHead;
  LeaderSlot leaders[2];
  ZUNOJTAnnotationDimension::ParaDimRecords records;
};

const ZUNOStrToNumFormatter& Parser() {
  static const ZUNOStrToNumFormatter parse("C");
  return parse;
}

// target := the value's number; unchanged when the value is none.
void ReadDouble(const ZUNOString& value, double& target) { Parser().FormatStrToDouble(value, target); }
void ReadInt(const ZUNOString& value, int& target) {
  int32_t v = 0;
  if (Parser().FormatStrToInt32_t(value, v)) target = v;
}

ZUNOString Token(const ZUNOStringTokenizer& tokens, int index) {
  ZUNOString token;
  tokens.GetToken(index, token);
  return token;
}

int BracketIndex(const ZUNOStringTokenizer& tokens, int index, int absent) {
  int value = absent;
  ParseBracketIndex(Token(tokens, index), value);
  return value;
}

// Four hexadecimal pairs after the first two characters ("0x"): alpha,
// blue, green, red, each 0 to 255; a pair that does not parse gives 0.
RGBA ReadColour(const ZUNOString& value) {
  float pairs[4];
  for (int i = 0; i < 4; ++i) {
    const std::string pair = value.substring(2 + 2 * i, 4 + 2 * i).toUTF8();
    pairs[i] = static_cast<float>(std::strtol(pair.c_str(), nullptr, 16));
  }
  return RGBA{pairs[3], pairs[2], pairs[1], pairs[0]};
}
}  // namespace

void ZUNOJTMetaData::ProcessDimension(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationDimension, ZUNOJTAnnotation::kDimension>,
                  &ZUNOJTMetaData::ProcessDimensionProperties);
}

void ZUNOJTMetaData::ProcessDimensionProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  ZUNOJTAnnotationDimension* dimension = dynamic_cast<ZUNOJTAnnotationDimension*>(annotation);
  if (!entity || !dimension) return;
  static const ZUNOString kDot("."), kDimensionText("DimensionText["), kLeader("Leader["),
      kParameter("ParameterDimension["), kString("string");
  DimensionValues d;
  for (int i = 0; i < entity->GetPropertyCount(); ++i) {
    ZUNOJTProperty* property = nullptr;
    entity->GetPropertyAt(i, property);
    if (!property) continue;
    const ZUNOString& key = property->GetKeyText();
    const ZUNOString& value = property->GetValueText();

    if (key.startsWith(kDimensionText)) {
      const ZUNOStringTokenizer t(key, kDot);
      const int n = t.CountTokens();
      if (n <= 1) continue;
      const ZUNOString last = Token(t, n - 1);
      if (last == kString) {
        if (n <= 3) continue;
        int index = BracketIndex(t, 0, -1);
        const ZUNOString item = Token(t, n - 2);
        if (ZUNOJTText* text = dimension->GetDimTextObject(index))
          text->AddItemIndexVsString(item, value, ZUNOJTFontInfo());
        else
          dimension->AddDimTextObject(index, item, value);
      } else if (last == ZUNOString("position")) {
        dimension->SetDimTextPosition(BracketIndex(t, 0, -1), value);
      } else if (last == ZUNOString("textHeight")) {
        double height = 0.0;
        ReadDouble(value, height);
        dimension->SetDimTextHeight(BracketIndex(t, 0, -1), static_cast<float>(height));
      }
    }

    if (key.startsWith(kLeader)) {
      const ZUNOStringTokenizer t(key, kDot);
      const int slot = BracketIndex(t, 0, 0);
      if (slot == 0 || slot == 1) {
        LeaderSlot& leader = d.leaders[slot];
        const ZUNOString last = Token(t, t.CountTokens() - 1);
        if (last == ZUNOString("arrowAngle")) ReadDouble(value, leader.arrowAngle);
        else if (last == ZUNOString("arrowLength")) ReadDouble(value, leader.arrowLength);
        else if (last == ZUNOString("arrowType")) ReadInt(value, leader.arrowType);
        else if (last == ZUNOString("arrowPlacement")) ReadInt(value, leader.arrowPlacement);
        else if (last == ZUNOString("terminator")) GetZUNOPoint3DFromString(value, leader.terminator);
      }
    }

    if (key.startsWith(kParameter)) {
      const ZUNOStringTokenizer t(key, kDot);
      const int n = t.CountTokens();
      if (n <= 1) continue;
      const int index = BracketIndex(t, 0, -1);
      if (index < 0) continue;
      // Records exist only for the indexes that keys name.
      ZUNOJTAnnotationDimension::ZUNOParaDimText& record = d.records[index];
      const ZUNOString last = Token(t, n - 1);
      const ZUNONumFormatter format("C");
      if (last == ZUNOString("value") || last == ZUNOString("upperDelta") || last == ZUNOString("lowerDelta")) {
        double number = 0.0;
        ReadDouble(value, number);
        const int textKey = last == ZUNOString("value") ? -1 : last == ZUNOString("upperDelta") ? -2 : -3;
        record.texts.Insert(textKey, format.FormatDouble(number));
        if (textKey == -2) record.kinds.emplace(-2, 4);
        if (textKey == -3) record.kinds.emplace(-3, 5);
      } else if (last == ZUNOString("parameter")) {
        ReadInt(value, record.parameterType);
      } else if (last == ZUNOString("position")) {
        int32_t kind = 0;
        if (Parser().FormatStrToInt32_t(value, kind)) record.kinds.emplace(BracketIndex(t, 1, -1), kind);
      } else if (last == kString && n > 3) {
        const int textKey = Token(t, n - 3) == ZUNOString("ValueText") ? -1 : BracketIndex(t, n - 4, -1);
        record.texts.Insert(textKey, value);
      }
      continue;
    }

    // Plain keys: the first test that matches takes the property.
    if (key == ZUNOString("value")) ReadDouble(value, d.value);
    else if (key == ZUNOString("units")) ReadInt(value, d.units);
    else if (key == ZUNOString("dualPlacement")) ReadInt(value, d.dualPlacement);
    else if (key == ZUNOString("dualUnits")) d.dualUnits = value;
    else if (key == ZUNOString("dualPrecision")) ReadInt(value, d.dualPrecision);
    else if (key == ZUNOString("dualTolerancePrecision")) ReadInt(value, d.dualTolerancePrecision);
    else if (key == ZUNOString("type")) ReadInt(value, d.type);
    else if (key == ZUNOString("lowerDelta")) ReadDouble(value, d.lowerDeviation);
    else if (key == ZUNOString("upperDelta")) ReadDouble(value, d.upperDeviation);
    else if (key == ZUNOString("precision")) ReadInt(value, d.precision);
    else if (key == ZUNOString("tolerancePrecision")) ReadInt(value, d.tolerancePrecision);
    else if (key == ZUNOString("toleranceDisplay")) ReadInt(value, d.toleranceDisplay);
    else if (key == ZUNOString("style")) ReadInt(value, d.style);
    else if (key == ZUNOString("linearPlacement")) ReadInt(value, d.linearPlacement);
    else if (key == ZUNOString("deviation")) d.deviation = value;
    else if (key == ZUNOString("grade")) d.grade = value;
    else if (key == ZUNOString("chamferSymbolType")) ReadInt(value, d.chamferSymbolType);
    else if (key == ZUNOString("chamferDisplayType")) ReadInt(value, d.chamferDisplayType);
    else if (key.startsWith(ZUNOString("ChamferSymbol")) && key.endsWith(kString)) {
      ZUNOString text = value;
      dimension->AddChemferText(BracketIndex(ZUNOStringTokenizer(key, kDot), 1, 0), text);
    } else if (key == ZUNOString("CAD_PMI_STRING")) d.pmiString = value;
    else if (key == ZUNOString("Description")) SetJTAnnotationName(value, annotation);
    else if (key.endsWith(ZUNOString(".terminator"))) GetZUNOPoint3DFromString(value, d.terminator);
    else if (key.endsWith(ZUNOString(".origin"))) GetZUNOPoint3DFromString(value, d.origin);
    else if (key.endsWith(ZUNOString(".xaxis"))) GetZUNOPoint3DFromString(value, d.xAxis);
    else if (key.endsWith(ZUNOString(".zaxis"))) GetZUNOPoint3DFromString(value, d.zAxis);
    else if (key == ZUNOString("textOrigin") && !value.isEmpty()) GetZUNOPoint3DFromString(value, d.textOrigin);
    else if (key.endsWith(ZUNOString("textDirection"))) GetZUNOPoint3DFromString(value, d.textDirection);
    else if (key.endsWith(ZUNOString("spaceFactor"))) ReadDouble(value, d.spaceFactor);
    else if (key.endsWith(ZUNOString("angleNumerator"))) continue;
    else if (key.endsWith(ZUNOString(".displayName"))) d.displayName = value;
    else if (key == ZUNOString("lineFactor")) ReadDouble(value, d.lineFactor);
    else if (key == ZUNOString("font")) d.font = value;
    else if (key.endsWith(ZUNOString(".stubDirection"))) ReadInt(value, d.stubDirection);
    else if (key == ZUNOString("textColour")) d.colour = ReadColour(value);
  }

  entity->GetLeaderHeadPoint(d.leaderHead);
  ZUNOJTAnnotationDisplayHandle display;
  ProcessDisplayInformation(display, d.origin, d.textOrigin, d.xAxis, d.zAxis, d.leaderHead, d.terminator, entity);
  annotation->SetAnnotationDisplay(display);
  if (d.type == 2) {
    d.value *= kDegreesPerRadian;
    d.lowerDeviation *= kDegreesPerRadian;
    d.upperDeviation *= kDegreesPerRadian;
  }
  dimension->SetDimUnit(d.units);
  RoundValueToPrecision(d.value, d.precision);
  RoundValueToPrecision(d.lowerDeviation, d.tolerancePrecision);
  RoundValueToPrecision(d.upperDeviation, d.tolerancePrecision);
  ZUNOString name;
  annotation->GetAnnotationName(name);
  const bool holeCallout = name.contains(ZUNOString("Hole Callout"));
  dimension->SetDimType(holeCallout ? ZUNOJTAnnotationDimension::kDimTypeHoleCallout
                                    : ZUNOJTAnnotationDimension::kDimTypeOrdinary);
  if (d.toleranceDisplay == -1) DecideToleranceTypeUsing_PMI_String(d.toleranceDisplay, d.pmiString);
  dimension->SetDimValueAndTolLimits(d.toleranceDisplay, d.value, d.lowerDeviation, d.upperDeviation);
  dimension->SetDimValuePrecision(std::pow(10.0, -static_cast<double>(d.precision)));
  dimension->SetDimSubType(d.type);
  dimension->SetPrecision(std::pow(10.0, -static_cast<double>(d.tolerancePrecision)));
  dimension->ProcessDimText();
  dimension->SetComponentName(d.displayName);
  dimension->SetDatumLeaderTail(d.terminator);
  dimension->SetStubDirection(d.stubDirection);
  dimension->SetChamferData(d.chamferSymbolType, d.chamferDisplayType);
  if (!d.records.empty()) dimension->ProcessParaDimText(d.records, d.toleranceDisplay, d.pmiString);
  if (d.dualPlacement >= 0)
    dimension->ProcessDualDim(d.value, d.dualPlacement, d.dualUnits, d.dualPrecision, d.lowerDeviation,
                              d.upperDeviation, d.dualTolerancePrecision);
  if (d.linearPlacement == 3) dimension->SetSuffixNote(d.style, d.pmiString);
  else dimension->SetPrefixNote(d.style, d.pmiString);
  dimension->SetUpperAplhaNumVal(d.deviation + d.grade);
  dimension->SetTextAttributes(d.textOrigin, d.textDirection, d.spaceFactor, d.colour, d.font, d.lineFactor);
  dimension->TextSpaceCleanup();

  const ZUNOPoint3D leaderDirection = entity->GetLeaderDir(d.terminator);
  for (const LeaderSlot& leader : d.leaders) {
    ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(leader.arrowType, static_cast<float>(leader.arrowAngle),
                                                        leaderDirection, leader.arrowLength, leader.arrowPlacement));
    arrow->SetLeaderEndPt(holeCallout ? leader.terminator : d.terminator);
    annotation->AddArrowHeadData(arrow);
  }
  CreateAndAddToAnnotationView(annotation);
}
