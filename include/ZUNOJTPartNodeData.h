// Part node (type 4): a meta-data node with its level-of-detail texts and
// labels, storage name and component GUIDs.
#pragma once
#include "ZUNOJTMetaNodeData.h"

class ZUNOJT_EXPORT ZUNOJTPartNodeData : public ZUNOJTMetaNodeData {
public:
  ZUNOJTPartNodeData() : ZUNOJTMetaNodeData(jt::kNodePart) {}
  ZUNOJTPartNodeData(const ZUNOJTPartNodeData&) = default;
  ~ZUNOJTPartNodeData() override = default;

  void ReadPartNodeData(ZUNOJTReader* reader, const _GUID& objectType);

  // A later property of the same key replaces the text.
  void AddAngularPropertyOfLOD(const ZUNOString& text) { angular_ = text; }
  void AddChordalPropertyOfLOD(const ZUNOString& text) { chordal_ = text; }
  void AddSegLengthPropertyOfLOD(const ZUNOString& text) { segLength_ = text; }
  void AddLODLable(const ZUNOString& label) { lodLabels_.Add(label); }
  const ZUNOString& GetAngularText() const { return angular_; }
  const ZUNOString& GetChordalText() const { return chordal_; }
  const ZUNOString& GetSegLengthText() const { return segLength_; }
  const ZUNODynamicArray<ZUNOString>& GetLODLabels() const { return lodLabels_; }

  // out := a copy of the split values.
  void GetAngularProperties(ZUNODynamicArray<ZUNOString>& out) const;
  void GetSegLengthProperties(ZUNODynamicArray<ZUNOString>& out) const;
  void GetChordalProperties(ZUNODynamicArray<ZUNOString>& out) const;
  // count: the split angular values, or the labels when there are none;
  // selected: the selected level of detail.
  void GetNumberOfLODs(int& count, int& selected, ZUNODynamicArray<ZUNOString>& angular,
                       ZUNODynamicArray<ZUNOString>& segLength, ZUNODynamicArray<ZUNOString>& chordal) const;

  // The unit text of the part or of the nearest ancestor whose text is
  // neither empty nor "unknown" (any case); else the topmost node's text.
  void GetLatestUnit(ZUNOString& out) const;
  void GetStorageName(ZUNOString& out) const { out = storageName_; }

  // Splits the level-of-detail texts at blanks into the value arrays
  // (appending; the structure check calls it once).
  void ProcessLODInfoDetails();
  // A part always resolves: it collects its meta-data pairs, component GUIDs,
  // level-of-detail values and shape GUIDs, and registers them with its reader.
  bool BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) override;

  ZUNODynamicArray<_GUID> GetCompGUIDs() const override { return componentGuids_; }
  ShapeAttributesMap GetShapeGUIDVsShapeAttributesMap() const override { return shapeAttributes_; }

protected:
  // Meta-data segments of the part's own late-loaded atoms are paired with its
  // name; every other segment is a component GUID.
  void PopulateNodeGuids() override;

  ZUNOString storageName_;
  // Without room at first, like the base node's arrays.
  ZUNODynamicArray<_GUID> componentGuids_ = ZUNODynamicArray<_GUID>(0);
  ZUNOString angular_;
  ZUNOString chordal_;
  ZUNOString segLength_;
  bool lodTextsSplit_ = false;
  ZUNODynamicArray<ZUNOString> angularValues_ = ZUNODynamicArray<ZUNOString>(0);
  ZUNODynamicArray<ZUNOString> segLengthValues_ = ZUNODynamicArray<ZUNOString>(0);
  ZUNODynamicArray<ZUNOString> chordalValues_ = ZUNODynamicArray<ZUNOString>(0);
  ZUNODynamicArray<ZUNOString> lodLabels_ = ZUNODynamicArray<ZUNOString>(0);

private:
  // The range LOD nodes below a plain group (through nested plain groups).
  void ProcessGroupNodeForGUID(ZUNOJTGroupNodeData* group);
  void CollectRangeLOD(ZUNOJTBaseNodeData* rangeLOD);
};
