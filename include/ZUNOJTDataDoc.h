// The in-memory model of one JT file: header texts, scene graph, meta data,
// shapes, visual-entity tree, unit and the file-path map shared by the
// documents of one assembly. Abstract: every model is a ZUNOJTData.
//
// Ownership: the model owns the objects of its meta-data list, its document
// colour record and, while the scene-graph-from-file flag is set, its scene
// graph; it never owns the components node, the documents of the file-path
// map, nor (a second time) the meta data of its property-name map. It is not
// copyable: a copy would delete the same objects again.
//
// Indexed getters check their index: null, an empty handle or group, or
// 0x1000001 with the output untouched for an index outside the list.
#pragma once
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOFile.h"
#include "ZUNOHashMap.h"
#include "ZUNOIdentifier.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTGUIDKey.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTHeader.h"
#include "ZUNOJTTypes.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"
#include "ZUNOUnit.h"

class ZUNOJTBaseNodeData;
class ZUNOJTBrepData;
class ZUNOJTDocument;
class ZUNOJTLSGData;
class ZUNOJTMetaData;
class ZUNOJTShapeAttributes;

// From a partition's stored file name to the document opened for it.
using ZUNOJTFilePathVsJTDocumentMap = ZUNOHashMap<ZUNOString, ZUNOJTDocument*, ZUNOStringHash>;

class ZUNOJT_EXPORT ZUNOJTDataDoc {
public:
  // Per shape group, per face, colour values in groups of four (red, green, blue, alpha).
  using BodyFaceColorData = std::vector<std::vector<std::vector<unsigned short>>>;
  using ShapeAttributeMap = ZUNOJTGUIDMap<std::shared_ptr<ZUNOJTShapeAttributes>>;

  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTDataDoc(bool reader, bool writer, bool root);
  ZUNOJTDataDoc(const ZUNOJTDataDoc&) = delete;
  ZUNOJTDataDoc& operator=(const ZUNOJTDataDoc&) = delete;
  virtual ~ZUNOJTDataDoc() = 0;

  virtual ZUNOResult GetUnit(ZUNOUnit& unit);
  virtual ZUNOResult SetData(const ZUNOJTEntityPtr& entity);
  // Always an empty entity pointer.
  virtual ZUNOResult GetData(ZUNOJTEntityPtr& entity);
  virtual ZUNOResult GetDataByIndex(int index, ZUNOJTEntityPtr& entity);
  virtual int GetNumberofData();
  virtual int GetNumberOfBodies();
  // Copies file name, reserved, version, document type and units (not the LOD texts).
  virtual ZUNOResult GetHeader(HeaderInfo& header);
  virtual void AddBrep(ZUNOJTBrepData* brep);
  virtual int GetBrepCount();
  virtual ZUNOJTBrepData* GetBrep(int index);
  // The model owns the object from then on.
  virtual void AddMetaData(ZUNOJTMetaData* metaData);
  // Null for a negative index or one at or past the end.
  virtual ZUNOJTMetaData* GetMetaData(int index);
  // The first meta data holding a PMI Manager Meta Data element, or null.
  virtual ZUNOJTMetaData* GetPMIData();
  // Appends the Property Proxy meta data in list order; always true.
  virtual bool GetUDAMetaData(ZUNODynamicArray<ZUNOJTMetaData*>& metaData);
  virtual std::vector<std::pair<_GUID, ZUNOString>> GetMetaDataGUIDsVsName();
  virtual ZUNOJTLSGData* GetLSGData();
  virtual ZUNOJTBaseNodeData* GetComponents();
  virtual ZUNOResult SetComponents(ZUNOJTBaseNodeData* components);
  virtual int GetWireFramesCount();
  virtual ZUNOJTBrepData* GetWireFrame(int index);
  virtual void AddWireFrame(ZUNOJTBrepData* wireFrame);
  virtual ZUNOJTBrepData* FindBrepByGUID(_GUID& guid);
  // The first loaded shape LOD whose segment GUID equals guid, or an empty handle.
  virtual ZUNOJTShapeLODHandle FindShapeByGUID(_GUID& guid);
  virtual void AddShape(ZUNODynamicArray<ZUNOJTShapeLODHandle>& shapes);
  virtual int GetShapeCount();
  virtual ZUNODynamicArray<ZUNOJTShapeLODHandle> GetShape(int index);
  virtual bool IsThreadSafe();
  virtual ZUNOString GetCompName();
  // Bodies by identifier are not kept by the model: 0x1000005, nothing done;
  // the GUID is not written.
  virtual ZUNOResult GetBodyFromGUID(_GUID guid, ZUNOIdentifier identifier);
  virtual ZUNOResult GetGUIDFromBody(ZUNOIdentifier& identifier, _GUID& guid);

