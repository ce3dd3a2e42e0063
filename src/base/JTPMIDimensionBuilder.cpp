// ZUNOJTMetaData: the dimension builder. Every property of a dimension
// entity is dispatched by its key (the "DimensionText[", "Leader[" and
// "ParameterDimension[" groups, then the plain keys); the closing steps then
// derive value, limits, texts, display, arrows and view in a fixed order.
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

// Values of one leader's arrow. The defaults matter: both slots become arrows at the end, also
// when no key filled them.
struct LeaderSlot {
  int arrowType = 0;
  int arrowPlacement = 1;
  double arrowAngle = 0.0;
  double arrowLength = 0.0;
  ZUNOPoint3D terminator;
};

// What the keys of one dimension entity give, until the closing steps.
struct DimensionValues {
  // Several defaults of -1 mean that no key was read. The closing steps test for it:
  // toleranceDisplay is then derived from the PMI string, and the dual dimension is left out.
  double value = 0.0, lowerDeviation = 0.0, upperDeviation = 0.0;
  int units = 0, type = -1, precision = -1, tolerancePrecision = -1, toleranceDisplay = -1, style = -1;
  int linearPlacement = -1, stubDirection = -1, chamferSymbolType = 0, chamferDisplayType = 0;
  int dualPlacement = -1, dualPrecision = 0, dualTolerancePrecision = 0;
  ZUNOString dualUnits, deviation, grade, displayName, pmiString;
  double spaceFactor = 0.0;
  ZUNOJTMetaData::TextKeys text;  // display plane, text origin and direction, line factor, font, colour
  ZUNOPoint3D terminator, leaderHead;
  LeaderSlot leaders[2];
  ZUNOJTAnnotationDimension::ParaDimRecords records;
};

using jt::pmi::ReadNumber;

ZUNOString Token(const ZUNOStringTokenizer& tokens, int index) {
  ZUNOString token;
  tokens.GetToken(index, token);
  return token;
}

// Gives the number in a token's brackets, for example 2 for "DimensionText[2]". The result starts
// as absent, so each caller chooses what a token without an index means.
int BracketIndex(const ZUNOStringTokenizer& tokens, int index, int absent) {
  int value = absent;
  ParseBracketIndex(Token(tokens, index), value);
  return value;
}

// Four pairs after the first two characters ("0x"), each read by strtol base
// 16: alpha, blue, green, red, 0 to 255; a pair that does not parse, or is
// missing, gives 0, and a pair cut short by the end keeps its one digit.
void ReadColour(const ZUNOString& value, RGBA& colour) {
  // The pairs come in reverse order of the RGBA fields. "0xFF102030" is read as 255, 16, 32, 48
  // and stored as red 48, green 32, blue 16, alpha 255.
  float pairs[4];
  for (int i = 0; i < 4; ++i) {
    const std::string pair = value.substring(2 + 2 * i, 4 + 2 * i).toUTF8();
    pairs[i] = static_cast<float>(std::strtol(pair.c_str(), nullptr, 16));
  }
  colour = RGBA{pairs[3], pairs[2], pairs[1], pairs[0]};
}
}  // namespace

void ZUNOJTMetaData::ProcessDimension(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationDimension, ZUNOJTAnnotation::kDimension>,
                  &ZUNOJTMetaData::ProcessDimensionProperties);
}

