// ZUNOJTMetaData: the entity driver with the contract every kind's builder
// follows, the associations, the operations the builders share, and the
// accessors of what they built.
#include <cmath>
#include <cstdint>
#include <memory>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTAssociation.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTModelView.h"
#include "ZUNOJTOwner.h"
#include "ZUNOJTPMIPolygonData.h"
#include "ZUNOJTProperty.h"
#include "ZUNOLocalNumericLocaleOverride.h"
#include "ZUNONumFormatter.h"

namespace {
// Destination types an association gives a meaning of its own.
constexpr int kToModelView = 17;
constexpr int kToPMIEntity = 18;
// Source types a model view lists: bit t stands for type t (0-6, 8 and 18).
constexpr uint32_t kModelViewSourceTypes = 0x4017F;
// Highest type with a bit in the mask. AddToModelViewToAnnIdMap checks a type against it before
// shifting, because shifting a 32-bit value by a negative count, or by 32 or more, is undefined.
constexpr int kLastModelViewSourceType = 18;
}  // namespace

// ---- Driver and builder contract -------------------------------------------

void ZUNOJTMetaData::ProcessPMIEntities() {
  // A named local, so it lives until the last builder below has returned; a temporary would end at
  // its own semicolon.
  const ZUNOLocalNumericLocaleOverride numericC;
  // By index, from the first entry of this read: a builder receives the list slot itself.
  const FirstOfRead& f = firstOfRead_;
  // Starting at 0 would build the entities of earlier reads again and give them a second
  // annotation.
  for (int i = f.notes; i < notes_.GetSize(); ++i) ProcessPMINote(notes_[i]);
  for (int i = f.surfaceFinishes; i < surfaceFinishes_.GetSize(); ++i) ProcessSurfaceFinish(surfaceFinishes_[i]);
  for (int i = f.dimensions; i < dimensions_.GetSize(); ++i) ProcessDimension(dimensions_[i]);
  for (int i = f.datums; i < datums_.GetSize(); ++i) ProcessDatum(datums_[i]);
  for (int i = f.datumTargets; i < datumTargets_.GetSize(); ++i) ProcessDatumTarget(datumTargets_[i]);
  for (int i = f.featureControlFrames; i < featureControlFrames_.GetSize(); ++i) ProcessFCF(featureControlFrames_[i]);
}

// Runs the steps common to the kinds: make creates the annotation, properties fills it from the
// entity, and the id map receives it last. A lookup by id from inside the property builder
// therefore does not find the annotation being built. ProcessPMIAsociations and
// ProcessPMIVisualization reach annotations through that map, so they have to run after the
// builders.
void ZUNOJTMetaData::BuildAnnotation(ZUNOJTGenericEntity*& entity, MakeAnnotation make, PropertyBuilder properties) {
  if (!entity) return;
  const int id = entity->GetID();
  ZUNOJTAnnotationHandle handle(make(id, StringOrEmpty(entity->GetNameStringID())));
  if (!handle.IsValid()) return;
  builtAnnotations_.Add(handle);
  ZUNOJTAnnotation* annotation = handle;
  (this->*properties)(entity, annotation);
  // The map holds a bare pointer. The handle added to builtAnnotations_ above is what owns the
  // annotation, so the two have to be cleared together.
  annotationsById_.Insert(id, handle.get());
}

void ZUNOJTMetaData::CreateAndAddToAnnotationView(ZUNOJTAnnotation*& annotation) {
  annotationViews_.Add(ZUNOJTAnnotationViewHandle(new ZUNOJTAnnotationView(annotation)));
}

// Each property with the key "Description" is applied in turn, so the last one with a usable text
// gives the name. The view is added even when there is none, and the annotation then keeps the
// name BuildAnnotation gave it.
void ZUNOJTMetaData::NameByDescriptionAndAddView(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (!entity || !annotation) return;
  static const ZUNOString kDescription("Description");
  for (int i = 0; i < entity->GetPropertyCount(); ++i) {
    ZUNOJTProperty* property = nullptr;
    entity->GetPropertyAt(i, property);
    if (property && property->GetKeyText() == kDescription) SetJTAnnotationName(property->GetValueText(), annotation);
  }
  CreateAndAddToAnnotationView(annotation);
}

