// Reader over a JT file through the host's buffered file buffer; also the
// object that drives the parse of one file. Reads are bounded by the file
// length (see ZUNOJTReader); GetSize still answers -1 and GetUCharPointer null.
#pragma once
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ZUNODefaultBinaryBuffer.h"
#include "ZUNODynamicArray.h"
#include "ZUNOFile.h"
#include "ZUNOFilePath.h"
#include "ZUNOHashList.h"
#include "ZUNOJTHeader.h"
#include "ZUNOJTGUIDKey.h"
#include "ZUNOJTReader.h"

struct ZUNOJTCADTag;
class ZUNOTemporaryFile;
class ZUNOJTData;
class ZUNOJTBaseNodeData;
class ZUNOJTDataDoc;
class ZUNOJTMetaData;
class ZUNOJTMultiProcStruct;
class ZUNOJTReaderMemory;
class ZUNOJTShapeLOD;

class ZUNOJT_EXPORT ZUNOJTReaderFile : public ZUNOJTReader {
public:
  // One late-loaded meta-data segment: its file offset and GUID.
  struct MetaDataSegment {
    uint64_t offset;
    _GUID guid;
  };

  // Does not open the file; first is kept but not consulted, quiet silences
  // the summary row of the parse.
  ZUNOJTReaderFile(const ZUNOFileHandle& file, bool first, bool quiet);
  // The reader owns its CAD tags, meta data and memory readers.
  ZUNOJTReaderFile(const ZUNOJTReaderFile&) = delete;
  ZUNOJTReaderFile& operator=(const ZUNOJTReaderFile&) = delete;
  ~ZUNOJTReaderFile() override;

  // Opens the host buffer (little-endian); false when one is already open.
  bool GetBinaryBuffer();
  // Drops the open buffer, if any.
  void ReleaseBinaryBuffer();

  int ReadInt32() override;
  int ReadInt16() override;
  uint16_t ReadUInt16() override;
  uint32_t ReadUInt32() override;
  int64_t ReadInt64() override;
  uint64_t ReadUInt64() override;
  float ReadSingle() override;
  double ReadDouble() override;
  char ReadChar() override;
  char* ReadChars(int n) override;
  unsigned char ReadByte() override;
  unsigned char* ReadBytes(int n) override;
  void ReadBytesMemCpy(int n, void* dest) override;
  void Seek(uint64_t position) override;
  uint64_t Tell() override;

  uint64_t GetRemaining() override;
  // The file length (0 while no buffer is open).
  uint64_t GetLength() override;

  // Reads a new header (replacing any earlier one) and applies the version
  // gate: JT 8.0 to 10.7, later versions only with ZUNOEnableLatestVersion.
  // info.version takes the version word, also when the file is refused.
  // Refusals: 0x1000014 (version, with its error event), 0x1000004
  // (big-endian), 0x1000015 (shorter than its header).
  ZUNOResult ReadHeader(HeaderInfo& info);
  // ReadHeader, then, only when it succeeded, ReadTOCEntryDataCollection.
  ZUNOResult ReadHeaderAndTOCEntry(HeaderInfo& info);
  // Reads the table at the header's offset into a new table held by the
  // reader. An offset outside the file or a table that does not fit in it:
  // 0x1000001 and no table.
  ZUNOResult ReadTOCEntryDataCollection();

  // Reads the file into the model: header, table of contents, then the
  // segments (scene graph first, with the external files of its partitions;
  // then PMI and meta data; the rest is indexed for later loading) and the
  // file's row in the information log. A refused header or table answers its
  // result and reads no segment. No model: 0x1000001. Decoding failures are
  // thrown (Zk_Exception) to the caller.
  ZUNOResult Parse(ZUNOJTDataDoc* model);
  // The segment pass; it indexes the table once per reader.
  void ReadSegment(ZUNOJTDataDoc* model);

