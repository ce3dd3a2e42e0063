// The in-memory model of one JT file: header texts, scene graph, meta data,
// shapes, visual-entity tree, unit and the file-path map shared by the
// documents of one assembly. Abstract: every model is a ZUNOJTData.
//
// Ownership: the model owns the objects of its meta-data list and, while the
// scene-graph-from-file flag is set, its scene graph; it never owns the
// components node or the documents of the file-path map.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTExport.h"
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

// From a partition's stored file name to the document opened for it.
using ZUNOJTFilePathVsJTDocumentMap = ZUNOHashMap<ZUNOString, ZUNOJTDocument*, ZUNOStringHash>;

class ZUNOJT_EXPORT ZUNOJTDataDoc {
public:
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
  // Null for an index at or past the end.
  virtual ZUNOJTMetaData* GetMetaData(int index);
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
  virtual ZUNOJTShapeLODHandle FindShapeByGUID(_GUID& guid);
  virtual void AddShape(ZUNODynamicArray<ZUNOJTShapeLODHandle>& shapes);
  virtual int GetShapeCount();
  virtual ZUNODynamicArray<ZUNOJTShapeLODHandle> GetShape(int index);
  virtual bool IsThreadSafe();
  virtual ZUNOString GetCompName();

  void SetName(ZUNOString& name) { name_ = name; }
  const HeaderInfo& GetHeaderInfo() const { return header_; }
  HeaderInfo& GetHeaderInfo() { return header_; }
  ZUNOResult SetUnit(ZUNOUnit& unit);
  void SetNumberOfBodies(int count) { numberOfBodies_ = count; }
  // Ownership follows the scene-graph-from-file flag.
  void SetLSGData(ZUNOJTLSGData* lsg) { lsg_ = lsg; }
  bool GetFlagLSGFromFile() const { return lsgFromFile_; }
  void SetFlagLSGFromFile(bool fromFile) { lsgFromFile_ = fromFile; }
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
  // An empty handle: 0x1000001 and nothing changed.
  ZUNOResult SetVisualEntity(ZUNOJTVisualEntityHandle& entity);
  void GetVisualEntity(ZUNOJTVisualEntityHandle& entity);
  void AddFreeCurve(ZUNOJTEntityPtr curve) { freeCurves_.Add(curve); }
  // An empty pointer for an index outside the list.
  ZUNOJTEntityPtr GetFreeCurveAt(int index);
  int GetNumberofFreeCurves() const { return freeCurves_.GetSize(); }
  // The text up to the first ';', then cut at its last '.'; a null text leaves out untouched.
  void GetTrimmedName(MbString* text, ZUNOString& out);

  // Overridden by ZUNOJTData; the base answers as a model without them.
  ZUNOResult GetVertexLink(ZUNOJTEntityPtr& link);
  ZUNOResult SetVertexLink(const ZUNOJTEntityPtr& link);
  int GetNumberOfVisualizationRootChildren();
  void SetNumberOfVisualizationRootChildren(int count);

private:
  bool reader_;
  bool writer_;
  ZUNOUnit unit_ = static_cast<ZUNOUnit>(0);
  ZUNOJTVisualEntityHandle visualEntity_;
  ZUNOString name_;
  std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap> filePathMap_;
  bool root_;
  bool visualizationProcessed_ = false;
  bool lumvexProcessed_ = false;
  int numberOfBodies_ = 0;
  bool lsgFromFile_ = false;
  ZUNOJTLSGData* lsg_ = nullptr;
  ZUNODynamicArray<ZUNOJTEntityPtr> freeCurves_{4};
  HeaderInfo header_;
  ZUNODynamicArray<ZUNOJTMetaData*> metaData_{4};
  ZUNOJTBaseNodeData* components_ = nullptr;
  ZUNODynamicArray<ZUNODynamicArray<ZUNOJTShapeLODHandle>> shapes_{4};
  std::vector<std::pair<_GUID, ZUNOString>> metaDataGuidsVsName_;
};