// The result of Get is not tested: an id for which it writes nothing gives the empty string.
ZUNOString ZUNOJTMetaData::StringOrEmpty(int id) const {
  ZUNOString text;
  stringTable_.Get(id, text);
  return text;
}

// ---- Shared operations ------------------------------------------------------

void ZUNOJTMetaData::SetJTAnnotationName(ZUNOString text, ZUNOJTAnnotation*& annotation) {
  if (!annotation) return;
  // The tokenizer drops the quotes and yields no empty piece, so joining the
  // pieces gives the text without its quotes.
  ZUNOStringTokenizer pieces(text, ZUNOString("\""));
  // Text with fewer than two pieces leaves the present name alone. For example, Datum "A" splits
  // into two pieces and names the annotation Datum A, while a text without quotes is one piece and
  // changes nothing.
  if (pieces.CountTokens() < 2) return;
  ZUNOString name;
  while (pieces.HasMoreTokens()) name += pieces.NextToken();
  annotation->SetAnnotationName(name);
}

// Expects exactly three tokens separated by spaces, such as "1 2.5 -3"; with another count the
// point stays as it was.
void ZUNOJTMetaData::GetZUNOPoint3DFromString(ZUNOString text, ZUNOPoint3D& point) {
  const ZUNOStringTokenizer tokens(text, ZUNOString(" "));
  if (tokens.CountTokens() != 3) return;
  const ZUNOStrToNumFormatter parse("C");
  // Seeded from the point, so a coordinate the parser does not write keeps its old value.
  double xyz[3] = {point.GetX(), point.GetY(), point.GetZ()};
  ZUNOString token;
  for (int i = 0; i < 3; ++i) {
    tokens.GetToken(i, token);
    parse.FormatStrToDouble(token, xyz[i]);
  }
  point.Set(xyz[0], xyz[1], xyz[2]);
}

// Scales, rounds halves away from zero and scales back: 12.3456 with precision 2 becomes 1234.56,
// then 1235, then 12.35. A negative precision rounds left of the decimal point, so 1234 with -1
// gives 1230.
void ZUNOJTMetaData::RoundValueToPrecision(double& value, int& precision) {
  // Negated as a double: a precision of the least int has no int negation.
  value = std::round(value * std::pow(10.0, precision)) * std::pow(10.0, -static_cast<double>(precision));
}

void ZUNOJTMetaData::DecideToleranceTypeUsing_PMI_String(int& toleranceType, ZUNOString& pmiString) {
  if (pmiString.contains(ZUNOString("00B1")))
    toleranceType = 4;
  else if (pmiString.contains(ZUNOString("u+")))
    toleranceType = pmiString.contains(ZUNOString("n-")) ? 1 : 6;
  else if (pmiString.contains(ZUNOString("\\u")) && pmiString.contains(ZUNOString("\\n")))
    toleranceType = 3;
}

