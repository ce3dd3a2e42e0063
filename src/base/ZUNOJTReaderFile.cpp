/*
 * Reads a JT file from disk: the header and table of contents first, then the scene graph, then
 * metadata, brep and shape segments as they are asked for. Parse leaves maps from segment GUID to
 * table index and to segment type; later calls look a GUID up there, seek to the entry's offset
 * and hand the work to helpers in the jt namespace. getJTReaderData and setJTReaderData move the
 * same tables to another reader through a snapshot, so that one need not walk the file. Methods
 * such as Parse open the shared buffer on demand and release it only if they opened it. Shape
 * segments go through memory readers instead of that buffer.
 */
#include "ZUNOJTReaderFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "JTBrepLoading.h"
#include "JTCheck.h"
#include "JTFaceColours.h"
#include "JTFormatConstants.h"
#include "JTHeaderReading.h"
#include "JTLateLoadedMetaData.h"
#include "JTShapeLoading.h"
#include "JTStructureDump.h"
#include "JTXTBrepFiles.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOFile.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTMultiProcStruct.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTolerance.h"
#include "ZUNOJTTools.h"
#include "ZUNOJTVisualEntity.h"
#include "ZUNONumFormatter.h"
#include "ZUNOOption.h"
#include "ZUNOTemporaryFile.h"

// Opens no buffer yet; buffer_ stays empty until GetBinaryBuffer is called.
ZUNOJTReaderFile::ZUNOJTReaderFile(const ZUNOFileHandle& file, bool first, bool quiet)
    : filePath_(file.GetFilePath()), fileHandle_(file), first_(first), quiet_(quiet) {}

ZUNOJTReaderFile::~ZUNOJTReaderFile() { CleanGUIDMemMap(); }

// The map holds raw pointers that this reader owns, so each memory reader is deleted before Clear
// drops the entries. Pointers taken from the map earlier are dangling after this call.
void ZUNOJTReaderFile::CleanGUIDMemMap() {
  guidToLoadedSegment_.ForEach([](const _GUID&, std::pair<ZUNOJTReaderMemory*, int>& entry) {
    delete entry.first;
    entry.first = nullptr;
  });
  guidToLoadedSegment_.Clear();
}

// Returns true only if this call created the buffer. Callers keep that answer and release the
// buffer only when it is true, so a method called while an outer one is reading does not close the
// outer one's buffer. True does not mean that the file could be opened; setJTReaderData asks
// IsOpen for that.
bool ZUNOJTReaderFile::GetBinaryBuffer() {
  if (buffer_.IsValid()) return false;
  // A separate file object from fileHandle_, which CreateMemoryArraysForViz and
  // CreateMemoryReaderForSegment open and close on their own.
  ZUNOFileHandle file(new ZUNOFile(fileHandle_.GetFileName()));
  ZUNODefaultBinaryBufferHandle buffer(new ZUNODefaultBinaryBuffer(file, false));
  buffer->SetEndianness(ZUNODefaultBinaryBuffer::kLittleEndian);
  buffer_ = buffer;
  return true;
}

void ZUNOJTReaderFile::ReleaseBinaryBuffer() {
  if (buffer_.IsValid()) buffer_ = ZUNODefaultBinaryBufferHandle();
}

ZUNOResult ZUNOJTReaderFile::ReadHeader(HeaderInfo& info) { return jt::ReadHeaderChecked(this, info); }

ZUNOResult ZUNOJTReaderFile::ReadHeaderAndTOCEntry(HeaderInfo& info) { return jt::ReadHeaderAndTOC(this, info); }

ZUNOResult ZUNOJTReaderFile::ReadTOCEntryDataCollection() { return jt::ReadTOCAtHeaderOffset(this); }

namespace {
// Unit codes by the plural unit name of a snapshot; "Yards" and every other
// name give 0, the code of a document without unit.
ZUNOUnit SnapshotUnitCode(const ZUNOString& name) {
  static const struct {
    const char* name;
    ZUNOUnit code;
  } kUnits[] = {{"Millimeters", ZUNOUnitMillimeter}, {"Centimeters", ZUNOUnitCentimeter}, {"Meters", ZUNOUnitMeter},
                {"Inches", ZUNOUnitInch},            {"Feet", ZUNOUnitFoot}};
  // The comparison ignores case, so "inches" and "Inches" both give ZUNOUnitInch.
  for (const auto& row : kUnits)
    if (name.equalsIgnoreCase(ZUNOString(row.name))) return row.code;
  return ZUNOUnitUnknown;
}
}  // namespace

// Copies into the snapshot the table entries and segment types of the GUIDs the snapshot already
// lists: its breps, its shape lists and its metadata names. The caller must therefore fill those
// lists first; with empty lists nothing is copied.
void ZUNOJTReaderFile::getJTReaderData(ZUNOJTBaseNodeData*& root, ZUNOJTMultiProcStruct& snapshot) {
  (void)root;
  const ZUNOJTTocSegment* toc = GetTocHandle().get();
  // A GUID without an index, or with an index the table does not hold, is passed over silently.
  // The entry's old index is not copied, because setJTReaderData numbers the entries anew.
  auto copyEntry = [&](const _GUID& guid) {
    int index = -1;
    if (!segmentGuidToTocIndex_.Find(guid, index)) return;
    TOCEntry entry;
    if (toc && toc->GetEntries().Get(index, entry)) snapshot.GetTocEntries().Add(ZUNOJTToc(entry));
  };
  auto copyType = [&](const _GUID& guid) {
    int type = 0;
    if (segmentGuidToType_.Find(guid, type)) snapshot.GetSegmentTypes().Insert(guid, type);
  };

  const ZUNODynamicArray<_GUID>& breps = snapshot.GetBrepSegmentIDs();
  std::vector<MetaDataSegment>& records = snapshot.GetMetaDataSegments();
  if (!breps.IsEmpty()) records.reserve(records.size() + metaDataSegments_.size());
  for (const _GUID& guid : breps) {
    copyEntry(guid);
    // Sits inside the loop, so the part name map is handed over only when the snapshot names at
    // least one brep segment; further rounds assign the same map again.
    snapshot.GetPartNameMap() = partNameToShapeGuids_;
    for (const MetaDataSegment& record : metaDataSegments_)
      if (record.guid == guid) records.push_back(record);
    copyType(guid);
  }
  for (const std::vector<_GUID>& list : snapshot.GetShapeGUIDLists())
    for (const _GUID& guid : list) {
      copyEntry(guid);
      copyType(guid);
    }
  for (const auto& pair : snapshot.GetMetaDataGUIDsVsName()) {
    copyEntry(pair.first);
    copyType(pair.first);
  }
}