// One loop collects the properties, mostly into d, while dimension texts, chamfer texts and the
// name go straight to the annotation. Nothing is derived inside the loop, because the keys may
// come in any order and, for example, the scaling of the value depends on the type.
void ZUNOJTMetaData::ProcessDimensionProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  // The cast gives null for a null annotation as well as for one of another kind, so the one test
  // below covers both.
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

    // This group has no closing continue. A key such as "DimensionText[0].spaceFactor" matches
    // nothing here and is picked up by the suffix tests among the plain keys.
    if (key.startsWith(kDimensionText)) {
      const ZUNOStringTokenizer t(key, kDot);
      const int n = t.CountTokens();
      if (n <= 1) continue;
      const ZUNOString last = Token(t, n - 1);
      if (last == kString) {
        // A string key needs at least four tokens: the bracketed group comes first, the item is
        // next to last and "string" is last.
        if (n <= 3) continue;
        int index = BracketIndex(t, 0, -1);
        const ZUNOString item = Token(t, n - 2);
        // The first item of an index creates the text object, and later items of the same index
        // are added to it.
        if (ZUNOJTText* text = dimension->GetDimTextObject(index))
          text->AddItemIndexVsString(item, value, ZUNOJTFontInfo());
        else
          dimension->AddDimTextObject(index, item, value);
      } else if (last == ZUNOString("position")) {
        dimension->SetDimTextPosition(BracketIndex(t, 0, -1), value);
      } else if (last == ZUNOString("textHeight")) {
        double height = 0.0;
        ReadNumber(value, height);
        dimension->SetDimTextHeight(BracketIndex(t, 0, -1), static_cast<float>(height));
      }
    }

    if (key.startsWith(kLeader)) {
      const ZUNOStringTokenizer t(key, kDot);
      // A leader key without a readable index counts for slot 0. Indexes other than 0 and 1 are
      // ignored here, as there are just two slots.
      const int slot = BracketIndex(t, 0, 0);
      if (slot == 0 || slot == 1) {
        LeaderSlot& leader = d.leaders[slot];
        const ZUNOString last = Token(t, t.CountTokens() - 1);
        // The key also goes on to the plain tests. "Leader[1].terminator" therefore fills slot 1
        // and d.terminator, which ends up with the last ".terminator" key read, and a
        // ".stubDirection" key is taken only there.
        if (last == ZUNOString("arrowAngle")) ReadNumber(value, leader.arrowAngle);
        else if (last == ZUNOString("arrowLength")) ReadNumber(value, leader.arrowLength);
        else if (last == ZUNOString("arrowType")) ReadNumber(value, leader.arrowType);
        else if (last == ZUNOString("arrowPlacement")) ReadNumber(value, leader.arrowPlacement);
        else if (last == ZUNOString("terminator")) GetZUNOPoint3DFromString(value, leader.terminator);
      }
    }

    if (key.startsWith(kParameter)) {
      const ZUNOStringTokenizer t(key, kDot);
      const int n = t.CountTokens();
      if (n <= 1) continue;
      const int index = BracketIndex(t, 0, -1);
      // Must stay ahead of the record lookup, which would otherwise create a record for a key
      // without a usable index.
      if (index < 0) continue;
      // Records exist only for the indexes that keys name.
      ZUNOJTAnnotationDimension::ZUNOParaDimText& record = d.records[index];
      const ZUNOString last = Token(t, n - 1);
      const ZUNONumFormatter format("C");
      if (last == ZUNOString("value") || last == ZUNOString("upperDelta") || last == ZUNOString("lowerDelta")) {
        double number = 0.0;
        ReadNumber(value, number);
        // Within a record the negative text keys are fixed places: -1 the value, -2 the upper and
        // -3 the lower deviation.
        const int textKey = last == ZUNOString("value") ? -1 : last == ZUNOString("upperDelta") ? -2 : -3;
        // The number is parsed and formatted again, so the stored text has the formatter's form
        // and not the file's spelling; "string" keys below store their text as it is.
        record.texts.Insert(textKey, format.FormatDouble(number));
        // The two deviations bring a default kind with them. As emplace does not replace an
        // existing entry, a kind set by an earlier "position" key stays.
        if (textKey == -2) record.kinds.emplace(-2, 4);
        if (textKey == -3) record.kinds.emplace(-3, 5);
      } else if (last == ZUNOString("parameter")) {
        ReadNumber(value, record.parameterType);
      } else if (last == ZUNOString("position")) {
        static const ZUNOStrToNumFormatter parse("C");
        int32_t kind = 0;
        // The second token's bracket names the text that the kind belongs to; without an index it
        // is -1, the value text.
        if (parse.FormatStrToInt32_t(value, kind)) record.kinds.emplace(BracketIndex(t, 1, -1), kind);
      } else if (last == kString && n > 3) {
        // The test n > 3 keeps n - 4 from going negative. With five tokens the index is read from
        // token 1; when the third token from the end is "ValueText", the key is -1 and no bracket
        // is needed.
        const int textKey = Token(t, n - 3) == ZUNOString("ValueText") ? -1 : BracketIndex(t, n - 4, -1);
        record.texts.Insert(textKey, value);
      }
      // Ends the pass for this group, so a parameter key with a suffix such as ".terminator" or
      // ".displayName" cannot overwrite the value of the dimension itself.
      continue;
    }

    // Plain keys: the first test that matches takes the property.
    if (key == ZUNOString("value")) ReadNumber(value, d.value);
    else if (key == ZUNOString("units")) ReadNumber(value, d.units);
    else if (key == ZUNOString("dualPlacement")) ReadNumber(value, d.dualPlacement);
    else if (key == ZUNOString("dualUnits")) d.dualUnits = value;
    else if (key == ZUNOString("dualPrecision")) ReadNumber(value, d.dualPrecision);
    else if (key == ZUNOString("dualTolerancePrecision")) ReadNumber(value, d.dualTolerancePrecision);
    else if (key == ZUNOString("type")) ReadNumber(value, d.type);
    else if (key == ZUNOString("lowerDelta")) ReadNumber(value, d.lowerDeviation);
    else if (key == ZUNOString("upperDelta")) ReadNumber(value, d.upperDeviation);
    else if (key == ZUNOString("precision")) ReadNumber(value, d.precision);
    else if (key == ZUNOString("tolerancePrecision")) ReadNumber(value, d.tolerancePrecision);
    else if (key == ZUNOString("toleranceDisplay")) ReadNumber(value, d.toleranceDisplay);
    else if (key == ZUNOString("style")) ReadNumber(value, d.style);
    else if (key == ZUNOString("linearPlacement")) ReadNumber(value, d.linearPlacement);
    else if (key == ZUNOString("deviation")) d.deviation = value;
    else if (key == ZUNOString("grade")) d.grade = value;
    else if (key == ZUNOString("chamferSymbolType")) ReadNumber(value, d.chamferSymbolType);
    else if (key == ZUNOString("chamferDisplayType")) ReadNumber(value, d.chamferDisplayType);
    else if (key.startsWith(ZUNOString("ChamferSymbol")) && key.endsWith(kString)) {
      // A local copy is passed on because value is a const reference. The index comes from the
      // key's second token, 0 when it has none.
      ZUNOString text = value;
      dimension->AddChemferText(BracketIndex(ZUNOStringTokenizer(key, kDot), 1, 0), text);
    } else if (key == ZUNOString("CAD_PMI_STRING")) d.pmiString = value;
    else if (key == ZUNOString("Description")) SetJTAnnotationName(value, annotation);
    else if (key.endsWith(ZUNOString(".terminator"))) GetZUNOPoint3DFromString(value, d.terminator);
    // The shared text keys stand between ".terminator" and "spaceFactor" in
    // the table, "textColour" last; no key matches one of them and one of
    // the keys after them. The colour's pairs are read as strtol reads them.
    else if (key == ZUNOString("textColour")) ReadColour(value, d.text.colour);
    else if (ReadTextProperty(key, value, d.text)) continue;
    else if (key.endsWith(ZUNOString("spaceFactor"))) ReadNumber(value, d.spaceFactor);
    else if (key.endsWith(ZUNOString("angleNumerator"))) continue;
    else if (key.endsWith(ZUNOString(".displayName"))) d.displayName = value;
    else if (key.endsWith(ZUNOString(".stubDirection"))) ReadNumber(value, d.stubDirection);
  }

  // The closing steps start here and depend on their order: the display needs the leader head, the
  // limits need scaled and rounded values, and the text cleanup follows the setters that supply
  // text.
  entity->GetLeaderHeadPoint(d.leaderHead);
  ZUNOJTAnnotationDisplayHandle display;
  ProcessDisplayInformation(display, d.text.origin, d.text.textOrigin, d.text.xAxis, d.text.zAxis, d.leaderHead,
                            d.terminator, entity);
  annotation->SetAnnotationDisplay(display);
  // Type 2 values are scaled from radians to degrees before rounding, so that the precision
  // applies to degrees: 1.5708 becomes about 90.0002 and is rounded after that.
  if (d.type == 2) {
    d.value *= kDegreesPerRadian;
    d.lowerDeviation *= kDegreesPerRadian;
    d.upperDeviation *= kDegreesPerRadian;
  }
  dimension->SetDimUnit(d.units);
  RoundValueToPrecision(d.value, d.precision);
  // Both deviations are rounded with the tolerance's own precision, which can differ from that of
  // the value.
  RoundValueToPrecision(d.lowerDeviation, d.tolerancePrecision);
  RoundValueToPrecision(d.upperDeviation, d.tolerancePrecision);
  ZUNOString name;
  annotation->GetAnnotationName(name);
  // The name can come from the "Description" key, so this has to wait for the loop. The phrase may
  // stand anywhere in the name, and the result also decides where the arrows end.
  const bool holeCallout = name.contains(ZUNOString("Hole Callout"));
  dimension->SetDimType(holeCallout ? ZUNOJTAnnotationDimension::kDimTypeHoleCallout
                                    : ZUNOJTAnnotationDimension::kDimTypeOrdinary);
  // An explicit toleranceDisplay wins over the PMI string. The choice must be settled here, before
  // the limits and the parameter texts below use it.
  if (d.toleranceDisplay == -1) DecideToleranceTypeUsing_PMI_String(d.toleranceDisplay, d.pmiString);
  dimension->SetDimValueAndTolLimits(d.toleranceDisplay, d.value, d.lowerDeviation, d.upperDeviation);
  // Passed as a step and not as a count of digits: a precision of 3 gives 0.001.
  dimension->SetDimValuePrecision(std::pow(10.0, -static_cast<double>(d.precision)));
  dimension->SetDimSubType(d.type);
  dimension->SetPrecision(std::pow(10.0, -static_cast<double>(d.tolerancePrecision)));
  dimension->ProcessDimText();
  dimension->SetComponentName(d.displayName);
  dimension->SetDatumLeaderTail(d.terminator);
  dimension->SetStubDirection(d.stubDirection);
  dimension->SetChamferData(d.chamferSymbolType, d.chamferDisplayType);
  if (!d.records.empty()) dimension->ProcessParaDimText(d.records, d.toleranceDisplay, d.pmiString);
  // Zero is a valid placement, and only a negative one skips the dual dimension. The value and
  // deviations handed over are the scaled and rounded ones.
  if (d.dualPlacement >= 0)
    dimension->ProcessDualDim(d.value, d.dualPlacement, d.dualUnits, d.dualPrecision, d.lowerDeviation,
                              d.upperDeviation, d.dualTolerancePrecision);
  // Placement 3 alone makes the note a suffix; all other values, the default -1 included, make it
  // a prefix.
  if (d.linearPlacement == 3) dimension->SetSuffixNote(d.style, d.pmiString);
  else dimension->SetPrefixNote(d.style, d.pmiString);
  // The two texts are simply joined: deviation "H" and grade "7" give "H7", and two empty ones
  // give an empty text.
  dimension->SetUpperAplhaNumVal(d.deviation + d.grade);
  dimension->SetTextAttributes(d.text.textOrigin, d.text.textDirection, d.spaceFactor, d.text.colour, d.text.font,
                               d.text.lineFactor);
  dimension->TextSpaceCleanup();

  // One direction, taken from the dimension's terminator, serves both arrows, even where a hole
  // callout gives them different end points.
  const ZUNOPoint3D leaderDirection = entity->GetLeaderDir(d.terminator);
  // Two arrows are added in each case. A slot without keys gives one of type 0 with angle and
  // length 0.0 and placement 1.
  for (const LeaderSlot& leader : d.leaders) {
    ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(leader.arrowType, static_cast<float>(leader.arrowAngle),
                                                        leaderDirection, leader.arrowLength, leader.arrowPlacement));
    // In a hole callout each arrow ends at its own slot's terminator, which stays a default point
    // when no key set it; otherwise both end at the shared one.
    arrow->SetLeaderEndPt(holeCallout ? leader.terminator : d.terminator);
    annotation->AddArrowHeadData(arrow);
  }
  // Comes last, when the display, texts and arrows are already on the annotation.
  CreateAndAddToAnnotationView(annotation);
}
