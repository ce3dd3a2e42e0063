// Datum and datum target builders: the properties of a datum entity (type
// 132) or datum target entity (type 136) become the annotation's fields,
// display and arrow heads.
#include <vector>

#include "JTPMIBuilders.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumTarget.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOwner.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNOLine3D.h"
#include "ZUNONumFormatter.h"

namespace {
using jt::pmi::ForEachProperty;
using jt::pmi::KeyIs;
using jt::pmi::ReadNumber;

// Arrow type of the arrow a datum on a leader gets at its stub end.
constexpr int kStubEndArrow = 20;
// Owner type and reason of a datum target's point.
constexpr int kTargetPointOwnerType = 14;
constexpr int kTargetPointOwnerReason = 11;
// Datum-on-leader value that adds the stub end arrow.
constexpr int kDatumOnLeaderStub = 2;

// For a key such as "Leader[0].arrowType" this gives "arrowType", so the leader's index plays no
// part in the choice of field.
ZUNOString LastToken(const ZUNOString& key) {
  ZUNOStringTokenizer tokens(key, ZUNOString("."));
  ZUNOString last;
  tokens.GetToken(tokens.CountTokens() - 1, last);
  return last;
}

// The parallel leader lists can differ in length, since a leader need not carry each key; a
// missing entry reads as the fallback.
template <typename T>
T At(const std::vector<T>& list, size_t i, T fallback) {
  return i < list.size() ? list[i] : fallback;
}
}  // namespace

void ZUNOJTMetaData::ProcessDatum(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationDatum, ZUNOJTAnnotation::kDatum>,
                  &ZUNOJTMetaData::ProcessDatumProperties);
}