// The receiving side of getJTReaderData: rebuilds the lookup tables from the snapshot instead of
// walking the file. Null arguments give kFailure, a file that is missing or does not open gives
// kNoObject, and a bad header returns its own result. All these exits come before the table of
// contents and the GUID maps are touched.
ZUNOResult ZUNOJTReaderFile::setJTReaderData(ZUNOJTMultiProcStruct* snapshot, ZUNOJTDataDoc* model) {
  if (!snapshot || !model) return jt::kFailure;
  HeaderInfo& info = model->GetHeaderInfo();
  filePath_ = ZUNOFilePath(info.fileName);
  // A reader kept from an earlier file would read that file's header and
  // segments at this file's offsets.
  if (!(fileHandle_.GetFileName() == info.fileName)) {
    // GetBinaryBuffer keeps a buffer that already exists, so the old file's buffer has to go
    // before the handle is changed.
    ReleaseBinaryBuffer();
    fileHandle_ = ZUNOFileHandle(new ZUNOFile(filePath_));
  }
  // The snapshot's offsets mean nothing without this file's header behind them.
  if (!fileHandle_->IsValidFile()) return jt::kNoObject;
  const bool opened = GetBinaryBuffer();
  if (!buffer_->IsOpen()) {
    if (opened) ReleaseBinaryBuffer();
    return jt::kNoObject;
  }
  const ZUNOResult header = ReadHeader(info);
  // Taken while the buffer is still open: GetLength returns 0 once it is released, and the table
  // would then be bounded by a size of 0.
  const uint64_t fileSize = GetLength();
  if (opened) ReleaseBinaryBuffer();
  if (!header.IsSuccess()) return header;

  info.units = snapshot->GetUnitName();
  ZUNOUnit unit = SnapshotUnitCode(snapshot->GetUnitName());
  model->SetUnit(unit);

  ZUNOJTTocSegmentHandle& toc = GetTocHandle();
  if (!toc.get()) toc = ZUNOJTTocSegmentHandle(new ZUNOJTTocSegment());
  // The loaders bound every entry by the file it is read from.
  toc->SetFileSize(fileSize);
  ZUNODynamicArray<TOCEntry>& entries = toc->GetEntries();
  // Numbering continues after entries already in the table, so each stored index equals the
  // entry's position in the array. With 3 entries present, the first one from the snapshot gets
  // index 3.
  int index = entries.GetSize();
  for (const ZUNOJTToc& e : snapshot->GetTocEntries()) {
    entries.Add(TOCEntry{e.segmentId, e.segmentOffset, e.segmentLength, e.segmentAttributes});
    segmentGuidToTocIndex_.Insert(e.segmentId, index);
    ++index;
  }
  // Types and part names replace what this reader held, while table entries and metadata records
  // are appended.
  segmentGuidToType_ = snapshot->GetSegmentTypes();
  partNameToShapeGuids_ = snapshot->GetPartNameMap();
  const std::vector<MetaDataSegment>& records = snapshot->GetMetaDataSegments();
  metaDataSegments_.reserve(metaDataSegments_.size() + records.size());
  metaDataSegments_.insert(metaDataSegments_.end(), records.begin(), records.end());

  // These three are derived from the tables just changed. They must be emptied because the methods
  // that fill them, PopulateIndexVsGUIDMap, CreateMemoryArraysForViz and ProcessShapeGUIDs, skip
  // their work when they find something there.
  shapeLODGuids_.clear();
  tocIndexToGuid_.clear();
  CleanGUIDMemMap();
  AddShapeGUIDs(snapshot->GetShapeGUIDLists());
  return jt::kOk;
}

// Gives 0 when no buffer is open, the same answer as for an empty file.
uint64_t ZUNOJTReaderFile::GetLength() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  return b ? b->GetFileSize() : 0;
}

// The comparison comes before the subtraction because both values are unsigned: offset 120 in a
// file of 100 bytes must give 0, not a huge number.
uint64_t ZUNOJTReaderFile::GetRemaining() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  if (!b) return 0;
  uint64_t size = b->GetFileSize(), at = b->GetOffset();
  return at < size ? size - at : 0;
}

// Does nothing without a buffer. Position 500 in a file of 100 bytes becomes 100, which leaves
// nothing to read.
void ZUNOJTReaderFile::Seek(uint64_t position) {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  if (!b) return;
  // Past the end: exhausted, the next read reports the overrun.
  b->SetOffsetExplicit(position < b->GetFileSize() ? position : b->GetFileSize());
}

uint64_t ZUNOJTReaderFile::Tell() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  return b ? b->GetOffset() : 0;
}

// Shared body of the fixed-size reads. A missing buffer, too few bytes or a failed host read marks
// the overrun and returns zero, so callers can't tell a stored 0 from a failure by the value
// alone.
template <typename T, typename HostRead>
T ZUNOJTReaderFile::ReadPrimitive(HostRead read) {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  T v{};
  // The offset is compared with the size first, since the subtraction after it would wrap for an
  // offset past the end. At offset 98 of 100, 2 bytes remain, so a 4-byte read is refused before
  // the buffer is touched.
  if (!b || b->GetOffset() > b->GetFileSize() || b->GetFileSize() - b->GetOffset() < sizeof(T) || read(*b, v) != 0) {
    MarkOverrun();
    return T{};
  }
  return v;
}