  void SetName(ZUNOString& name) { name_ = name; }
  // A host warning with the name, when there is one.
  void PrintCompName();
  ZUNOResult GetType(ZUNOString& type);
  ZUNOResult GetDocumentType(ZUNOString& type);
  const HeaderInfo& GetHeaderInfo() const { return header_; }
  HeaderInfo& GetHeaderInfo() { return header_; }
  // Copies the same five fields as GetHeader, into the model.
  void SetHeaderInfo(const HeaderInfo& header);
  ZUNOResult SetUnit(ZUNOUnit& unit);
  void SetNumberOfBodies(int count) { numberOfBodies_ = count; }
  // Ownership follows the scene-graph-from-file flag.
  void SetLSGData(ZUNOJTLSGData* lsg) { lsg_ = lsg; }
  bool GetFlagLSGFromFile() const { return lsgFromFile_; }
  void SetFlagLSGFromFile(bool fromFile) { lsgFromFile_ = fromFile; }
  // Deletes the scene graph when the model owns it; otherwise nothing.
  void ClearLSGData();
  bool IsMonolithicFile();
  bool IsRootDocument() const { return root_; }
  bool IsReaderMode() const { return reader_; }
  bool IsWriterMode() const { return writer_; }
  bool IsVisualizationProcessed() const { return visualizationProcessed_; }
  void SetVisualizationIsProcessed(bool processed) { visualizationProcessed_ = processed; }
  bool IsLumvexProcessed() const { return lumvexProcessed_; }
  void SetLumvexIsProcessed(bool processed) { lumvexProcessed_ = processed; }
  std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& GetFilePathVsDocumentMap() { return filePathMap_; }
  void SetFilePathVsDocumentMap(std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& map) { filePathMap_ = map; }
  // Root model only: empties the shared map (17 empty slots); the documents are not touched.
  void ReleaseFilePathMapIfRoot();

  void SetDocumentColor(RGBA color);
  // Components clamped to 0..1 (NaN as 0), times 255, truncated; red, green,
  // blue, alpha. No colour: 0x1000001, out untouched.
  ZUNOResult GetDocumentColor(unsigned short color[4]);
  ZUNOResult SetBodyFaceColorData(const BodyFaceColorData& data);
  ZUNOResult GetBodyFaceColorData(int& index, std::vector<std::vector<unsigned short>>& faces);

  // An empty handle: 0x1000001 and nothing changed.
  ZUNOResult SetVisualEntity(ZUNOJTVisualEntityHandle& entity);
  // Builds the visual-entity tree on the first call (a root and one child per
  // valid shape LOD of the shape groups, in group order, coloured from the
  // first material of the shape's attributes) and hands out its root; later
  // calls hand out the same root. With ZUNOJTEnableDump above 0 each shape
  // LOD is dumped as "<name>_<group>_<position>".
  void GetVisualEntity(ZUNOJTVisualEntityHandle& entity);
  // Empties the visual entity, shape groups, shape-GUID lists, shape
  // attributes and body-face colour data; the processed flags stay.
  void ClearVisuData();

  void AddLODInfoDetails(ZUNODynamicArray<ZUNOString>& first, ZUNODynamicArray<ZUNOString>& second,
                         ZUNODynamicArray<ZUNOString>& third);
  void GetLODInfoDetails(ZUNODynamicArray<ZUNOString>& first, ZUNODynamicArray<ZUNOString>& second,
                         ZUNODynamicArray<ZUNOString>& third);
  // Appends the node's (meta-data segment GUID, name) pairs.
  void AddMetaDataGUIDsVsName(ZUNOJTBaseNodeData& node);
  // Replaces the (meta-data segment GUID, name) pairs.
  void SetMetaDataGUIDsVsName(const std::vector<std::pair<_GUID, ZUNOString>>& pairs) { metaDataGuidsVsName_ = pairs; }