// Works in two passes: the properties are first gathered into lists and locals, then display,
// text, stub and arrows are derived from them. The arrows have to wait because they need the
// leader head, which comes from the display step.
void ZUNOJTMetaData::ProcessDatumProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (!entity || !annotation) return;
  auto* datum = dynamic_cast<ZUNOJTAnnotationDatum*>(annotation);
  if (!datum) return;

  ZUNOPoint3D terminator;
  TextKeys text;
  double stubLength = 0.0, spaceFactor = 0.0;
  int stubDirection = -1, datumOnLeader = 0, individuallyApplied = 0;
  // One entry per leader, in property order whatever the leader's index. The
  // placements start with 1: the first parsed placement goes to arrow 1.
  std::vector<ZUNOPoint3D> terminators;
  std::vector<double> angles, lengths;
  std::vector<int> types, placements{1};

  ForEachProperty(*entity, [&](const ZUNOString& k, const ZUNOString& s) {
    if (KeyIs(k, "label")) {
      datum->SetLabel(s);
      // Puts the datum under its label in the map that CreateDatumHandle searches, so a lookup of
      // that label can find this annotation instead of making a bare one.
      datumLabels_.Insert(s, ZUNOJTAnnotationDatumHandle(datum));
    } else if (k.startsWith(ZUNOString("Leader["))) {
      const ZUNOString last = LastToken(k);
      if (KeyIs(last, "arrowAngle")) {
        double angle = 0.0;
        ReadNumber(s, angle);
        angles.push_back(angle);
      } else if (KeyIs(last, "arrowLength")) {
        double length = 0.0;
        ReadNumber(s, length);
        lengths.push_back(length);
      } else if (KeyIs(last, "arrowType")) {
        int type = 0;
        ReadNumber(s, type);
        types.push_back(type);
      } else if (KeyIs(last, "arrowPlacement")) {
        int placement = 1;
        ReadNumber(s, placement);
        placements.push_back(placement);
      } else if (KeyIs(last, "stubLength")) {
        // Stub length and direction are single values for the whole datum: with several leaders
        // the last key read wins, unlike the arrow values, which are collected in lists.
        ReadNumber(s, stubLength);
      } else if (KeyIs(last, "stubDirection")) {
        ReadNumber(s, stubDirection);
      } else if (KeyIs(last, "terminator")) {
        GetZUNOPoint3DFromString(s, terminator);
        // The point is kept twice: in the list for its own arrow, and in terminator, which holds
        // the latest one for the display and the leader tail.
        terminators.push_back(terminator);
      }
    } else if (KeyIs(k, "Description")) {
      SetJTAnnotationName(s, annotation);
    } else if (KeyIs(k, "datumOnLeader")) {
      ReadNumber(s, datumOnLeader);
    } else if (k.endsWith(ZUNOString(".spaceFactor"))) {
      ReadNumber(s, spaceFactor);
    } else if (KeyIs(k, "individuallyApplied")) {
      ReadNumber(s, individuallyApplied);
    } else {
      ReadTextProperty(k, s, text);
    }
  });
  // Angle and length of the last leader are saved here because the stub arrow added below takes
  // them over.
  const double lastAngle = angles.empty() ? 0.0 : angles.back();
  const double lastLength = lengths.empty() ? 0.0 : lengths.back();
  // Padding keeps the lists in step with the types. With one arrowType and no terminator or angle,
  // the stub's own values then land at index 1, beside its type. An empty lengths list needs no
  // padding, as the saved length is 0.0, the same as the fallback.
  if (terminators.empty()) terminators.push_back(terminator);
  if (angles.empty()) angles.push_back(0.0);

  // Must come before the plane is queried below, since it sets the display and also returns the
  // leader head that the stub and the arrows start from.
  const ZUNOPoint3D leaderHead = SetDisplayFromKeys(entity, annotation, text, terminator);

  datum->SetStubDirection(stubDirection);
  datum->SetDatumStubLength(stubLength);
  datum->SetIndividualAppStatus(individuallyApplied);
  datum->SetTextAttributes(text.textOrigin, text.textDirection, spaceFactor, text.colour, text.font, text.lineFactor);
  datum->SetDatumLeaderVal(datumOnLeader);

  if (datumOnLeader == kDatumOnLeaderStub) {
    // The stub end lies half the stub length from the leader head along the
    // display's x direction, to the left for stub direction 0.
    float plane[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    annotation->GetDisplayPlaneInfo(plane);
    ZUNOPoint3D x(plane[3], plane[4], plane[5]);
    x.Normalize();
    const double half = 0.5 * stubLength;
    // With a stub length of 10, half is 5: direction 0 evaluates the line at -5, and each other
    // value, the default -1 included, at 5.
    const ZUNOPoint3D stubEnd = ZUNOLine3D(leaderHead, x).eval(stubDirection == 0 ? -half : half);
    // From here on terminator is the stub end, so it becomes the datum's leader tail and the
    // fallback end for arrows without a point of their own.
    terminator = stubEnd;
    terminators.push_back(stubEnd);
    types.push_back(kStubEndArrow);
    // The stub's type is already counted in types.size(), so there are enough placements for each
    // arrow; surplus entries are not read.
    placements.insert(placements.end(), types.size(), 1);
    angles.push_back(lastAngle);
    lengths.push_back(lastLength);
  }
  datum->SetDatumLeaderTail(terminator);

  // An arrow whose lists are shorter than the types takes the current
  // terminator, angle and length 0.0 and placement 1.
  ZUNOPoint3D direction;
  for (size_t i = 0; i < types.size(); ++i) {
    // Only the last of two or more arrows is given the datum-on-leader value. Three types give the
    // flags 0, 0 and datumOnLeader; a lone arrow gets 0.
    int flag = i + 1 == types.size() && types.size() > 1 ? datumOnLeader : 0;
    const ZUNOPoint3D end = At(terminators, i, terminator);
    ProcessPrimaryDirForDatumAndGDT(annotation, stubDirection, stubLength, end, leaderHead, direction, flag);
    ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(types[i], static_cast<float>(At(angles, i, 0.0)),
                                                        direction, At(lengths, i, 0.0), At(placements, i, 1)));
    arrow->SetLeaderEndPt(end);
    annotation->AddArrowHeadData(arrow);
  }
  CreateAndAddToAnnotationView(annotation);
}

void ZUNOJTMetaData::ProcessDatumTarget(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationDatumTarget, ZUNOJTAnnotation::kDatumTarget>,
                  &ZUNOJTMetaData::ProcessDatumTargetProperties);
}