int ZUNOJTReaderFile::ReadInt32() {
  return ReadPrimitive<int32_t>([](ZUNODefaultBinaryBuffer& b, int32_t& v) { return b.ReadInt(v); });
}
int ZUNOJTReaderFile::ReadInt16() {
  return ReadPrimitive<int16_t>([](ZUNODefaultBinaryBuffer& b, int16_t& v) { return b.ReadShort(v); });
}
uint16_t ZUNOJTReaderFile::ReadUInt16() {
  return ReadPrimitive<uint16_t>([](ZUNODefaultBinaryBuffer& b, uint16_t& v) { return b.ReadUShort(v); });
}
uint32_t ZUNOJTReaderFile::ReadUInt32() {
  return ReadPrimitive<uint32_t>([](ZUNODefaultBinaryBuffer& b, uint32_t& v) { return b.ReadUInt(v); });
}
// Read as unsigned and then cast, which keeps the bit pattern: eight bytes of 0xFF become -1.
int64_t ZUNOJTReaderFile::ReadInt64() {
  return static_cast<int64_t>(
      ReadPrimitive<uint64_t>([](ZUNODefaultBinaryBuffer& b, uint64_t& v) { return b.ReadULngLng(v); }));
}
uint64_t ZUNOJTReaderFile::ReadUInt64() {
  return ReadPrimitive<uint64_t>([](ZUNODefaultBinaryBuffer& b, uint64_t& v) { return b.ReadULngLng(v); });
}
float ZUNOJTReaderFile::ReadSingle() {
  return ReadPrimitive<float>([](ZUNODefaultBinaryBuffer& b, float& v) { return b.ReadFloat(v); });
}
double ZUNOJTReaderFile::ReadDouble() {
  return ReadPrimitive<double>([](ZUNODefaultBinaryBuffer& b, double& v) { return b.ReadDouble(v); });
}
char ZUNOJTReaderFile::ReadChar() {
  return ReadPrimitive<char>([](ZUNODefaultBinaryBuffer& b, char& v) { return b.ReadChar(v); });
}
unsigned char ZUNOJTReaderFile::ReadByte() {
  return ReadPrimitive<unsigned char>([](ZUNODefaultBinaryBuffer& b, unsigned char& v) { return b.ReadUChar(v); });
}

// A count of 0 succeeds without touching the buffer; any other count needs buffer_ to be set,
// because it is dereferenced here without a test.
bool ZUNOJTReaderFile::ReadRaw(void* dest, uint64_t n) {
  if (n == 0) return true;
  if (buffer_->ReadBytes(dest, n) != 0) {
    MarkOverrun();
    return false;
  }
  return true;
}

// Returns a new block of n + 1 bytes ending in a zero, or null when CheckCount refuses n. If the
// read itself fails, the block is zeroed and still returned, so the caller sees an empty string
// and the overrun mark rather than stray memory.
char* ZUNOJTReaderFile::ReadChars(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  char* out = static_cast<char*>(JTMemoryAlloc(static_cast<uint64_t>(n) + 1));
  if (!ReadRaw(out, static_cast<uint64_t>(n))) std::memset(out, 0, static_cast<size_t>(n));
  out[n] = 0;
  return out;
}

// Works like ReadChars but without the closing zero, so the result must not be treated as a
// string.
unsigned char* ZUNOJTReaderFile::ReadBytes(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  unsigned char* out = static_cast<unsigned char*>(JTMemoryAlloc(static_cast<uint64_t>(n)));
  if (!ReadRaw(out, static_cast<uint64_t>(n))) std::memset(out, 0, static_cast<size_t>(n));
  return out;
}

// The caller provides at least n bytes at dest. When dest is null or the count is refused, dest is
// left as it was.
void ZUNOJTReaderFile::ReadBytesMemCpy(int n, void* dest) {
  if (!dest || !CheckCount(n, 1)) return;
  ReadRaw(dest, static_cast<uint64_t>(n));
}

// Flattens the lists into shapeLODGuids_ in their order, appending to what is there and keeping
// duplicates.
void ZUNOJTReaderFile::AddShapeGUIDs(std::vector<std::vector<_GUID>>& lists) {
  for (const auto& list : lists) shapeLODGuids_.insert(shapeLODGuids_.end(), list.begin(), list.end());
}

void ZUNOJTReaderFile::AddToPnameGUIDMap(ZUNOString& name, ZUNODynamicArray<_GUID>& guids) {
  partNameToShapeGuids_.Insert(name, guids);
}

ZUNOJTMetaData* ZUNOJTReaderFile::ReadLateLoadedMetaDataAt(uint64_t offset, const ZUNOString* name) {
  return jt::ReadLateLoadedMetaDataAt(this, offset, name);
}

// Fills the map that AttachMetaData looks up, so it has to run before the assembly metadata
// methods. It does nothing if the map already has entries, in a child process, or when user
// defined attributes are switched off. Segments whose metadata can't be read are left out of the
// map.
void ZUNOJTReaderFile::PopulateGUIDVsMetaData() {
  if (!guidToMetaData_.IsEmpty() || ZUNOMProcSystemBase::IsChildProcess() || !jt::UserDefinedAttributesOn()) return;
  const bool opened = GetBinaryBuffer();
  for (const MetaDataSegment& segment : metaDataSegments_) {
    std::unique_ptr<ZUNOJTMetaData> meta(ReadLateLoadedMetaDataAt(segment.offset, nullptr));
    // The first object of a GUID stays.
    if (meta) guidToMetaData_.Insert(segment.guid, std::move(meta));
  }
  if (opened) ReleaseBinaryBuffer();
}

namespace {
const char kRuler[] =
    "==============================================================================================\n";
// sizeof also counts the terminating zero of the literal: 94 signs, one line feed and one zero
// make 96.
static_assert(sizeof kRuler == 94 + 2, "the ruler is 94 '=' and a line feed");
const char kColumnHeader[] =
    "JTBrep\t| XTBrep\t| Wireframe\t| Visualization\t| Assembly |STT\t|STEPBrep\t|AEC\t| File Names\n";

// The columns of the summary row, in print order.
enum Column { kJTBrep, kXTBrep, kWireframe, kVisualization, kAssembly, kSTT, kSTEPBrep, kAEC, kColumns };
}  // namespace

