// The content of one meta-data or PMI segment: the records of a PMI Manager
// Meta Data element (generic PMI entities and their per-kind lists, model
// views, associations, strings, polygons, CAD tags), owner points, the
// user-property container of a Property Proxy Meta Data element, and a name.
//
// Reading is bounded: every count is checked against the bytes that remain.
// An element whose counts the bytes cannot hold, whose reads ran past the end
// (the reader's overrun flag is set when the read ends) or whose CAD-tag
// packets fail to decode fires the error event "Encountered problem in
// reading input JT file." once and keeps nothing it read (the element GUID
// stays); no exception leaves these operations.
#pragma once
#include <cfloat>
#include <map>
#include <unordered_map>
#include <vector>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTTypes.h"
#include "ZUNOPoint3D.h"
#include "ZUNOProperty.h"
#include "ZUNOString.h"

class ZUNOJTReader;
class ZUNOJTGenericEntity;
class ZUNOJTModelView;
class ZUNOJTAssociation;
class ZUNOJTPMIPolygonData;

class ZUNOJT_EXPORT ZUNOJTMetaData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTMetaData();
  // Owns its records: copies are refused.
  ZUNOJTMetaData(const ZUNOJTMetaData&) = delete;
  ZUNOJTMetaData& operator=(const ZUNOJTMetaData&) = delete;
  ~ZUNOJTMetaData();

  // Keeps the GUID; only a PMI Manager Meta Data element is read (its buffer
  // dumped first under ZUNODumpJTData), from the byte after the GUID on.
  void ReadConcreteMetaData(ZUNOJTReader* reader, _GUID& guid);
  // Reads a PMI Manager Meta Data element, then builds its annotations. A
  // second element appends to the lists. A null reader reads nothing.
  void ReadPMIManagerMetaData(ZUNOJTReader* reader);

  // Keeps the GUID; a Property Proxy Meta Data element replaces the
  // user-property container. A pair cut by the end of the data fails the
  // element: the error event, no container, the handle as it was.
  void ReadConcreteUserPropertyMetaData(ZUNOJTReader* reader, _GUID& guid);
  // The same without the GUID test and without keeping a GUID.
  void ReadPropertyProxyMetaData(ZUNOJTReader* reader);
  // Only the key/value pairs and the container (no leading bytes).
  void ReadAttributeProperty(ZUNOJTReader* reader);

  // Single blocks of the PMI Manager element, each from the reader's
  // position. A block that fails keeps nothing it read and fires the event.
  void ReadGenericPMIEntities(ZUNOJTReader* reader, int version);
  void ReadPMIAssociations(ZUNOJTReader* reader, int version);
  // Read with the stored PMI version.
  void ReadPMIModelView(ZUNOJTReader* reader);
  void ReadPMIStringTable(ZUNOJTReader* reader);
  // Read and discarded.
  void ReadPMIUserAttributes(ZUNOJTReader* reader);
  // The CAD tag block without its leading flag, then the ID replacement.
  void ReadPMICADTagData(ZUNOJTReader* reader);
  // One record each, read and discarded.
  void ReadPMIBaseData(ZUNOJTReader* reader, int version);
  void ReadPMI2DData(ZUNOJTReader* reader, int version);
  void ReadPMI3DData(ZUNOJTReader* reader, int version);
  // The typed-entity layout of thirteen blocks, read and discarded.
  void ReadPMIEntities(ZUNOJTReader* reader, int version);

  // Object-type GUID of the element last handed to either read (all zero before).
  const _GUID& GetElementGUID() const { return elementGuid_; }

  void SetName(ZUNOString name) { name_ = name; }
  void GetName(ZUNOString& name) const { name = name_; }

  // Sum of the six per-kind PMI entity lists.
  int GetPMIEntsCount();
  int GetGenericEntsCount() const { return genericEntities_.GetSize(); }
  // Null outside 0..count-1.
  ZUNOJTGenericEntity* GetGenericEnts(int index) const;
  int GetModelViewCount() const { return modelViews_.GetSize(); }

  int GetOwnerPointsCount() const { return static_cast<int>(ownerPoints_.size()); }
  // The point is left unchanged for an index outside 0..count-1.
  void GetOwnerPointAt(int& index, ZUNOPoint3D& point) const;
  void AddOwnerPoint(const ZUNOPoint3D& point) { ownerPoints_.push_back(point); }

  // Assigns the container handle (empty while no property meta data was read).
  void GetJTUserProperties(ZUNOPropertyContainerHandle& properties) const { properties = userProperties_; }

  // ---- Annotations built from the entities (entity processing) ----------
  // Lookups outside a list or of an absent key leave the out-argument as it
  // was (pointers handed out stay owned here).
  // Null outside 0..count-1.
  ZUNOJTModelView* GetModelView(int index) const;
  // One view per built annotation, in build order.
  int GetAnnotationViewCount() const { return annotationViews_.GetSize(); }
  void GetAnnotationViewAt(int index, ZUNOJTAnnotationView*& view) const;
  // The first annotation built with that ID.
  void GetAnnotationWithID(int id, ZUNOJTAnnotation*& annotation) const;
  // Number of annotation IDs recorded for the model view ID; 0 for none.
  int GetEntityCountForView(int modelViewID) const;
  // The annotations that other entities' associations point to, by ID.
  std::unordered_map<int, ZUNOJTAnnotation*> GetLinkedPMIEntitiesMap() const { return linkedPMIEntities_; }
  // visual := a copy of the graphical PMI list; returns its size.
  int GetJTVisualPMIEntities(ZUNODynamicArray<ZUNOJTVisualPMIHandle>& visual) const;
  // polygons := the polygon list (the same pointers).
  void GetPolygonData(ZUNODynamicArray<ZUNOJTPMIPolygonData*>& polygons) const { polygons = polygons_; }
  // points := the polygon's vertex points; nothing for null.
  void GetPolygonPoints(ZUNOJTPMIPolygonData* polygon, ZUNODynamicArray<float>& points) const;
  // The string-table text; text unchanged outside 0..size-1.
  void GetStringByID(int id, ZUNOString& text) const { stringTable_.Get(id, text); }

  // The text without its double quotes becomes the annotation's name; a text
  // that splits into fewer than two pieces at '"' keeps the name. Null does
  // nothing.
  void SetJTAnnotationName(ZUNOString text, ZUNOJTAnnotation*& annotation);
  // Exactly three blank-separated numbers (C locale) give the point; any
  // other token count leaves it, and a token that does not parse leaves its
  // coordinate.
  void GetZUNOPoint3DFromString(ZUNOString text, ZUNOPoint3D& point);
  // value := round(value * 10^precision) * 10^-precision (halves away from 0).
  void RoundValueToPrecision(double& value, int& precision);

  // Kinds of entity that no builder makes: each returns at once.
  void ProcessAttributeNote(ZUNOJTGenericEntity*& entity);
  void ProcessBalloonNote(ZUNOJTGenericEntity*& entity);
  void ProcessCompositeFCF(ZUNOJTGenericEntity*& entity);
  void ProcessCoordinateNote(ZUNOJTGenericEntity*& entity);
  void ProcessGDT(ZUNOJTGenericEntity*& entity);
  void ProcessMaterialSpecification(ZUNOJTGenericEntity*& entity);
  void ProcessPartSpecification(ZUNOJTGenericEntity*& entity);
  void ProcessProcessSpecification(ZUNOJTGenericEntity*& entity);
  void ProcessbundleNote(ZUNOJTGenericEntity*& entity);

  // ---- Plain records of the property builders ----
  // Leader keys shared by the kinds' builders: the arrow values of the slots
  // 0 and 1 ("Leader[n].arrowType" ...) and the single stub and terminator values.
  struct LeaderValues {
    int type[2] = {0, 0};
    int placement[2] = {1, 1};
    double angle[2] = {0.0, 0.0};
    double length[2] = {0.0, 0.0};
    double stubLength = 0.0;
    int stubDirection = 0;
    ZUNOPoint3D terminator;
  };
  // The display plane and text keys the builders read alike: ".origin",
  // ".xaxis", ".zaxis", "textOrigin" (when not empty), "...textDirection",
  // "lineFactor", "font" and "textColour".
  struct TextKeys {
    ZUNOPoint3D origin, xAxis, zAxis, textOrigin, textDirection;
    double lineFactor = 0.0;
    ZUNOString font;
    RGBA colour{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};  // unset
  };
  // The affix fields ("prefix;suffix") and include flags of a coordinate note.
  struct CoordinateNote {
    ZUNOString x, y, z, i, j, k, label, level;
    int includeX = 0, includeY = 0, includeZ = 0, includeI = 0, includeJ = 0, includeK = 0, includeLevel = 0,
        includeLabel = 0;
  };

  // Texts of the owner associations, in the order the PMI read adds them; the
  // parse hands each to the model's property-name map.
  std::vector<ZUNOString> propertyNames;