void ZUNOJTMetaData::ProcessAttributeNote(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessBalloonNote(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessCompositeFCF(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessCoordinateNote(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessGDT(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessMaterialSpecification(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessPartSpecification(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessProcessSpecification(ZUNOJTGenericEntity*&) {}
void ZUNOJTMetaData::ProcessbundleNote(ZUNOJTGenericEntity*&) {}

// ---- Associations -----------------------------------------------------------

int ZUNOJTMetaData::ResolveAssociationID(int index, int cadTagFlag) const {
  // The index itself is the id unless the flag is 1; it also remains the id if CADTagValue writes
  // nothing.
  int id = index;
  if (cadTagFlag == 1) CADTagValue(index, id);
  return id;
}

// Needs the annotations of this read in annotationsById_, since an association whose source has
// none is dropped.
void ZUNOJTMetaData::ProcessPMIAsociations() {
  for (int i = firstOfRead_.associations; i < associations_.GetSize(); ++i) {
    const ZUNOJTAssociation* association = associations_[i];
    if (!association) continue;
    const int source = ResolveAssociationID(association->GetSourceIndex(), association->GetSourceCADTagFlag());
    const int destination =
        ResolveAssociationID(association->GetDestinationIndex(), association->GetDestinationCADTagFlag());
    const int destinationType = association->GetDestinationType();
    // A model view association only feeds the view's id list; it adds no owner and no property
    // name.
    if (destinationType == kToModelView) {
      AddToModelViewToAnnIdMap(source, association->GetSourceType(), destination);
      continue;
    }
    ZUNOJTAnnotation* annotation = nullptr;
    if (!annotationsById_.Find(source, annotation) || !annotation) continue;
    const ZUNOString text = StringOrEmpty(association->GetStringID());
    if (destinationType == kToPMIEntity) {
      ZUNOJTAnnotation* linked = nullptr;
      if (!annotationsById_.Find(destination, linked) || !linked) continue;
      linkedPMIEntities_.insert({destination, linked});
    }
    if (!text.isEmpty()) propertyNames.push_back(text);
    std::unique_ptr<ZUNOJTOwner> owner(
        new ZUNOJTOwner(destination, destinationType, association->GetReason(), association->GetStringID(), text));
    // AddOwner takes the owner (or deletes a duplicate) unless it throws.
    ZUNOJTOwner* added = owner.get();
    annotation->AddOwner(added);
    // AddOwner has taken charge of the object by now; without this release the unique_ptr would
    // delete it a second time.
    owner.release();
  }
}

void ZUNOJTMetaData::AddToModelViewToAnnIdMap(int annotationID, int sourceType, int modelViewID) {
  // Type 7, for example, is in range but its bit is clear, so it is refused, while type 8 passes.
  if (sourceType < 0 || sourceType > kLastModelViewSourceType || !((kModelViewSourceTypes >> sourceType) & 1u)) return;
  ZUNOJTAnnotation* annotation = nullptr;
  if (!annotationsById_.Find(annotationID, annotation) || !annotation) return;
  // Lookup gives the stored list, so the id is added in place. Duplicates are not filtered, and
  // GetEntityCountForView counts them too.
  if (ZUNODynamicArray<int>* ids = modelViewAnnotationIds_.Lookup(modelViewID)) {
    ids->Add(annotationID);
    return;
  }
  ZUNODynamicArray<int> ids;
  ids.Add(annotationID);
  modelViewAnnotationIds_.Insert(modelViewID, ids);
}

// ---- Accessors --------------------------------------------------------------

ZUNOJTModelView* ZUNOJTMetaData::GetModelView(int index) const {
  ZUNOJTModelView* view = nullptr;
  modelViews_.Get(index, view);
  return view;
}

void ZUNOJTMetaData::GetAnnotationViewAt(int index, ZUNOJTAnnotationView*& view) const {
  ZUNOJTAnnotationViewHandle handle;
  if (annotationViews_.Get(index, handle)) view = handle;
}

// Whether the id was found is not reported, so callers should set the pointer to null beforehand.
void ZUNOJTMetaData::GetAnnotationWithID(int id, ZUNOJTAnnotation*& annotation) const {
  annotationsById_.Find(id, annotation);
}

int ZUNOJTMetaData::GetEntityCountForView(int modelViewID) const {
  const ZUNODynamicArray<int>* ids = modelViewAnnotationIds_.Lookup(modelViewID);
  return ids ? ids->GetSize() : 0;
}

int ZUNOJTMetaData::GetJTVisualPMIEntities(ZUNODynamicArray<ZUNOJTVisualPMIHandle>& visual) const {
  visual = visualPMI_;
  return visual.GetSize();
}

void ZUNOJTMetaData::GetPolygonPoints(ZUNOJTPMIPolygonData* polygon, ZUNODynamicArray<float>& points) const {
  if (polygon) polygon->GetVerticesPointsArray(points);
}