// Reads header, table of contents and segments in that order. The returned result covers the first
// two only, since ReadSegment reports nothing back.
ZUNOResult ZUNOJTReaderFile::Parse(ZUNOJTDataDoc* model) {
  if (!model) return jt::kFailure;
  bool opened = GetBinaryBuffer();
  // Progress events are fired for the root document alone, so nested documents do not start stages
  // of their own here.
  bool active = model->IsRootDocument() && ZUNOIxoSystem::IsActivated();
  ZUNOConversionStageEvent stage(ZUNOString("InitializingJTData"), 1, 0.1, true);
  if (active) KELMEventBus::Fire(stage);

  ZUNOResult result = jt::kOk;
  ZUNOResult part = jt::kOk;
  part &= ReadHeader(model->GetHeaderInfo());
  // The position of the table comes from the header, so it is read only after the header
  // succeeded.
  if (part.IsSuccess()) part &= ReadTOCEntryDataCollection();
  result &= part;

  if (active) {
    ZUNOStartTranslateRepairEvent::Fire(ZUNOString("InitializingJTData"), ZUNOString("Assembly"), 1);
    stage.SetFinished();
    KELMEventBus::Fire(stage);
  }
  if (result.GetCode() == jt::kOk) ReadSegment(model);
  if (opened && buffer_.IsValid()) buffer_ = ZUNODefaultBinaryBufferHandle();
  return result;
}

// Works in two steps: it loads the scene graph if the model has none, then visits every table
// entry once to record its GUID and type. Metadata and, for some files, PMI are read during the
// walk; for breps only the GUIDs are noted, and ProcessJTBrep or ProcessXTBrep read them later.
void ZUNOJTReaderFile::ReadSegment(ZUNOJTDataDoc* model) {
  if (!model) return;
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  int type = 0, length = 0;
  _GUID guid;
  // Without an entry for the scene graph there is no offset to go to.
  if (!model->GetLSGData() && toc && toc->HasLSGOffset()) {
    Seek(toc->GetLSGOffset());
    ZUNOJTTools::ReadSegHeader(this, type, length, guid);
    ReadLSGSegment(type, model);
  }
  // A filled index map means that the entries were walked before or came from a snapshot; a second
  // walk would add the metadata to the model twice.
  if (!segmentGuidToTocIndex_.IsEmpty()) return;

  const int count = toc ? toc->GetEntryCount() : 0;
  // Has to be read after ReadLSGSegment, which sets the document type to "Part" or "Assembly".
  const bool isPart = model->GetHeaderInfo().documentType == ZUNOString("Part");
  const bool root = model->IsRootDocument();
  if (root && !quiet_) {
    ZUNOInfo::PrintfAsItIs(kRuler);
    ZUNOInfo::PrintfAsItIs(kColumnHeader);
    ZUNOInfo::PrintfAsItIs(kRuler);
  }
  const bool readPMI = (isPart || model->IsMonolithicFile()) && GetMajorVersion() >= 10 && GetMinorVersion() >= 2;
  char column[kColumns];
  // Every column starts as 'N' and turns to 'Y' when a segment of its kind is met.
  std::fill(column, column + kColumns, 'N');
  ZUNODynamicArray<_GUID> brepIds;
  int pastTheEnd = 0;
  for (int i = 0; i < count; ++i) {
    // An entry whose segment header lies past the end names no segment.
    if (!toc->IsEntryUsable(i)) {
      ++pastTheEnd;
      continue;
    }
    const TOCEntry& entry = toc->GetEntries()[i];
    Seek(entry.segmentOffset);
    // The GUID and type used as keys come from the segment's own header, not from the table entry.
    // Reading the header also moves the reader on to the segment's content, where the metadata
    // reads below continue.
    ZUNOJTTools::ReadSegHeader(this, type, length, guid);
    segmentGuidToTocIndex_.Insert(guid, i);
    segmentGuidToType_.Insert(guid, type);
    switch (type) {
      // The scene graph was handled before the loop, so here the entry is only indexed.
      case jt::kSegmentLSG:
        break;
      case jt::kSegmentJTBrep:
        brepIds.Add(guid);
        column[kJTBrep] = 'Y';
        break;
      case jt::kSegmentPMI:
        if (readPMI) {
          std::unique_ptr<ZUNOJTMetaData> pmi(new ZUNOJTMetaData());
          ZUNOJTTools::ReadMetaData(this, pmi.get());
          // Without a single PMI entity the object is dropped by its unique_ptr. Otherwise the
          // model receives it, and every property name is mapped to that same object.
          if (pmi->GetPMIEntsCount() >= 1) {
            ZUNOJTMetaData* kept = pmi.release();
            model->AddMetaData(kept);
            for (ZUNOString& name : kept->propertyNames) model->SetPropertyNameVsMetaDataMap(name, kept);
          }
        }
        break;
      case jt::kSegmentMetaData: {
        ZUNOString name = model->GetCompName();
        std::unique_ptr<ZUNOJTMetaData> meta(new ZUNOJTMetaData());
        meta->SetName(name);
        ZUNOJTTools::ReadMetaData(this, meta.get());
        model->AddMetaData(meta.release());
        // Remembers where the segment starts, so that PopulateGUIDVsMetaData can read it again by
        // offset later.
        metaDataSegments_.push_back({entry.segmentOffset, guid});
        break;
      }
      // Both XT kinds share one column and join the brep list. The STT, AEC and STEP kinds further
      // down set only their column and are not added to that list.
      case jt::kSegmentXTBrep:
      case jt::kSegmentMultiXTBrep:
        brepIds.Add(guid);
        column[kXTBrep] = 'Y';
        break;
      case jt::kSegmentWireframe:
        brepIds.Add(guid);
        column[kWireframe] = 'Y';
        break;
      case jt::kSegmentSTT:
        column[kSTT] = 'Y';
        break;
      case jt::kSegmentAEC:
        column[kAEC] = 'Y';
        break;
      case jt::kSegmentSTEPBrep:
        column[kSTEPBrep] = 'Y';
        break;
      default:
        // Shape LOD segments have a range of type codes, hence a test of both ends instead of a
        // case; types outside the range are indexed but set no column.
        if (type >= jt::kSegmentFirstShapeLOD && type <= jt::kSegmentLastShapeLOD) column[kVisualization] = 'Y';
        break;
    }
  }
  if (pastTheEnd > 0)
    ZUNOWarning::Printf("Table of contents entries past the end of the file, dropped: %d\n", pastTheEnd);
  // Orders the records by file offset, so later reads move forward through the file; records with
  // equal offsets keep their order.
  std::stable_sort(metaDataSegments_.begin(), metaDataSegments_.end(),
                   [](const MetaDataSegment& a, const MetaDataSegment& b) { return a.offset < b.offset; });
  // Anything that is not a part counts as an assembly. Only a part passes its brep GUIDs to the
  // model; for an assembly the collected list is discarded.
  column[kAssembly] = 'Y';
  if (isPart) {
    for (const _GUID& id : brepIds) model->GetBrepSegmentIDs().Add(id);
    column[kAssembly] = 'N';
  }
  if (!quiet_) {
    // The wide string is kept in a local variable because the pointer from c_str must stay valid
    // during the print call.
    std::wstring name = filePath_.GetName().toWide();
    ZUNOInfo::PrintfAsItIs("%c\t| %c\t\t| %c\t\t| %c\t\t| %c\t   | %c\t| %c\t\t| %c\t| %ls\n", column[kJTBrep],
                           column[kXTBrep], column[kWireframe], column[kVisualization], column[kAssembly],
                           column[kSTT], column[kSTEPBrep], column[kAEC], name.c_str());
    if (root) ZUNOInfo::PrintfAsItIs(kRuler);
  }
}