private:
  friend struct ZUNOJTMetaDataTestAccess;
  struct Mark;

  // Annotation building after a PMI read: entities, associations, graphical PMI.
  void ProcessPMIEntities();
  void ProcessPMIAsociations();
  void ProcessPMIVisualization();

  // ---- Entity processing: builder contract and shared operations ---------
  using MakeAnnotation = ZUNOJTAnnotation* (*)(int id, const ZUNOString& name);
  using PropertyBuilder = void (ZUNOJTMetaData::*)(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  // The contract every kind's builder follows: nothing for a null entity;
  // else the annotation made with the entity's ID and name (string table, or
  // empty) runs through the property builder and is registered by ID (the
  // first annotation of an ID stays).
  void BuildAnnotation(ZUNOJTGenericEntity*& entity, MakeAnnotation make, PropertyBuilder properties);
  // A new view of the annotation joins the view list.
  void CreateAndAddToAnnotationView(ZUNOJTAnnotation*& annotation);
  // What a kind's property builder does until the kind's own one exists:
  // each "Description" value names the annotation, which then gets its view.
  void NameByDescriptionAndAddView(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  // The string-table text, or empty outside the table.
  ZUNOString StringOrEmpty(int id) const;
  // An association's source or destination index as an entity ID.
  int ResolveAssociationID(int index, int cadTagFlag) const;
  // The value of CAD tag k when it has one the reader keeps.
  bool CADTagValue(int k, int& id) const;
  // Records the annotation ID under the model view for the source types 0-6,
  // 8 and 18, when that ID has an annotation.
  void AddToModelViewToAnnIdMap(int annotationID, int sourceType, int modelViewID);
  // Dimension tolerance type from the marks of a CAD PMI string: "00B1" 4;
  // "u+" 1 with "n-", else 6; backslash-u with backslash-n 3; otherwise unchanged.
  void DecideToleranceTypeUsing_PMI_String(int& toleranceType, ZUNOString& pmiString);

  // ---- Notes ----
  void ProcessPMINote(ZUNOJTGenericEntity*& entity);
  void ProcessProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  // ---- Surface finishes ----
  void ProcessSurfaceFinish(ZUNOJTGenericEntity*& entity);
  void ProcessSurfaceFinishProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  // ---- Dimensions ----
  void ProcessDimension(ZUNOJTGenericEntity*& entity);
  void ProcessDimensionProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  // ---- Datums and datum targets ----
  void ProcessDatum(ZUNOJTGenericEntity*& entity);
  void ProcessDatumProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  void ProcessDatumTarget(ZUNOJTGenericEntity*& entity);
  void ProcessDatumTargetProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  // ---- Feature control frames ----
  void ProcessFCF(ZUNOJTGenericEntity*& entity);
  // Reads every property of an FCF entity into its ZUNOJTAnnotationGDT
  // (compartment 0 always exists), resolves the datum references and labels,
  // then gives it its display, one arrow and its view. Nothing for a null
  // entity or an annotation of another kind.
  void ProcessFCFProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation);
  // One "ToleranceCompartment" key of two or more "."-tokens for compartment.
  void ProcessToleranceCompartmentKey(const std::vector<ZUNOString>& tokens, ZUNOString& value,
                                      ZUNOJTAnnotationToleranceCompartmentHandle& compartment);
  // A datum key (tokens 2, last, 1 and the value): makes the compartment's
  // frame, the box of "PrimaryDatum", "SecondaryDatum" or "TertiaryDatum"
  // and the reference on their first key, then sets the reference's
  // attribute; "ExtendedText" strings go to the reference whose index is the
  // box slot.
  void ProcessDatumRefBox(ZUNOString& referenceToken, ZUNOString& attribute, ZUNOString& boxToken, ZUNOString& value,
                          ZUNOJTAnnotationToleranceCompartmentHandle& compartment);
  // Resolves references 0, 1, ... of box to the datum of their label and
  // computes their labels, up to the first missing index.
  void ProcessDatumRef(ZUNOJTAnnotationDatumRefBoxHandle& box);
  // out := the box's reference of the token's bracketed index, made and added
  // when absent. Nothing without a box.
  void CreateAndProcessDatumRef(ZUNOJTAnnotationDatumRefBoxHandle& box, ZUNOString& referenceToken,
                                ZUNOJTAnnotationDatumRefHandle& out);

  // ---- Display information and primary direction ----
  // out := a new display: the plane (origin, xAxis, zAxis x xAxis; from the
  // entity's 2D frame when both axes are zero), the text origin's place in
  // it and signed distance from it, one leader from leaderHead to
  // terminator, angle 0. origin and xAxis may be replaced by the frame's.
  void ProcessDisplayInformation(ZUNOJTAnnotationDisplayHandle& out, ZUNOPoint3D& origin, ZUNOPoint3D& textOrigin,
                                 ZUNOPoint3D& xAxis, ZUNOPoint3D& zAxis, ZUNOPoint3D& leaderHead,
                                 ZUNOPoint3D& terminator, ZUNOJTGenericEntity* entity);
  // direction := the normalised way from terminator to the stub end on the
  // line through leaderHead along the display's x direction (at -stubLength
  // for stub direction 0, else +stubLength); flag 2: the display's y
  // direction. Nothing for a null annotation.
  void ProcessPrimaryDirForDatumAndGDT(ZUNOJTAnnotation*& annotation, int stubDirection, const double& stubLength,
                                       const ZUNOPoint3D& terminator, const ZUNOPoint3D& leaderHead,
                                       ZUNOPoint3D& direction, int& flag);

  // ---- Notes, datums, datum targets and the graphical PMI pass ----
  // key starts with "Leader[": splits it at "." and stores value under its
  // slot (from the first token, 0 without one; slots other than 0 and 1 are
  // ignored) and its last token. Values that do not parse change nothing.
  void ReadLeaderProperty(const ZUNOString& key, const ZUNOString& value, LeaderValues& leader);
  // True when key is one of TextKeys' keys; its value is then stored there.
  bool ReadTextProperty(const ZUNOString& key, const ZUNOString& value, TextKeys& keys);
  // The hexadecimal pairs at positions 2-3, 4-5, 6-7 and 8-9 as alpha, blue,
  // green and red (0 to 255); a missing or non-hexadecimal pair gives 0.
  static void ReadTextColour(const ZUNOString& value, RGBA& colour);
  // Builds the annotation's display from the plane and text keys, the
  // entity's leader head and the terminator, and hands it to the annotation;
  // returns that leader head.
  ZUNOPoint3D SetDisplayFromKeys(ZUNOJTGenericEntity* entity, ZUNOJTAnnotation* annotation, TextKeys& text,
                                 ZUNOPoint3D& terminator);
  // Adds one arrow of leader slot 0's values ending at the terminator.
  static void AddLeaderArrow(ZUNOJTAnnotation* annotation, const LeaderValues& leader);

  // Adds the included coordinate lines under the keys 0 to 7; rounds the
  // point's x, y and z to precision digits and rewrites the affix fields.
  void ProcessCoordinateNoteText(CoordinateNote& note, int precision, ZUNOPoint3D& point,
                                 std::map<int, ZUNOString>& texts);
  // out := the datum registered for label, else a new datum of ID -1 with
  // that label, registered for it.
  void CreateDatumHandle(ZUNOString& label, ZUNOJTAnnotationDatumHandle& out);
  // Completes the solid arrows from the polygon data entry at cursor (one
  // entry per annotation whose first arrow is solid; cursor then advances).
  void ProcessArrowHead(int& cursor, ZUNODynamicArray<ZUNOJTVisualArrowHandle>& arrows);

  // Runs read; when it failed, drops what it added since the mark, fires the
  // error event and answers false.
  template <typename Read>
  bool ReadGuarded(ZUNOJTReader* reader, Read read);
  Mark MarkLists() const;
  void RollBack(const Mark& mark);

  // Blocks in stream order; each stops at a count of 0 or less and at the
  // reader's overrun.
  void ReadElementBlocks(ZUNOJTReader* reader);
  void SkipDesignGroups(ZUNOJTReader* reader);
  void ReadAssociationList(ZUNOJTReader* reader);
  void SkipUserAttributes(ZUNOJTReader* reader);
  void ReadStringList(ZUNOJTReader* reader);
  void ReadModelViewList(ZUNOJTReader* reader, int version);
  void ReadEntityList(ZUNOJTReader* reader, int version);
  void ReadPolygonBlock(ZUNOJTReader* reader, int version);
  void ReadCADTagBlock(ZUNOJTReader* reader);
  void ReplaceIDsByCADTags();
  // Appends the entity to the per-kind list of its type (if any).
  void Dispatch(ZUNOJTGenericEntity* entity);
  void ReadPairs(ZUNOJTReader* reader);

  _GUID elementGuid_{};
  int announcedEntityCount_ = 0;
  ZUNOHashMap<ZUNOString, ZUNOJTAnnotationDatumHandle, ZUNOStringHash> datumLabels_;
  int pmiVersion_ = -1;
  ZUNOString name_;
  ZUNODynamicArray<ZUNOString> stringTable_;
  ZUNODynamicArray<ZUNOJTModelView*> modelViews_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> genericEntities_;
  // Per-kind lists; the entities themselves are owned by the generic list.
  ZUNODynamicArray<ZUNOJTGenericEntity*> notes_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> surfaceFinishes_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> featureControlFrames_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> dimensions_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> datums_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> datumTargets_;
  std::vector<ZUNOPoint3D> ownerPoints_;
  std::unordered_map<int, ZUNOJTAnnotation*> linkedPMIEntities_;
  int designGroupCount_ = 0;
  ZUNODynamicArray<ZUNOJTAssociation*> associations_;
  ZUNODynamicArray<ZUNOJTPMIPolygonData*> polygons_;
  ZUNODynamicArray<int> cadTagKinds_;
  ZUNODynamicArray<int> cadTagValues32_;
  // The 64-bit values are decoded and dropped: this list stays empty.
  ZUNODynamicArray<int> cadTagValues64_;
  // One entry per design group, model view and generic entity.
  std::vector<int> cadTagIndices_;
  ZUNOHashMap<int, ZUNOJTAnnotation*> annotationsById_;
  ZUNOHashMap<int, ZUNODynamicArray<int>> modelViewAnnotationIds_;
  ZUNODynamicArray<ZUNOJTAnnotationViewHandle> annotationViews_;
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visualPMI_;
  // Where the entries of the element read last begin in their lists: the
  // building steps take only those, so a second element read into the object
  // does not build the first one's entities and associations again.
  struct FirstOfRead {
    int notes = 0, surfaceFinishes = 0, dimensions = 0, datums = 0, datumTargets = 0, featureControlFrames = 0;
    int entities = 0, associations = 0, polygons = 0;
  } firstOfRead_;
  // Every built annotation, so that the raw pointers of the ID map stay valid
  // whatever a property builder did with its views.
  ZUNODynamicArray<ZUNOJTAnnotationHandle> builtAnnotations_;
  ZUNOPropertyContainerHandle userProperties_;
};
