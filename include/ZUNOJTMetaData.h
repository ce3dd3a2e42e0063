// The content of one meta-data or PMI segment: PMI entities, owner points,
// the user-property container and a name. The PMI and property readers fill
// it; until they exist both read operations only keep the element GUID.
#pragma once
#include <vector>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"
#include "ZUNOPoint3D.h"
#include "ZUNOProperty.h"
#include "ZUNOString.h"

class ZUNOJTReader;
class ZUNOJTGenericEntity;

class ZUNOJT_EXPORT ZUNOJTMetaData {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTMetaData();
  ZUNOJTMetaData(const ZUNOJTMetaData&) = delete;
  ZUNOJTMetaData& operator=(const ZUNOJTMetaData&) = delete;
  ~ZUNOJTMetaData();

  // Keeps the GUID; the PMI Manager Meta Data element is read from the object base type on.
  void ReadConcreteMetaData(ZUNOJTReader* reader, _GUID& guid);
  // Keeps the GUID; the Property Proxy Meta Data element fills the user-property container.
  void ReadConcreteUserPropertyMetaData(ZUNOJTReader* reader, _GUID& guid);

  // Object-type GUID of the element last handed to either read (all zero before).
  const _GUID& GetElementGUID() const { return elementGuid_; }

  void SetName(ZUNOString name) { name_ = name; }
  void GetName(ZUNOString& name) const { name = name_; }

  // Sum of the six per-kind PMI entity lists.
  int GetPMIEntsCount();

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

  _GUID elementGuid_{};
  ZUNOString name_;
  // Per-kind lists; the entities themselves are owned by the PMI entity list.
  ZUNODynamicArray<ZUNOJTGenericEntity*> notes_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> surfaceFinishes_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> featureControlFrames_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> dimensions_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> datums_;
  ZUNODynamicArray<ZUNOJTGenericEntity*> datumTargets_;
  std::vector<ZUNOPoint3D> ownerPoints_;
  ZUNOPropertyContainerHandle userProperties_;
};