// Loads the scene graph, builds its node tree, resolves the files it refers to, and settles
// whether the document is a part or an assembly. Expects the reader to stand just past the segment
// header, as ReadSegment leaves it.
void ZUNOJTReaderFile::ReadLSGSegment(int segmentType, ZUNOJTDataDoc* model) {
  if (!model) return;
  std::unique_ptr<ZUNOJTLSGData> owned(new ZUNOJTLSGData());
  ZUNOJTToolsProgressTrackingInfo progress = ZUNOJTTools::ReadData(this, nullptr, owned.get(), segmentType);
  // The model takes the object over; the plain pointer stays in use below. Until this point the
  // unique_ptr frees it if reading throws.
  ZUNOJTLSGData* lsg = owned.release();
  model->SetLSGData(lsg);

  // A reference to the model's own pointer, so the map created below is stored in the model.
  std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& map = model->GetFilePathVsDocumentMap();
  if (!model->IsRootDocument()) {
    // The value -1 marks a nested document for BuildLSGTree and also keeps the stage event below
    // from firing, as that needs at least one partition.
    progress.partitionCount = -1;
  } else if (progress.partitionCount >= 1 && !map) {
    // Even one partition may lead to files that name this one again; the
    // shared map lets every nested document see what was opened.
    map = std::make_shared<ZUNOJTFilePathVsJTDocumentMap>(progress.partitionCount);
  }
  lsg->BuildLSGTree(progress);
  ZUNOJTBaseNodeData* root = lsg->GetRoot();
  if (!root) return;
  root->SetJTReader(this);
  root->SetJTDataDoc(model);
  HeaderInfo& header = model->GetHeaderInfo();
  // "Part" is the default during the structure build; it changes to "Assembly" further down only
  // if the assembly flag survives the checks.
  header.documentType = ZUNOString("Part");

  ZUNOConversionStageEvent stage(ZUNOString("Product Structure Build"), progress.partitionCount,
                                 progress.partCount < 1 ? 0.85 : 0.05, true);
  const bool fired = progress.partitionCount >= 1 && ZUNOIxoSystem::IsActivated();
  if (fired) KELMEventBus::Fire(stage);

  ZUNOFilePath file = filePath_;
  root->BuildVerifiedStructure(file, map);
  // Must follow the structure build, which still uses the map through the reference taken above.
  model->ReleaseFilePathMapIfRoot();

  auto* group = dynamic_cast<ZUNOJTGroupNodeData*>(root);
  // The position must be above 0, so the name "pump.asm", with the match at 4, makes an assembly,
  // while a name whose only match is at 0 does not.
  if (root->GetAssemblyFlag() == 0 && root->GetNameAtom() &&
      root->GetNameAtom()->GetValue().lastIndexOf(ZUNOString(".asm")) > 0)
    root->SetAssemblyFlag(1);
  bool lodDetails = root->GetAssemblyFlag() == 0;
  if (root->GetAssemblyFlag() == 1) {
    // A flagged root is turned back into a part when the group's sub node check succeeds, and it
    // then gets LOD details like any other part.
    if (group && group->CheckForSubNodeProperty()) {
      root->SetAssemblyFlag(0);
      lodDetails = true;
    } else {
      header.documentType = ZUNOString("Assembly");
    }
  }
  // LOD details are collected only for a part whose root is a group node; for other roots the
  // header's LOD fields are not set here.
  if (lodDetails && group) {
    ZUNODynamicArray<ZUNOString> angular, segLength, chordal;
    int count = 0, current = 0;
    // The header stores both numbers as text, so they are formatted with the "C" locale name
    // instead of the user's settings.
    if (group->GetNumberOfLODs(count, current, angular, segLength, chordal)) {
      ZUNONumFormatter format("C");
      header.lodCount = format.FormatInt(count);
      header.currentLodId = format.FormatInt(current);
      model->AddLODInfoDetails(angular, segLength, chordal);
    }
  }
  if (fired) {
    stage.SetFinished();
    KELMEventBus::Fire(stage);
  }
  if (jt::GetSwitches().enableDump == 3) jt::WriteFileStructure(filePath_, root);
  // Not reached when the graph has no root, because the method returns earlier in that case.
  ZUNOJTTolerance::SetEpsType(lsg->GetUnits());
}