  // File-structure dump: the node's block at depth tabs and then, below it,
  // the blocks of its children (an instance's instanced node; nothing below
  // a part). Nothing for a null stream or node; a node met again on its own
  // path is written without its children.
  void PrintFileStructure(ZUNOJTBaseNodeData* node, FILE* stream, int depth);
  // The node's block only.
  void DumpinFile(FILE* stream, ZUNOJTBaseNodeData* node, int depth);
  void PrintTab(FILE* stream, int n);

  // Late-loaded property meta data. Nothing is read while the option
  // TranslateUserDefinedAttributes is unregistered or 0, nor for null
  // arguments. A segment that lies outside the file is skipped; one whose
  // reading fails fires its error event and is dropped.
  //
  // Reads the listed meta-data segments into the GUID-to-meta-data map, once
  // per reader (a filled map returns at once); nothing in a child process. A
  // GUID met again keeps its first object.
  void PopulateGUIDVsMetaData();
  // Appends to the model's meta-data list one object per (GUID, name) pair
  // the model holds whose GUID has a table-of-contents entry; on a Part
  // document the pairs of the product structure down to the parts are
  // collected first. A second call appends again.
  void ProcessJTMetaData(ZUNOJTDataDoc* model);
  // Collects the pairs of the node and, through instances and below every
  // other node but a part, of what lies under it. A node met again on its
  // own path ends that path.
  void ProcessPartJTMetaData(ZUNOJTBaseNodeData* node, ZUNOJTDataDoc& model);
  // Gives the user properties of the product structure below an instance
  // or partition to their nodes, once per child node (its processed flag).
  void ProcessAssemblyMetaData(ZUNOJTBaseNodeData* node);
  void ProcessAssemblyMetaNodeData(ZUNOJTBaseNodeData* parent, ZUNOJTBaseNodeData* node);

  // On-demand shape loading: one level of detail per part (the option
  // LODIdentifier; out of range selects the first), each listed segment read
  // whole into memory and its shape LOD element into a ZUNOJTShapeLOD, one
  // shape group per part in the model. Once per model and kind: a loaded
  // model answers 0 at once. The first load reads every listed segment in
  // one pass over the file (one open, file-offset order); later loads read
  // each segment again on its own. A GUID without table-of-contents entry or
  // a segment that cannot be read: 0x1000001, the groups loaded so far
  // stay, the processed flag stays unset. A shape LOD whose reading fails
  // fires the error event and is dropped; loading goes on. Stage and entity
  // events ("Visualization Load" / "JT Visualization Load") are fired.
  ZUNOResult ProcessVisualization(ZUNOJTDataDoc* model);
  // The same with "Lumvex Load" / "JT Lumvex Load", its own processed flag,
  // and the vertex data kept as byte buffers.
  ZUNOResult ProcessLumvex(ZUNOJTDataDoc* model);

  // JT B-rep (type 2) and wireframe (type 18, unless TranslateFreeCurves is
  // registered and off) segments of guids read into the model, each with its
  // CAD tag stored under its segment GUID; a segment whose reading fails fires
  // the error event and is dropped. After a read, the visualization is loaded
  // and linked once, then the scene-graph attributes are applied.
  void ProcessJTBrep(ZUNOJTData* model, ZUNODynamicArray<_GUID> guids);
  // XT B-rep loading. For each GUID of type 17 or 30 with a table entry (in
  // order): the GUID is appended to written, and the element's XT bytes go to
  // a new temporary file, listed in files (owned by the caller) when written.
  // The visualization is loaded and linked once when a file was listed.
  void ProcessXTBrep(ZUNOJTDataDoc* model, ZUNODynamicArray<_GUID> guids, ZUNODynamicArray<ZUNOTemporaryFile*>& files,
                     ZUNODynamicArray<_GUID> written);
  // The reader stands after the segment header of guid's segment. True and
  // the file listed when its XT data was written in full (or a body-identifier
  // list was read); otherwise the temporary file is removed and deleted.
  bool ProcessXTData(_GUID& guid, ZUNODynamicArray<ZUNOTemporaryFile*>& files);
  // True when a GUID has segment type 17 (multi-XT does not count).
  bool HasXTBrep(ZUNODynamicArray<_GUID>& guids);
  // Stops once both are found.
  void HasXTBrepJTBrep(ZUNODynamicArray<_GUID>& guids, bool& xt, bool& jt);
  // 1 JT B-rep or wireframe, 2 XT B-rep, 0 otherwise or absent.
  int IsJTOrXTBrep(_GUID& guid);
  // The first GUID present in the segment-type map decides; none present: 0.
  int IsJTOrXTBrep(ZUNODynamicArray<_GUID>& guids);
  // Per-body face colours of the root's shape groups into the model, which
  // is then marked visualization-processed. A root without children: 0x1000001.
  ZUNOResult LinkJTBrepAndVisualization(ZUNOJTVisualEntityHandle& root, ZUNOJTDataDoc* model);

