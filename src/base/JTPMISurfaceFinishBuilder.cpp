// ZUNOJTMetaData: the surface finish builder.
#include "JTPMIBuilders.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"

using jt::pmi::ForEachProperty;
using jt::pmi::KeyIs;
using jt::pmi::ReadNumber;

namespace {
// Keys of the parameter texts and the slot each fills before the standard
// rearranges them ("roughness3" shares slot 5 with "roughness").
struct ParameterKey {
  const char* key;
  int slot;
};
constexpr ParameterKey kParameterKeys[] = {
    {"maxRoughness", 0},     {"minRoughness", 1}, {"machiningAllowance", 2}, {"wavinessHeight", 3},
    {"roughnessSpacing", 4}, {"roughness", 5},    {"roughness3", 5},         {"lay", 6},
    {"roughnessCutoff", 7},
};

// The slot a parameter key fills, or -1.
int ParameterSlot(const ZUNOString& key) {
  for (const ParameterKey& p : kParameterKeys)
    if (KeyIs(key, p.key)) return p.slot;
  return -1;
}
}  // namespace

// BuildAnnotation gets two things here: the factory that makes a surface finish annotation and the
// member function that fills it from the entity's properties.
void ZUNOJTMetaData::ProcessSurfaceFinish(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationSurfaceFinish, ZUNOJTAnnotation::kSurfaceFinish>,
                  &ZUNOJTMetaData::ProcessSurfaceFinishProperties);
}

// One pass over the properties gathers values in locals, and the setters that need several of them
// run only after it, so the properties may come in any order. Obtention type, applicability type
// and name depend on one property each and are set during the pass.
void ZUNOJTMetaData::ProcessSurfaceFinishProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (!entity || !annotation) return;
  auto* finish = dynamic_cast<ZUNOJTAnnotationSurfaceFinish*>(annotation);
  if (!finish) return;

  // Indexed by slot, so kFieldCount must stay above 7, the largest slot in kParameterKeys.
  ZUNOString parameters[ZUNOJTAnnotationSurfaceFinish::kFieldCount];
  // Values of properties that do not occur reach the setters as they start here: -1, or 0 for
  // units and the deltas.
  int standard = -1, modifier = -1, singleLine = -1, toleranceDisplay = -1, units = 0;
  double upperDelta = 0.0, lowerDelta = 0.0;
  const double textValue = 0.0;  // no property sets it
  TextKeys text;
  LeaderValues leader;

  ForEachProperty(*entity, [&](const ZUNOString& k, const ZUNOString& v) {
    // Of a leader only slot 0's arrow values and the terminator are used.
    if (k.startsWith(ZUNOString("Leader["))) ReadLeaderProperty(k, v, leader);

    const int slot = ParameterSlot(k);
    if (KeyIs(k, "type")) {
      int value = -1;
      ReadNumber(v, value);
      finish->SetObtentionType(value);
    } else if (KeyIs(k, "standard")) {
      ReadNumber(v, standard);
    } else if (KeyIs(k, "modifier")) {
      ReadNumber(v, modifier);
      finish->SetApplicabilityType(modifier);
    } else if (KeyIs(k, "singleLine")) {
      ReadNumber(v, singleLine);
    } else if (slot >= 0) {
      // The last text wins in a shared slot: roughness followed by roughness3 leaves the text of
      // roughness3 in slot 5.
      parameters[slot] = v;
    } else if (KeyIs(k, "toleranceDisplay")) {
      ReadNumber(v, toleranceDisplay);
    } else if (KeyIs(k, "upperDelta")) {
      ReadNumber(v, upperDelta);
    } else if (KeyIs(k, "lowerDelta")) {
      ReadNumber(v, lowerDelta);
    } else if (KeyIs(k, "units")) {
      ReadNumber(v, units);
    } else if (KeyIs(k, "Description")) {
      SetJTAnnotationName(v, annotation);
    } else {
      // Leader keys get here too, since the leader test above stands outside this chain.
      ReadTextProperty(k, v, text);
    }
  });

  SetDisplayFromKeys(entity, annotation, text, leader.terminator);
  finish->SetSurfaceFinParameters(standard, modifier, singleLine, parameters);
  finish->SetTextAttributes(text.textOrigin, text.textDirection, textValue, text.colour, text.font,
                            text.lineFactor);
  // The lower limit goes before the upper one, the reverse of their declaration; both are doubles,
  // so a swap would compile unnoticed.
  finish->SetValueAndTolLimits(toleranceDisplay, lowerDelta, upperDelta, units);
  AddLeaderArrow(annotation, leader);
  CreateAndAddToAnnotationView(annotation);
}