void ZUNOJTReaderFile::PrintTab(FILE* stream, int n) { jt::PrintTabs(stream, n); }

void ZUNOJTReaderFile::DumpinFile(FILE* stream, ZUNOJTBaseNodeData* node, int depth) { jt::DumpNode(stream, node, depth); }

void ZUNOJTReaderFile::PrintFileStructure(ZUNOJTBaseNodeData* node, FILE* stream, int depth) {
  jt::PrintFileStructure(node, stream, depth);
}

// Works in two passes: for a part it first collects metadata GUIDs and names from the nodes, then
// loads each listed segment into the model. The second pass runs for every document type, on
// whatever the model's list already holds.
void ZUNOJTReaderFile::ProcessJTMetaData(ZUNOJTDataDoc* model) {
  if (!model || !jt::UserDefinedAttributesOn()) return;
  ZUNOString type;
  model->GetDocumentType(type);
  ZUNOJTLSGData* lsg = model->GetLSGData();
  ZUNOJTBaseNodeData* root = lsg ? lsg->GetRoot() : nullptr;
  if (type == ZUNOString("Part") && root) {
    model->AddMetaDataGUIDsVsName(*root);
    // An instance root is followed to its child, and a part root has already been covered by the
    // line above. For other roots each direct child is visited.
    if (root->GetNodeType() == jt::kNodeInstance) {
      ProcessPartJTMetaData(static_cast<ZUNOJTInstanceNodeData*>(root)->GetChild(), *model);
    } else if (root->GetNodeType() != jt::kNodePart) {
      for (int i = 0, n = root->GetChildCount(); i < n; ++i) ProcessPartJTMetaData(root->GetChildAt(i), *model);
    }
  }
  const bool opened = GetBinaryBuffer();
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  for (const auto& pair : model->GetMetaDataGUIDsVsName()) {
    int index = -1;
    // The index is checked at both ends before use, since the map and the table are filled
    // separately; GUIDs that fail are skipped and the rest still load.
    if (!toc || !segmentGuidToTocIndex_.Find(pair.first, index) || index < 0 || index >= toc->GetEntryCount())
      continue;
    if (ZUNOJTMetaData* meta = ReadLateLoadedMetaDataAt(toc->GetEntries()[index].segmentOffset, &pair.second))
      model->AddMetaData(meta);
  }
  if (opened && buffer_.IsValid()) buffer_ = ZUNODefaultBinaryBufferHandle();
}

void ZUNOJTReaderFile::ProcessPartJTMetaData(ZUNOJTBaseNodeData* node, ZUNOJTDataDoc& model) {
  jt::CollectPartMetaData(node, model);
}

// Hands the properties of the owner's metadata GUIDs to a node. The lookup uses the owner's reader
// rather than this one, as the owner may belong to another file. Nothing is attached unless
// PopulateGUIDVsMetaData has filled that reader's map.
void ZUNOJTReaderFile::AttachMetaData(ZUNOJTBaseNodeData* owner, ZUNOJTBaseNodeData* child) {
  ZUNOJTReaderFile* reader = owner->GetJTReader();
  if (!reader) return;
  // The properties go to the child only when the owner is not a partition and the child is a meta
  // node; in all other cases the owner receives them.
  const bool onOwner = owner->GetNodeType() == jt::kNodePartition || child->GetNodeType() != jt::kNodeMeta;
  for (const auto& pair : owner->GetMetaDataGUIDsVsName()) {
    const std::unique_ptr<ZUNOJTMetaData>* held = reader->guidToMetaData_.Lookup(pair.first);
    if (!held || !*held) continue;
    ZUNOJTMetaData* meta = held->get();
    meta->SetName(pair.second);
    ZUNOPropertyContainerHandle properties;
    meta->GetJTUserProperties(properties);
    (onOwner ? owner : child)->SetNodeDefUserProperties(properties);
  }
}

// Handles the direct children of an instance or partition node and does not descend further. A
// child that is a partition acts as its own owner, otherwise the given node does.
void ZUNOJTReaderFile::ProcessAssemblyMetaData(ZUNOJTBaseNodeData* node) {
  if (!node) return;
  const int type = node->GetNodeType();
  if (type == jt::kNodeInstance) {
    ZUNOJTBaseNodeData* child = static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild();
    if (!child || child->IsMetaDataProcessed()) return;
    // Set before attaching, so a child shared by several instances is handled at the first visit
    // and skipped at later ones.
    child->SetMetaDataIsProcessed(true);
    AttachMetaData(child->GetNodeType() == jt::kNodePartition ? child : node, child);
  } else if (type == jt::kNodePartition) {
    for (int i = 0, n = node->GetChildCount(); i < n; ++i) {
      ZUNOJTBaseNodeData* child = node->GetChildAt(i);
      if (!child || child->IsMetaDataProcessed()) continue;
      child->SetMetaDataIsProcessed(true);
      AttachMetaData(child->GetNodeType() == jt::kNodePartition ? child : node, child);
    }
  }
}

// Applies the same owner rule as ProcessAssemblyMetaData to one parent and child that the caller
// has already paired.
void ZUNOJTReaderFile::ProcessAssemblyMetaNodeData(ZUNOJTBaseNodeData* parent, ZUNOJTBaseNodeData* node) {
  if (!parent || !node || node->IsMetaDataProcessed()) return;
  node->SetMetaDataIsProcessed(true);
  AttachMetaData(node->GetNodeType() == jt::kNodePartition ? node : parent, node);
}

ZUNOResult ZUNOJTReaderFile::RestoreMeshes(ZUNOJTVisualEntityHandle& entity,
                                           std::vector<std::vector<unsigned short>>& colours) {
  return jt::AppendEntityFaceColours(entity, colours);
}

ZUNOResult ZUNOJTReaderFile::ProcessVisualization(ZUNOJTDataDoc* model) { return LoadShapeLODs(model, false); }
ZUNOResult ZUNOJTReaderFile::ProcessLumvex(ZUNOJTDataDoc* model) { return LoadShapeLODs(model, true); }

