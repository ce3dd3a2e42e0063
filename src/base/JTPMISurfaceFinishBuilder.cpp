// ZUNOJTMetaData: the surface finish builder.
#include <cfloat>
#include <cstdlib>
#include <string>

#include "JTPMIBuilders.h"
#include "PMITextConversions.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTProperty.h"
#include "ZUNONumFormatter.h"

namespace {
// The arrow values of one leader slot, as the keys give them.
struct LeaderSlot {
  int arrowType = 0;
  int arrowPlacement = 1;
  double arrowAngle = 0.0;
  double arrowLength = 0.0;
};

// "textColour": the hexadecimal pairs at 2-3, 4-5, 6-7 and 8-9 give alpha,
// blue, green and red (0 to 255); a pair past the end of the text reads 0.
void ReadTextColour(const ZUNOString& v, RGBA& colour) {
  auto pair = [&](int at) {
    return static_cast<float>(std::strtol(v.substring(at, at + 2).toUTF8().c_str(), nullptr, 16));
  };
  colour.alpha = pair(2);
  colour.blue = pair(4);
  colour.green = pair(6);
  colour.red = pair(8);
}
}  // namespace

void ZUNOJTMetaData::ProcessSurfaceFinish(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationSurfaceFinish, ZUNOJTAnnotation::kSurfaceFinish>,
                  &ZUNOJTMetaData::ProcessSurfaceFinishProperties);
}

void ZUNOJTMetaData::ProcessSurfaceFinishProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (!entity || !annotation) return;
  ZUNOJTAnnotationSurfaceFinishHandle finish(static_cast<ZUNOJTAnnotationSurfaceFinish*>(annotation));

  ZUNOString parameters[ZUNOJTAnnotationSurfaceFinish::kFieldCount];
  int standard = -1, modifier = -1, singleLine = -1, toleranceDisplay = -1, units = 0;
  double upperDelta = 0.0, lowerDelta = 0.0, lineFactor = 0.0;
  const double textValue = 0.0;  // no property sets it
  ZUNOPoint3D textOrigin, textDirection, displayOrigin, xAxis, zAxis, terminator, leaderHead;
  RGBA colour{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
  ZUNOString font;
  LeaderSlot leaders[2];
  double stubLength = 0.0;
  int stubDirection = 0;

  const ZUNOStrToNumFormatter number("C");
  auto readInt = [&](const ZUNOString& v, int& target) {
    int32_t value = 0;
    if (number.FormatStrToInt32_t(v, value)) target = value;
  };
  auto readDouble = [&](const ZUNOString& v, double& target) {
    double value = 0.0;
    if (number.FormatStrToDouble(v, value)) target = value;
  };

  for (int i = 0; i < entity->GetPropertyCount(); ++i) {
    ZUNOJTProperty* property = nullptr;
    entity->GetPropertyAt(i, property);
    if (!property) continue;
    const ZUNOString& k = property->GetKeyText();
    const ZUNOString& v = property->GetValueText();

    if (k.startsWith(ZUNOString("Leader["))) {
      const ZUNOStringTokenizer tokens(k, ZUNOString("."));
      ZUNOString first, last;
      tokens.GetToken(0, first);
      tokens.GetToken(tokens.CountTokens() - 1, last);
      int slot = 0;
      ParseBracketIndex(first, slot);
      const bool inSlots = slot == 0 || slot == 1;
      LeaderSlot& leader = leaders[inSlots ? slot : 0];
      if (last == ZUNOString("arrowAngle")) {
        if (inSlots) readDouble(v, leader.arrowAngle);
      } else if (last == ZUNOString("arrowLength")) {
        if (inSlots) readDouble(v, leader.arrowLength);
      } else if (last == ZUNOString("arrowType")) {
        if (inSlots) readInt(v, leader.arrowType);
      } else if (last == ZUNOString("arrowPlacement")) {
        if (inSlots) readInt(v, leader.arrowPlacement);
      } else if (last == ZUNOString("stubLength")) {
        readDouble(v, stubLength);
      } else if (last == ZUNOString("stubDirection")) {
        readInt(v, stubDirection);
      } else if (last == ZUNOString("terminator")) {
        GetZUNOPoint3DFromString(v, terminator);
      }
    }

    if (k == ZUNOString("type")) {
      int value = -1;
      readInt(v, value);
      finish->SetObtentionType(value);
    } else if (k == ZUNOString("standard")) {
      readInt(v, standard);
    } else if (k == ZUNOString("modifier")) {
      readInt(v, modifier);
      finish->SetApplicabilityType(modifier);
    } else if (k == ZUNOString("singleLine")) {
      readInt(v, singleLine);
    } else if (k == ZUNOString("maxRoughness")) {
      parameters[0] = v;
    } else if (k == ZUNOString("minRoughness")) {
      parameters[1] = v;
    } else if (k == ZUNOString("machiningAllowance")) {
      parameters[2] = v;
    } else if (k == ZUNOString("wavinessHeight")) {
      parameters[3] = v;
    } else if (k == ZUNOString("roughnessSpacing")) {
      parameters[4] = v;
    } else if (k == ZUNOString("roughness") || k == ZUNOString("roughness3")) {
      parameters[5] = v;
    } else if (k == ZUNOString("lay")) {
      parameters[6] = v;
    } else if (k == ZUNOString("roughnessCutoff")) {
      parameters[7] = v;
    } else if (k == ZUNOString("toleranceDisplay")) {
      readInt(v, toleranceDisplay);
    } else if (k == ZUNOString("upperDelta")) {
      readDouble(v, upperDelta);
    } else if (k == ZUNOString("lowerDelta")) {
      readDouble(v, lowerDelta);
    } else if (k == ZUNOString("units")) {
      readInt(v, units);
    } else if (k == ZUNOString("Description")) {
      SetJTAnnotationName(v, annotation);
    } else if (k == ZUNOString("textColour")) {
      ReadTextColour(v, colour);
    } else if (k.endsWith(ZUNOString(".origin"))) {
      GetZUNOPoint3DFromString(v, displayOrigin);
    } else if (k.endsWith(ZUNOString(".xaxis"))) {
      GetZUNOPoint3DFromString(v, xAxis);
    } else if (k.endsWith(ZUNOString(".zaxis"))) {
      GetZUNOPoint3DFromString(v, zAxis);
    } else if (k == ZUNOString("textOrigin") && !v.isEmpty()) {
      GetZUNOPoint3DFromString(v, textOrigin);
    } else if (k.endsWith(ZUNOString("textDirection"))) {
      GetZUNOPoint3DFromString(v, textDirection);
    } else if (k == ZUNOString("lineFactor")) {
      readDouble(v, lineFactor);
    } else if (k == ZUNOString("font")) {
      font = v;
    }
  }

  entity->GetLeaderHeadPoint(leaderHead);
  ZUNOJTAnnotationDisplayHandle display;
  ProcessDisplayInformation(display, displayOrigin, textOrigin, xAxis, zAxis, leaderHead, terminator, entity);
  annotation->SetAnnotationDisplay(display);
  finish->SetSurfaceFinParameters(standard, modifier, singleLine, parameters);
  finish->SetTextAttributes(textOrigin, textDirection, textValue, colour, font, lineFactor);
  finish->SetValueAndTolLimits(toleranceDisplay, lowerDelta, upperDelta, units);
  CreateAndAddToAnnotationView(annotation);
}
