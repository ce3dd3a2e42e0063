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

  // Texts of the owner associations, in the order the PMI read adds them; the
  // parse hands each to the model's property-name map.
  std::vector<ZUNOString> propertyNames;

private:
  friend struct ZUNOJTMetaDataTestAccess;
  struct Mark;

  // Annotation building after a PMI read (filled by later work).
  void ProcessPMIEntities();
  void ProcessPMIAsociations();
  void ProcessPMIVisualization();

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
  ZUNOPropertyContainerHandle userProperties_;
};