// Common path of both visualization modes; lumvex chooses the processed flag to test and the way a
// shape segment is read. A model already processed in that mode returns kOk at once. The reader's
// own work is passed to LoadShapeGroups as three callbacks.
ZUNOResult ZUNOJTReaderFile::LoadShapeLODs(ZUNOJTDataDoc* model, bool lumvex) {
  if (!model) return jt::kFailure;
  if (lumvex ? model->IsLumvexProcessed() : model->IsVisualizationProcessed()) return jt::kOk;
  // Must come before the load: it fills shapeLODGuids_, and the pre-read step does nothing while
  // that list is empty.
  const ZUNOResult selected = ProcessShapeGUIDs(model);
  jt::ShapeLoadSteps steps;
  steps.preRead = [this] { CreateMemoryArraysForViz(); };
  // Passing null as the file makes CreateMemoryReaderForSegment open and close the file for this
  // one segment.
  steps.readSegment = [this](int index) { return CreateMemoryReaderForSegment(index, nullptr); };
  steps.readShape = [this, lumvex](_GUID& guid, ZUNOJTReader* reader) {
    return lumvex ? ReadLODLumvexSegment(guid, reader) : ReadLODSegment(guid, reader);
  };
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  return jt::LoadShapeGroups(*model, lumvex, selected, toc ? toc->GetEntryCount() : 0, guidToLoadedSegment_, steps);
}

ZUNOResult ZUNOJTReaderFile::ProcessShapeGUIDs(ZUNOJTDataDoc* model) {
  if (!model) return jt::kFailure;
  const ZUNOResult result = jt::SelectShapeGUIDs(*model);
  // Copied only into an empty list, so running the second visualization mode after the first does
  // not enter each GUID twice.
  if (shapeLODGuids_.empty()) AddShapeGUIDs(model->GetShapeGUIDLists());
  return result;
}

// Inverts the GUID to index map, but for the selected shapes only. Shapes without a table entry
// are left out, and if two GUIDs share an index the later one stays.
void ZUNOJTReaderFile::PopulateIndexVsGUIDMap() {
  if (!tocIndexToGuid_.empty()) return;
  for (const _GUID& guid : shapeLODGuids_) {
    int index = -1;
    if (segmentGuidToTocIndex_.Find(guid, index)) tocIndexToGuid_[index] = guid;
  }
}

// Loads all selected shape segments in one pass with a single open file. It is skipped when no
// shapes are selected or something is already loaded, and it returns quietly when the file can't
// be opened, leaving the map empty.
void ZUNOJTReaderFile::CreateMemoryArraysForViz() {
  if (shapeLODGuids_.empty() || !guidToLoadedSegment_.IsEmpty()) return;
  PopulateIndexVsGUIDMap();
  FILE* file = nullptr;
  if (!fileHandle_.IsValid() || fileHandle_->GetFilePointer(file, ZUNOFile::kOpenRead) != 0 || !file) return;
  // The file does not change size while it is read: one query serves every segment.
  const uint64_t size = jt::OpenFileSize(file);
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  // The resulting readers are stored in guidToLoadedSegment_ and stay there until CleanGUIDMemMap
  // deletes them.
  jt::PreReadSegments(file, tocIndexToGuid_, guidToLoadedSegment_, [this, toc, size](int& index, FILE* f) {
    return jt::ReadSegmentIntoMemory(toc, index, f, GetMajorVersion(), GetMinorVersion(), size);
  });
  fileHandle_->Close();
}

// Loads one segment into a memory reader, or returns null for an index outside the table or a file
// that can't be opened. A file passed in stays open for the caller; one opened here is closed
// again before returning.
ZUNOJTReaderMemory* ZUNOJTReaderFile::CreateMemoryReaderForSegment(int& index, FILE* file) {
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  if (!toc || index < 0 || index >= toc->GetEntryCount() || !fileHandle_.IsValid()) return nullptr;
  bool opened = false;
  if (!file) {
    if (fileHandle_->GetFilePointer(file, ZUNOFile::kOpenRead) != 0 || !file) return nullptr;
    opened = true;
  }
  ZUNOJTReaderMemory* memory = jt::ReadSegmentIntoMemory(toc, index, file, GetMajorVersion(), GetMinorVersion());
  if (opened) fileHandle_->Close();
  return memory;
}

ZUNOJTShapeLODHandle ZUNOJTReaderFile::ReadLODSegment(_GUID& guid, ZUNOJTReader* reader) {
  return ReadShapeLODSegment(guid, reader, false);
}

ZUNOJTShapeLODHandle ZUNOJTReaderFile::ReadLODLumvexSegment(_GUID& guid, ZUNOJTReader* reader) {
  return ReadShapeLODSegment(guid, reader, true);
}

ZUNOJTShapeLODHandle ZUNOJTReaderFile::ReadShapeLODSegment(_GUID& guid, ZUNOJTReader* reader, bool bytesMode) {
  return jt::ReadShapeLODElement(guid, reader, bytesMode, makeShapeLOD_);
}

// Expects the reader to be just past the segment header, where ProcessXTBrep leaves it. For an
// unknown GUID the type passed on stays 0.
bool ZUNOJTReaderFile::WriteXTData(const ZUNOFilePath& path, const _GUID& guid) {
  int type = 0;
  segmentGuidToType_.Find(guid, type);
  return jt::WriteXTData(this, type, guid, path, guidToBodyIds_, guidToCADTag_);
}

// WriteXTTemporaryFile supplies the path and calls the lambda with it, so the segment is written
// from the reader's current position.
bool ZUNOJTReaderFile::ProcessXTData(_GUID& guid, ZUNODynamicArray<ZUNOTemporaryFile*>& files) {
  return jt::WriteXTTemporaryFile([&](const ZUNOFilePath& path) { return WriteXTData(path, guid); }, files);
}