  // Identifier maps. The getters leave the output untouched for an absent key.
  // Appends every GUID of every list, in order, to the flat shape-GUID list.
  void AddShapeGUIDs(std::vector<std::vector<_GUID>>& lists);
  // A name already present keeps its first array.
  void AddToPnameGUIDMap(ZUNOString& name, ZUNODynamicArray<_GUID>& guids);
  void GetGUIDFromPName(const ZUNOString& name, ZUNODynamicArray<_GUID>& guids) const {
    partNameToShapeGuids_.Find(name, guids);
  }
  // The reader keeps ownership of the record.
  void GetCADTagFromGUID(const _GUID& guid, ZUNOJTCADTag*& tag) const {
    if (const std::unique_ptr<ZUNOJTCADTag>* held = guidToCADTag_.Lookup(guid)) tag = held->get();
  }
  void GetBodyIDFromGUID(const _GUID& guid, ZUNOHashList<int>& ids) const { guidToBodyIds_.Find(guid, ids); }

  // Adds to the snapshot what this reader knows of the segments it names:
  // the table-of-contents entries and segment types of its B-rep, shape and
  // meta-data GUIDs, and (when it names B-reps) the part-name map and the
  // meta-data segment records of those B-reps. GUIDs the reader does not
  // know add nothing. root is neither read nor written.
  void getJTReaderData(ZUNOJTBaseNodeData*& root, ZUNOJTMultiProcStruct& snapshot);
  // Makes this reader and the model ready for on-demand loading from the
  // snapshot, without reading the table of contents: opens the file named by
  // the model's header file name, reads its header into the model, sets the
  // unit from the snapshot's unit name, appends the snapshot's entries to the
  // table (indexed after the entries already there) and takes its maps and
  // shape GUIDs. Null snapshot or model: 0x1000001. A file that cannot be
  // opened: 0x1000002; a refused header: the refusal's code. On failure
  // nothing of the snapshot is installed.
  ZUNOResult setJTReaderData(ZUNOJTMultiProcStruct* snapshot, ZUNOJTDataDoc* model);

  const ZUNOFilePath& GetFilePath() const { return filePath_; }
  const ZUNOFileHandle& GetFileHandle() const { return fileHandle_; }
  bool IsFirst() const { return first_; }
  bool IsQuiet() const { return quiet_; }
  const std::vector<MetaDataSegment>& GetMetaDataSegments() const { return metaDataSegments_; }
  const std::vector<_GUID>& GetShapeLODGuids() const { return shapeLODGuids_; }
  // The segment-GUID maps the pass fills; false and out untouched when absent.
  bool GetSegmentTocIndex(const _GUID& guid, int& index) const { return segmentGuidToTocIndex_.Find(guid, index); }
  bool GetSegmentType(const _GUID& guid, int& type) const { return segmentGuidToType_.Find(guid, type); }
  int GetIndexedSegmentCount() const { return segmentGuidToTocIndex_.GetSize(); }

private:
  friend struct ZUNOJTReaderFileTestAccess;