  // Files the meta data under the text between the first and second "\0"
  // separator of the name (to the end when there is no second one); a name
  // without separator is not filed. A present key keeps its first object.
  void SetPropertyNameVsMetaDataMap(ZUNOString& propertyName, ZUNOJTMetaData*& metaData);
  // Out untouched when the key is absent.
  void GetPropertyNameVsMetaDataMapInfo(ZUNOString& key, ZUNOJTMetaData*& metaData);

  void AddFreeCurve(ZUNOJTEntityPtr curve) { freeCurves_.Add(curve); }
  ZUNOJTEntityPtr GetFreeCurveAt(int index);
  int GetNumberofFreeCurves() const { return freeCurves_.GetSize(); }
  void AddFreePoint(ZUNOJTEntityPtr& point) { freePoints_.push_back(point); }
  // An index outside the list gives a reference to an empty pointer.
  ZUNOJTEntityPtr& GetFreePointAt(int& index);
  int GetNumberofFreePoints() const { return static_cast<int>(freePoints_.size()); }

  // One entry per GUID list, holding the loaded shape LODs of its GUIDs in order.
  ZUNODynamicArray<ZUNODynamicArray<ZUNOJTShapeLODHandle>> GetShapes(ZUNODynamicArray<ZUNODynamicArray<_GUID>> guids);
  // The text up to the first ';', then cut at its last '.'; a null text leaves out untouched.
  void GetTrimmedName(MbString* text, ZUNOString& out);
  // The model keeps no file handle.
  void SetFileHandle(ZUNOFileHandle file) { (void)file; }

  // Filled by the loaders (shape GUIDs per part, attributes per shape GUID,
  // B-rep segment identifiers of Part documents).
  std::vector<std::vector<_GUID>>& GetShapeGUIDLists() { return shapeGuidLists_; }
  ShapeAttributeMap& GetShapeAttributeMap() { return shapeAttributes_; }
  ZUNODynamicArray<_GUID>& GetBrepSegmentIDs() { return brepSegmentIds_; }

  // Overridden by ZUNOJTData; the base answers as a model without them.
  ZUNOResult GetVertexLink(ZUNOJTEntityPtr& link);
  ZUNOResult SetVertexLink(const ZUNOJTEntityPtr& link);
  int GetNumberOfVisualizationRootChildren();
  void SetNumberOfVisualizationRootChildren(int count);

private:
  bool reader_;
  bool writer_;
  BodyFaceColorData bodyFaceColors_;
  ZUNOUnit unit_ = static_cast<ZUNOUnit>(0);
  ZUNOJTVisualEntityHandle visualEntity_;
  ZUNOString name_;
  std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap> filePathMap_;
  bool root_;
  bool visualizationProcessed_ = false;
  bool lumvexProcessed_ = false;
  RGBA* documentColor_ = nullptr;  // owned
  ZUNOHashMap<ZUNOString, ZUNOJTMetaData*, ZUNOStringHash> propertyNameMap_;
  ZUNODynamicArray<ZUNOString> lodInfo1_;
  ZUNODynamicArray<ZUNOString> lodInfo2_;
  ZUNODynamicArray<ZUNOString> lodInfo3_;
  int numberOfBodies_ = 0;
  bool lsgFromFile_ = false;
  ZUNOJTLSGData* lsg_ = nullptr;
  ZUNODynamicArray<ZUNOJTEntityPtr> freeCurves_;
  std::vector<ZUNOJTEntityPtr> freePoints_;
  ZUNOJTEntityPtr noFreePoint_;  // handed out for an index outside the free points
  HeaderInfo header_;
  ZUNODynamicArray<ZUNOJTMetaData*> metaData_;  // owned
  ZUNOJTBaseNodeData* components_ = nullptr;
  std::vector<std::vector<_GUID>> shapeGuidLists_;
  ZUNODynamicArray<ZUNODynamicArray<ZUNOJTShapeLODHandle>> shapes_;
  ShapeAttributeMap shapeAttributes_;
  ZUNODynamicArray<_GUID> brepSegmentIds_;
  std::vector<std::pair<_GUID, ZUNOString>> metaDataGuidsVsName_;
};