void ZUNOJTReaderFile::ProcessXTBrep(ZUNOJTDataDoc* model, ZUNODynamicArray<_GUID> guids,
                                     ZUNODynamicArray<ZUNOTemporaryFile*>& files, ZUNODynamicArray<_GUID> written) {
  if (!model) return;
  const bool opened = GetBinaryBuffer();
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  for (int i = 0; i < guids.GetSize(); ++i) {
    _GUID g = guids[i];
    int type = -1, index = -1;
    // Other segment types are skipped, so the caller may pass a mixed list of breps.
    if (!segmentGuidToType_.Find(g, type) || (type != jt::kSegmentXTBrep && type != jt::kSegmentMultiXTBrep)) continue;
    if (!toc || !segmentGuidToTocIndex_.Find(g, index) || index < 0 || index >= toc->GetEntryCount()) continue;
    written.Add(g);
    const uint64_t offset = toc->GetEntries()[index].segmentOffset;
    // Tested before Seek, which would clamp such an offset to the end of the file and hide the bad
    // entry until the header read.
    if (!buffer_.IsValid() || offset >= buffer_->GetFileSize()) continue;
    Seek(offset);
    int segType = 0, segLength = 0;
    _GUID header;
    try {
      ZUNOJTTools::ReadSegHeader(this, segType, segLength, header);
    } catch (const Zk_Exception&) {
      // A damaged header costs only its own segment: the problem is reported and the loop goes on
      // with the next GUID.
      ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
      continue;
    }
    ProcessXTData(g, files);
  }
  // The meshes are loaded only once there is an XT file to go with them and no earlier call has
  // loaded them; face colours are then linked from the visual entity.
  if (!model->IsVisualizationProcessed() && files.GetSize() > 0) {
    ProcessVisualization(model);
    ZUNOJTVisualEntityHandle entity;
    model->GetVisualEntity(entity);
    LinkJTBrepAndVisualization(entity, model);
  }
  if (opened && buffer_.IsValid()) buffer_ = ZUNODefaultBinaryBufferHandle();
}

bool ZUNOJTReaderFile::HasXTBrep(ZUNODynamicArray<_GUID>& guids) {
  for (int i = 0; i < guids.GetSize(); ++i) {
    int type = -1;
    if (segmentGuidToType_.Find(guids[i], type) && type == jt::kSegmentXTBrep) return true;
  }
  return false;
}

// The parameter jt hides the namespace of that name, so the constants need the leading "::". The
// loop ends early once both flags are set; wireframe counts as JT here.
void ZUNOJTReaderFile::HasXTBrepJTBrep(ZUNODynamicArray<_GUID>& guids, bool& xt, bool& jt) {
  xt = jt = false;
  for (int i = 0; i < guids.GetSize() && !(xt && jt); ++i) {
    int type = -1;
    if (!segmentGuidToType_.Find(guids[i], type)) continue;
    if (type == ::jt::kSegmentJTBrep || type == ::jt::kSegmentWireframe) jt = true;
    if (type == ::jt::kSegmentXTBrep) xt = true;
  }
}

// Returns 1 for a JT brep or wireframe, 2 for an XT brep and 0 for any other or unknown type.
int ZUNOJTReaderFile::IsJTOrXTBrep(_GUID& guid) {
  int type = -1;
  if (!segmentGuidToType_.Find(guid, type)) return 0;
  if (type == jt::kSegmentJTBrep || type == jt::kSegmentWireframe) return 1;
  return type == jt::kSegmentXTBrep ? 2 : 0;
}

// The first GUID with a known type decides for the whole list, even if its answer is 0. For an
// unknown GUID followed by an XT brep and a JT brep the result is 2.
int ZUNOJTReaderFile::IsJTOrXTBrep(ZUNODynamicArray<_GUID>& guids) {
  for (int i = 0; i < guids.GetSize(); ++i) {
    int type = -1;
    if (segmentGuidToType_.Find(guids[i], type)) return IsJTOrXTBrep(guids[i]);
  }
  return 0;
}

ZUNOResult ZUNOJTReaderFile::LinkJTBrepAndVisualization(ZUNOJTVisualEntityHandle& root, ZUNOJTDataDoc* model) {
  return jt::LinkBodyFaceColours(root, model);
}

// Reads the JT brep and wireframe segments among the GUIDs into the model, then brings in the
// meshes to colour the faces. Unlike ProcessXTBrep it leaves the segment header to its helper, so
// the reader is placed at the very start of each segment.
void ZUNOJTReaderFile::ProcessJTBrep(ZUNOJTData* model, ZUNODynamicArray<_GUID> guids) {
  if (!model) return;
  const bool opened = GetBinaryBuffer();
  // Wireframes are read by default; only an option that exists and is off excludes them.
  const bool freeCurves =
      ZUNOJTOptions::_pTranslateFreeCurves ? ZUNOOptionUtils::GetBoolValue(ZUNOJTOptions::_pTranslateFreeCurves) : true;
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  bool read = false;
  for (int i = 0; i < guids.GetSize(); ++i) {
    int type = -1, index = -1;
    segmentGuidToType_.Find(guids[i], type);
    if (type != jt::kSegmentJTBrep && !(type == jt::kSegmentWireframe && freeCurves)) continue;
    if (!toc || !segmentGuidToTocIndex_.Find(guids[i], index) || index < 0 || index >= toc->GetEntryCount()) continue;
    const uint64_t offset = toc->GetEntries()[index].segmentOffset;
    if (!buffer_.IsValid() || offset >= buffer_->GetFileSize()) continue;
    Seek(offset);
    // Set before the result is known, so the attribute update below also runs when a segment was
    // tried but gave no brep.
    read = true;
    ZUNOJTBrepData* brep = jt::ReadJTBrepSegment(this, type, guidToCADTag_);
    if (!brep) continue;
    if (type == jt::kSegmentJTBrep) model->AddBrep(brep);
    else model->AddWireFrame(brep);
  }
  if (read) {
    if (!model->IsVisualizationProcessed() && model->GetBrepCount() != 0) {
      ProcessVisualization(model);
      ZUNOJTVisualEntityHandle entity;
      model->GetVisualEntity(entity);
      LinkJTBrepAndVisualization(entity, model);
    }
    model->UpdateBrepAttr();
  }
  if (opened && buffer_.IsValid()) buffer_ = ZUNODefaultBinaryBufferHandle();
}