  void ReadLSGSegment(int segmentType, ZUNOJTDataDoc* model);

  // Deletes the memory readers of the loaded-segment map and clears it.
  void CleanGUIDMemMap();
  ZUNOResult LoadShapeLODs(ZUNOJTDataDoc* model, bool lumvex);
  // Narrows the model's shape-GUID lists to the chosen level of detail.
  ZUNOResult ProcessShapeGUIDs(ZUNOJTDataDoc* model);
  void CreateMemoryArraysForViz();
  void PopulateIndexVsGUIDMap();
  // A reader over the segment's bytes (its length bounded by the file), or
  // null: index outside the table, the file not opened, a segment past the
  // end of the file or larger than a memory reader holds, nothing read.
  // Without a file pointer the file is opened and closed here.
  ZUNOJTReaderMemory* CreateMemoryReaderForSegment(int& index, FILE* file);
  ZUNOJTShapeLODHandle ReadLODSegment(_GUID& guid, ZUNOJTReader* reader);
  ZUNOJTShapeLODHandle ReadLODLumvexSegment(_GUID& guid, ZUNOJTReader* reader);
  ZUNOJTShapeLODHandle ReadShapeLODSegment(_GUID& guid, ZUNOJTReader* reader, bool bytesMode);
  // Appends the per-face colour values of the entity's mesh (see
  // JTFaceColours.h); the mesh's result, 0x1000001 for an empty handle.
  ZUNOResult RestoreMeshes(ZUNOJTVisualEntityHandle& entity, std::vector<std::vector<unsigned short>>& colours);
  // Reads the late-loaded property meta data of the segment at offset into
  // a new object; null when the segment lies outside the file or its
  // reading failed (error event fired).
  ZUNOJTMetaData* ReadLateLoadedMetaDataAt(uint64_t offset, const ZUNOString* name);
  // The owner's (GUID, name) pairs that its reader holds meta data for give
  // their user properties to the owner or to the child.
  static void AttachMetaData(ZUNOJTBaseNodeData* owner, ZUNOJTBaseNodeData* child);
  // Reads the XT element at the reader's position and writes its XT bytes to
  // path. False when nothing was written in full (see ProcessXTData).
  bool WriteXTData(const ZUNOFilePath& path, const _GUID& guid);
  // Reads n bytes through the host buffer into dest; false (overrun) when short.
  bool ReadRaw(void* dest, uint64_t n);
  template <typename T, typename HostRead>
  T ReadPrimitive(HostRead read);

  ZUNOFilePath filePath_;
  ZUNOFileHandle fileHandle_;
  ZUNOJTGUIDMap<int> segmentGuidToTocIndex_;
  ZUNOJTGUIDMap<int> segmentGuidToType_;
  ZUNODefaultBinaryBufferHandle buffer_;
  bool first_;
  bool quiet_;
  std::vector<_GUID> shapeLODGuids_;
  ZUNOHashMap<ZUNOString, ZUNODynamicArray<_GUID>, ZUNOStringHash> partNameToShapeGuids_;
  ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTCADTag>> guidToCADTag_;
  ZUNOJTGUIDMap<ZUNOHashList<int>> guidToBodyIds_;
  std::vector<MetaDataSegment> metaDataSegments_;
  ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTMetaData>> guidToMetaData_;
  ZUNOJTGUIDMap<std::pair<ZUNOJTReaderMemory*, int>> guidToLoadedSegment_;  // readers owned
  std::map<int, _GUID> tocIndexToGuid_;
  // Makes the shape LODs of the loaders (tests put stand-ins here); null: ZUNOJTShapeLOD.
  ZUNOJTShapeLOD* (*makeShapeLOD_)(const _GUID& objectType, bool bytesMode) = nullptr;
};
