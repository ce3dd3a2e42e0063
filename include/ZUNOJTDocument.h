// The library's host document for JT files. It owns its file reader and,
// unless told otherwise, its per-file model; it never owns the PMI meta data
// or the translation context. While at least one document lives, the LZMA
// library "7z" stays loaded through the host's library loader.
#pragma once
#include <memory>
#include <vector>

#include "JTMemory.h"
#include "ZUNODocument.h"
#include "ZUNOFilePath.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOPoint3D.h"
#include "ZUNOProperty.h"

class ZUNOJTBaseNodeData;
class ZUNOJTBrepData;
class ZUNOJTLSGData;
class ZUNOJTMetaData;
class ZUNOJTMultiProcStruct;
class ZUNOJTReaderFile;

class ZUNOJT_EXPORT ZUNOJTDocument : public ZUNODocument {
public:
  ZUNOJT_MEMORY_OPERATORS
  // Writer mode starts with an empty model.
  ZUNOJTDocument(bool readerMode, bool writerMode);
  // Opens the file at once with a quiet file reader; no model is made here.
  ZUNOJTDocument(bool readerMode, bool writerMode, ZUNOFilePath path);
  ZUNOJTDocument(const ZUNOJTDocument&) = delete;
  ZUNOJTDocument& operator=(const ZUNOJTDocument&) = delete;
  ~ZUNOJTDocument() override;

  ZUNOResult GetType(ZUNOString& type) override;
  // The model's unit; 0x1000001 without a model.
  ZUNOResult GetUnit(ZUNOUnit& unit) override;
  bool IsThreadSafe() override;
  ZUNOResult DoLoad() override;
  ZUNOResult SetTranslationContext(ZUNOConverter* context) override;

  // The load: reads the user options, makes the reader and the model, parses
  // the file, takes the unit and fills the host's file-header record. An
  // invalid file handle or file: 0x1000002; no reader: 0x100000d. A decoding
  // failure fires its error event and answers 0x1000001; it never escapes.
  ZUNOResult DoLoadHeader() override;
  // The translation context's user options, first match per kind. 0.
  ZUNOResult ProcessUserOptions() override;
  // Reads the late-loaded property meta data through the reader. 0.
  ZUNOResult DoPreProcess() override;
  // Sets the unit from its plural name ("Millimeters" ... "Yards", any case);
  // an unknown name changes nothing. 0.
  ZUNOResult SetUnitFromDefinition(ZUNOString unit);
  // Copies the model's header texts and LOD identifiers into the host record.
  ZUNOResult UpdateFileHeaderInfo();
  // Rebuilds the document from a ZUNOJTMultiProcStruct (the snapshot is only
  // read; name is not used): a file handle on the snapshot's path, the reader
  // kept or made, a fresh model, the reader made ready for on-demand loading
  // (ZUNOJTReaderFile::setJTReaderData), the maker's fields copied into the
  // model and an empty scene graph. Null snapshot: 0 and nothing done. A file
  // that cannot be opened (0x1000002) or whose header is refused (its code)
  // leaves the new model without the snapshot's contents.
  ZUNOResult SetNativeDocument(void* snapshot, ZUNOString name) override;
  // Representation types: "BRep" and "DocumentFeature" with B-rep segments,
  // "Header", then "Assembly" for an assembly document, else
  // "Visualization", "Lumvex" and "PMI".
  ZUNOResult GetSupportedExportRepTypes(ZUNORepTypes& types) override;
  // "Assembly" for an assembly whose scene graph came from the file with its
  // root's assembly flag set, else "BRep" with B-rep segments, else
  // "Visualization". Without a scene graph: 0x1000001, types untouched.
  ZUNOResult GetPreferredExportRepTypes(ZUNORepTypes& types) override;
  // Accepts "Visualization" and "Assembly" of the offered types.
  ZUNOResult GetSupportedImportRepTypes(ZUNORepTypes& offered, ZUNORepTypes& accepted) override;
  // Asks the host to load the sibling module of the type (this library's own
  // factory for "DocumentFeature") and answers the load's result. A type the
  // document does not serve, and "Visualization" or "Lumvex" of an assembly:
  // 0x1000004 and a null representation.
  ZUNOResult GetQuorlanExportRep(ZUNORepType type, ZUNOExportRepresentation*& representation) override;
  // "Visualization" and "Assembly" only; any other type: 0x1000001.
  ZUNOResult GetQuorlanImportRep(ZUNORepType type, ZUNOImportRepresentation*& representation) override;
  // Source "JT_PID": the entity value in decimal for B-rep faces, edges and
  // bodies and for geometry curves and points (0 gives none); the
  // exporter's provider's text for any other type.
  bool DoGetPersistentID(const ZUNOIdentifier& identifier, ZUNOPersistentID& id) override;
  // Appends the user-property container of every user-defined-attribute
  // meta data of the model. 0.
  ZUNOResult GetUserProperties(std::vector<ZUNOPropertyContainerHandle>& containers);