// Sizes stay text while the properties are read, because they are only joined into the note
// afterwards, and which of them counts depends on the type and on the other sizes.
void ZUNOJTMetaData::ProcessDatumTargetProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (!entity || !annotation) return;
  auto* target = dynamic_cast<ZUNOJTAnnotationDatumTarget*>(annotation);
  if (!target) return;

  ZUNOString label, index, length, width, diameter, size;
  ZUNOPoint3D point1;
  TextKeys text;
  double spaceFactor = 0.0;
  int type = -1;
  LeaderValues leader;

  ForEachProperty(*entity, [&](const ZUNOString& k, const ZUNOString& s) {
    // Of a leader only slot 0's arrow values and the terminator are used.
    if (k.startsWith(ZUNOString("Leader["))) ReadLeaderProperty(k, s, leader);
    // This chain is not an else of the leader test, so a "Leader[" key also runs through it and
    // can still reach the spaceFactor or shared text branches.
    if (KeyIs(k, "label")) {
      label = s;
    } else if (KeyIs(k, "index")) {
      index = s;
    } else if (KeyIs(k, "type")) {
      ReadNumber(s, type);
    } else if (KeyIs(k, "length")) {
      length = s;
    } else if (KeyIs(k, "width")) {
      width = s;
    } else if (KeyIs(k, "diameter")) {
      diameter = s;
    } else if (KeyIs(k, "size")) {
      size = s;
    } else if (KeyIs(k, "Description")) {
      SetJTAnnotationName(s, annotation);
    } else if (KeyIs(k, "point1")) {
      GetZUNOPoint3DFromString(s, point1);
      ownerPoints_.push_back(point1);
      // The owner refers to its point by position in ownerPoints_, so the point has to be appended
      // first. If it is the third in the list, the owner gets index 2.
      ZUNOJTOwner* owner = new ZUNOJTOwner(static_cast<int>(ownerPoints_.size()) - 1, kTargetPointOwnerType,
                                           kTargetPointOwnerReason, -1, ZUNOString());
      annotation->AddOwner(owner);
    } else if (k.endsWith(ZUNOString(".spaceFactor"))) {
      ReadNumber(s, spaceFactor);
    } else {
      ReadTextProperty(k, s, text);
    }
  });

  SetDisplayFromKeys(entity, annotation, text, leader.terminator);

  // The index is appended only when the label does not already end with it: "A" with "1" gives
  // "A1", and "A1" with "1" stays "A1".
  target->SetLabel(label.endsWith(index) ? label : label + index);
  target->SetDatumTargetType(type);

  ZUNOString note;
  // Length wins over diameter, and diameter over size. Length and width are compared as text: "10"
  // and "10" give the square sign and 10, "10" and "5" give "10 X 5". A diameter under a type
  // other than 3, 5 or 8 leaves the note empty, even when a size is present.
  if (!length.isEmpty()) {
    note = length == width ? ZUNOString(u"\u25A1") + length : length + ZUNOString(" X ") + width;
  } else if (diameter.isEmpty()) {
    if (!size.isEmpty() && type == 2) note = size;
  } else if (type == 3 || type == 5) {
    note = ZUNOString(u"\u2300") + diameter;
  } else if (type == 8) {
    note = ZUNOString(u"S\u2300") + diameter;
  }
  target->SetNote(note);
  target->SetTextAttributes(text.textOrigin, text.textDirection, spaceFactor, text.colour, text.font,
                            text.lineFactor);

  AddLeaderArrow(annotation, leader);
  CreateAndAddToAnnotationView(annotation);
}

// Gives the datum registered for a label, or makes and registers one that has only the label and
// ID -1, so that a later call with the same label can share it.
void ZUNOJTMetaData::CreateDatumHandle(ZUNOString& label, ZUNOJTAnnotationDatumHandle& out) {
  // Emptied first, so the caller does not keep an old datum when the new handle turns out invalid.
  out = ZUNOJTAnnotationDatumHandle();
  ZUNOJTAnnotationDatumHandle registered;
  if (datumLabels_.Find(label, registered) && registered.IsValid()) {
    out = registered;
    return;
  }
  ZUNOJTAnnotationDatumHandle datum(new ZUNOJTAnnotationDatum(-1, ZUNOJTAnnotation::kDatum, ZUNOString()));
  if (!datum.IsValid()) return;
  datum->SetLabel(label);
  datumLabels_.Insert(label, datum);
  out = datum;
}