  // Forwarded to the model; without one: nothing, -1 or null.
  virtual void AddBrep(ZUNOJTBrepData* brep);
  virtual int GetBrepCount() const;
  virtual ZUNOJTBrepData* GetBrep(int index) const;
  virtual void AddMetaData(ZUNOJTMetaData* metaData);
  virtual ZUNOJTMetaData* GetMetaData(int index) const;
  // The document's PMI meta-data field, not the model's.
  virtual ZUNOJTMetaData* GetPMIData();
  virtual ZUNOJTLSGData* GetLSGData() const;
  virtual ZUNOJTBaseNodeData* GetComponents();
  virtual ZUNOResult SetComponents(ZUNOJTBaseNodeData* components);
  // False without a model; true whatever the model answers.
  virtual bool GetUDAMetaData(ZUNODynamicArray<ZUNOJTMetaData*>& metaData) const;

  ZUNOJTDataDoc* GetJTDoc() const { return model_; }
  // The old model is not deleted.
  void SetJTDoc(ZUNOJTDataDoc*& model) { model_ = model; }
  void SetJTDocDeletionFlag(bool deleteModel) { deleteModel_ = deleteModel; }
  ZUNOJTReaderFile* GetJTReader() { return reader_; }
  // The document no longer owns a reader after this.
  void SetJTReader(ZUNOJTReaderFile* reader);
  void SetRootDocument(bool root) { root_ = root; }
  void SetPMIData(ZUNOJTMetaData* metaData) { pmiData_ = metaData; }
  // Without a model: creates a ZUNOJTData with all flags false. Result 0.
  ZUNOResult CreateJTDocIfEmpty();
  // Without a model: first creates a reader-mode, non-root ZUNOJTData.
  void SetFilePathVsDocumentMap(std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& map);
  // Throws ZUNOException without a model.
  std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& GetFilePathVsDocumentMap();
  // 0x1000001 when the file handle holds no file.
  ZUNOResult GetFileName(ZUNOString& name);

  // Forwarded to the model; 0x1000001 without one.
  ZUNOResult GetHeader(HeaderInfo& header);
  ZUNOResult GetData(ZUNOJTEntityPtr& entity);
  ZUNOResult GetDataByIndex(int index, ZUNOJTEntityPtr& entity);
  ZUNOResult SetData(const ZUNOJTEntityPtr& entity);
  ZUNOResult SetVisualEntity(ZUNOJTVisualEntityHandle& entity);
  ZUNOResult GetVertexLink(ZUNOJTEntityPtr& link);
  ZUNOResult SetVertexLink(const ZUNOJTEntityPtr& link);

  // Forwarded to the model; -1 without one.
  int GetNumberOfBodies();
  int GetNumberofData();
  int GetNumberofFreeCurves();
  int GetWireFramesCount();
  int GetNumberOfVisualizationRootChildren();
  void SetNumberOfVisualizationRootChildren(int count);

  // Forwarded to the model; null, empty or nothing without one.
  ZUNOJTBrepData* GetWireFrame(int index);
  ZUNOJTBrepData* FindBrepByGUID(_GUID guid);
  ZUNOJTShapeLODHandle FindShapeByGUID(_GUID guid);
  ZUNOJTEntityPtr GetFreeCurveAt(int index);
  void AddFreeCurve(ZUNOJTEntityPtr curve);
  void AddWireFrame(ZUNOJTBrepData* wireFrame);
  void SetLSGData(ZUNOJTLSGData* lsg);
  void SetName(ZUNOString name);
  void SetNumberOfBodies(int count);
  // The argument is left unchanged without a model.
  void GetComponentName(ZUNOString& name) const;
  void GetTrimmedName(MbString* text, ZUNOString& out);
  bool GetFlagLSGFromFile();
  bool IsMonolithicFile();

  // From the PMI meta data; 0 and nothing while there is none.
  int GetNumberofFreePoints() const;
  void GetOwnerPointAt(int index, ZUNOPoint3D& point) const;

  // Loads the shape LODs through the reader, then hands out the model's
  // visual-entity tree; the reader's result. 0x1000001 when the model or the
  // reader is missing.
  ZUNOResult ProcessVisualization(ZUNOJTVisualEntityHandle& entity);
  ZUNOResult ProcessLumvex(ZUNOJTVisualEntityHandle& entity);

  // Documents alive in the process (tests only).
  static unsigned LiveDocumentsForTest();

protected:
  // The rows both document kinds share.
  ZUNOResult GetQuorlanExportBaseRep(ZUNORepType type, ZUNORepresentation*& representation);
  bool IsVisualizationSupported() const { return !IsAssemblyDocument(); }
  // Loads the export representation of (library, factory) for this document.
  ZUNOResult LoadExportRep(const char* library, const char* factory, ZUNORepresentation*& representation);

private:
  bool IsAssemblyDocument() const;
  void Attach();
  ZUNOResult LoadHeader();
  ZUNOResult RebuildFromSnapshot(ZUNOJTMultiProcStruct& snapshot);
  ZUNOResult SetUnit(ZUNOString unit);
  // The scene graph's unit text; 0x1000001 without scene graph or model.
  ZUNOResult SetUnitFromLSGData();

  bool readerMode_;
  bool writerMode_;
  ZUNOJTDataDoc* model_ = nullptr;
  ZUNOConverter* context_ = nullptr;
  int32_t unit_ = 0;
  ZUNOJTReaderFile* reader_ = nullptr;
  bool ownsReader_ = true;
  bool deleteModel_ = true;
  bool root_ = true;
  ZUNOJTMetaData* pmiData_ = nullptr;
};
