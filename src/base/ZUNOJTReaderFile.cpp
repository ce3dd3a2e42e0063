#include "ZUNOJTReaderFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <sys/stat.h>

#include "JTCheck.h"
#include "JTFaceColours.h"
#include "JTFormatConstants.h"
#include "JTHeaderReading.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOFile.h"
#include "ZUNOJTVisualEntity.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTMultiProcStruct.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTolerance.h"
#include "ZUNOJTTools.h"
#include "ZUNONumFormatter.h"
#include "ZUNOOption.h"
#include "ZUNOStringAsciiCharUtil.h"
#include "ZUNOTemporaryFile.h"

ZUNOJTReaderFile::ZUNOJTReaderFile(const ZUNOFileHandle& file, bool first, bool quiet)
    : filePath_(file.GetFilePath()), fileHandle_(file), first_(first), quiet_(quiet) {}

ZUNOJTReaderFile::~ZUNOJTReaderFile() {
  guidToCADTag_.ForEach([](const _GUID&, ZUNOJTCADTag*& tag) {
    delete tag;
    tag = nullptr;
  });
  guidToCADTag_.Clear();
  guidToMetaData_.ForEach([](const _GUID&, ZUNOJTMetaData*& meta) {
    delete meta;
    meta = nullptr;
  });
  guidToMetaData_.Clear();
  CleanGUIDMemMap();
}

void ZUNOJTReaderFile::CleanGUIDMemMap() {
  guidToLoadedSegment_.ForEach([](const _GUID&, std::pair<ZUNOJTReaderMemory*, int>& entry) {
    delete entry.first;
    entry.first = nullptr;
  });
  guidToLoadedSegment_.Clear();
}

bool ZUNOJTReaderFile::GetBinaryBuffer() {
  if (buffer_.IsValid()) return false;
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
  for (const auto& row : kUnits)
    if (name.equalsIgnoreCase(ZUNOString(row.name))) return row.code;
  return ZUNOUnitUnknown;
}
}  // namespace

void ZUNOJTReaderFile::getJTReaderData(ZUNOJTBaseNodeData*& root, ZUNOJTMultiProcStruct& snapshot) {
  (void)root;
  const ZUNOJTTocSegment* toc = GetTocHandle().get();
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

ZUNOResult ZUNOJTReaderFile::setJTReaderData(ZUNOJTMultiProcStruct* snapshot, ZUNOJTDataDoc* model) {
  if (!snapshot || !model) return jt::kFailure;
  HeaderInfo& info = model->GetHeaderInfo();
  filePath_ = ZUNOFilePath(info.fileName);
  // A reader kept from an earlier file would read that file's header and
  // segments at this file's offsets.
  if (!(fileHandle_.GetFileName() == info.fileName)) {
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
  int index = entries.GetSize();
  for (const ZUNOJTToc& e : snapshot->GetTocEntries()) {
    entries.Add(TOCEntry{e.segmentId, e.segmentOffset, e.segmentLength, e.segmentAttributes});
    segmentGuidToTocIndex_.Insert(e.segmentId, index);
    ++index;
  }
  segmentGuidToType_ = snapshot->GetSegmentTypes();
  partNameToShapeGuids_ = snapshot->GetPartNameMap();
  const std::vector<MetaDataSegment>& records = snapshot->GetMetaDataSegments();
  metaDataSegments_.reserve(metaDataSegments_.size() + records.size());
  metaDataSegments_.insert(metaDataSegments_.end(), records.begin(), records.end());

  shapeLODGuids_.clear();
  tocIndexToGuid_.clear();
  CleanGUIDMemMap();
  AddShapeGUIDs(snapshot->GetShapeGUIDLists());
  return jt::kOk;
}

uint64_t ZUNOJTReaderFile::GetLength() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  return b ? b->GetFileSize() : 0;
}

uint64_t ZUNOJTReaderFile::GetRemaining() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  if (!b) return 0;
  uint64_t size = b->GetFileSize(), at = b->GetOffset();
  return at < size ? size - at : 0;
}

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

template <typename T, typename HostRead>
T ZUNOJTReaderFile::ReadPrimitive(HostRead read) {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  T v{};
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

bool ZUNOJTReaderFile::ReadRaw(void* dest, uint64_t n) {
  if (n == 0) return true;
  if (buffer_->ReadBytes(dest, n) != 0) {
    MarkOverrun();
    return false;
  }
  return true;
}

char* ZUNOJTReaderFile::ReadChars(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  char* out = static_cast<char*>(JTMemoryAlloc(static_cast<uint64_t>(n) + 1));
  if (!ReadRaw(out, static_cast<uint64_t>(n))) std::memset(out, 0, static_cast<size_t>(n));
  out[n] = 0;
  return out;
}

unsigned char* ZUNOJTReaderFile::ReadBytes(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  unsigned char* out = static_cast<unsigned char*>(JTMemoryAlloc(static_cast<uint64_t>(n)));
  if (!ReadRaw(out, static_cast<uint64_t>(n))) std::memset(out, 0, static_cast<size_t>(n));
  return out;
}

void ZUNOJTReaderFile::ReadBytesMemCpy(int n, void* dest) {
  if (!dest || !CheckCount(n, 1)) return;
  ReadRaw(dest, static_cast<uint64_t>(n));
}

namespace {
bool UserDefinedAttributesOn() {
  const ZUNOOption* option = ZUNOJTOptions::_pTranslateUserDefinedAttributes;
  return option && ZUNOOptionUtils::GetIntValue(option) != 0;
}
}  // namespace

void ZUNOJTReaderFile::AddShapeGUIDs(std::vector<std::vector<_GUID>>& lists) {
  for (const auto& list : lists) shapeLODGuids_.insert(shapeLODGuids_.end(), list.begin(), list.end());
}

void ZUNOJTReaderFile::AddToPnameGUIDMap(ZUNOString& name, ZUNODynamicArray<_GUID>& guids) {
  partNameToShapeGuids_.Insert(name, guids);
}

ZUNOJTMetaData* ZUNOJTReaderFile::ReadLateLoadedMetaDataAt(uint64_t offset, const ZUNOString* name) {
  const uint64_t length = GetLength();
  if (offset > length || length - offset < jt::kSegmentHeaderSize) return nullptr;
  std::unique_ptr<ZUNOJTMetaData> meta;
  try {
    Seek(offset);
    ClearOverrun();
    int type = 0, segmentLength = 0;
    _GUID guid;
    ZUNOJTTools::ReadSegHeader(this, type, segmentLength, guid);
    meta.reset(new ZUNOJTMetaData());
    if (name) meta->SetName(*name);
    ZUNOJTTools::ReadLateLoadedPropMetaData(this, meta.get());
  } catch (const Zk_Exception& e) {
    ZUNOErrorEvent::Fire(e.what());
    return nullptr;
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return nullptr;
  }
  // Reads that ran past the file failed like a thrown decoding problem.
  if (HasOverrun()) {
    ClearOverrun();
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return nullptr;
  }
  return meta.release();
}

void ZUNOJTReaderFile::PopulateGUIDVsMetaData() {
  if (!guidToMetaData_.IsEmpty() || ZUNOMProcSystemBase::IsChildProcess() || !UserDefinedAttributesOn()) return;
  const bool opened = GetBinaryBuffer();
  for (const MetaDataSegment& segment : metaDataSegments_) {
    ZUNOJTMetaData* meta = ReadLateLoadedMetaDataAt(segment.offset, nullptr);
    // The first object of a GUID stays; the one not kept is not leaked.
    if (meta && !guidToMetaData_.Insert(segment.guid, meta)) delete meta;
  }
  if (opened) ReleaseBinaryBuffer();
}

namespace {
const char kRuler[] =
    "==============================================================================================\n";
static_assert(sizeof kRuler == 94 + 2, "the ruler is 94 '=' and a line feed");
const char kColumnHeader[] =
    "JTBrep\t| XTBrep\t| Wireframe\t| Visualization\t| Assembly |STT\t|STEPBrep\t|AEC\t| File Names\n";

// The columns of the summary row, in print order.
enum Column { kJTBrep, kXTBrep, kWireframe, kVisualization, kAssembly, kSTT, kSTEPBrep, kAEC, kColumns };

const char* NodeTypeName(int type) {
  static const char* const kNames[] = {"JTBase",        "JTPartition", "JTGroup",      "JTInstance",
                                       "JTPart",        "JTMetaData",  "JTLOD",        "JTRangeLOD",
                                       "JTSwitch",      "JTBaseShape", "JTVertexShape", "JTTriStripSet",
                                       "JTPointSet"};
  return type >= 0 && type < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[type] : "JTUnknown";
}
}  // namespace

ZUNOResult ZUNOJTReaderFile::Parse(ZUNOJTDataDoc* model) {
  if (!model) return jt::kFailure;
  bool opened = GetBinaryBuffer();
  bool active = model->IsRootDocument() && ZUNOIxoSystem::IsActivated();
  ZUNOConversionStageEvent stage(ZUNOString("InitializingJTData"), 1, 0.1, true);
  if (active) KELMEventBus::Fire(stage);

  ZUNOResult result = jt::kOk;
  ZUNOResult part = jt::kOk;
  part &= ReadHeader(model->GetHeaderInfo());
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
  if (!segmentGuidToTocIndex_.IsEmpty()) return;

  const int count = toc ? toc->GetEntryCount() : 0;
  const bool isPart = model->GetHeaderInfo().documentType == ZUNOString("Part");
  const bool root = model->IsRootDocument();
  if (root && !quiet_) {
    ZUNOInfo::PrintfAsItIs(kRuler);
    ZUNOInfo::PrintfAsItIs(kColumnHeader);
    ZUNOInfo::PrintfAsItIs(kRuler);
  }
  const bool readPMI = (isPart || model->IsMonolithicFile()) && GetMajorVersion() >= 10 && GetMinorVersion() >= 2;
  char column[kColumns];
  std::fill(column, column + kColumns, 'N');
  ZUNODynamicArray<_GUID> brepIds;
  for (int i = 0; i < count; ++i) {
    // An entry whose segment header lies past the end names no segment.
    if (!toc->IsEntryUsable(i)) continue;
    const TOCEntry& entry = toc->GetEntries()[i];
    Seek(entry.segmentOffset);
    ZUNOJTTools::ReadSegHeader(this, type, length, guid);
    segmentGuidToTocIndex_.Insert(guid, i);
    segmentGuidToType_.Insert(guid, type);
    switch (type) {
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
        metaDataSegments_.push_back({entry.segmentOffset, guid});
        break;
      }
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
        if (type >= jt::kSegmentFirstShapeLOD && type <= jt::kSegmentLastShapeLOD) column[kVisualization] = 'Y';
        break;
    }
  }
  std::stable_sort(metaDataSegments_.begin(), metaDataSegments_.end(),
                   [](const MetaDataSegment& a, const MetaDataSegment& b) { return a.offset < b.offset; });
  column[kAssembly] = 'Y';
  if (isPart) {
    for (const _GUID& id : brepIds) model->GetBrepSegmentIDs().Add(id);
    column[kAssembly] = 'N';
  }
  if (!quiet_) {
    std::wstring name = filePath_.GetName().toWide();
    ZUNOInfo::PrintfAsItIs("%c\t| %c\t\t| %c\t\t| %c\t\t| %c\t   | %c\t| %c\t\t| %c\t| %ls\n", column[kJTBrep],
                           column[kXTBrep], column[kWireframe], column[kVisualization], column[kAssembly],
                           column[kSTT], column[kSTEPBrep], column[kAEC], name.c_str());
    if (root) ZUNOInfo::PrintfAsItIs(kRuler);
  }
}

void ZUNOJTReaderFile::ReadLSGSegment(int segmentType, ZUNOJTDataDoc* model) {
  if (!model) return;
  std::unique_ptr<ZUNOJTLSGData> owned(new ZUNOJTLSGData());
  ZUNOJTToolsProgressTrackingInfo progress = ZUNOJTTools::ReadData(this, nullptr, owned.get(), segmentType);
  ZUNOJTLSGData* lsg = owned.release();
  model->SetLSGData(lsg);

  std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& map = model->GetFilePathVsDocumentMap();
  if (!model->IsRootDocument()) {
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
  header.documentType = ZUNOString("Part");

  ZUNOConversionStageEvent stage(ZUNOString("Product Structure Build"), progress.partitionCount,
                                 progress.partCount < 1 ? 0.85 : 0.05, true);
  const bool fired = progress.partitionCount >= 1 && ZUNOIxoSystem::IsActivated();
  if (fired) KELMEventBus::Fire(stage);

  ZUNOFilePath file = filePath_;
  root->BuildVerifiedStructure(file, map);
  model->ReleaseFilePathMapIfRoot();

  auto* group = dynamic_cast<ZUNOJTGroupNodeData*>(root);
  if (root->GetAssemblyFlag() == 0 && root->GetNameAtom() &&
      root->GetNameAtom()->GetValue().lastIndexOf(ZUNOString(".asm")) > 0)
    root->SetAssemblyFlag(1);
  bool lodDetails = root->GetAssemblyFlag() == 0;
  if (root->GetAssemblyFlag() == 1) {
    if (group && group->CheckForSubNodeProperty()) {
      root->SetAssemblyFlag(0);
      lodDetails = true;
    } else {
      header.documentType = ZUNOString("Assembly");
    }
  }
  if (lodDetails && group) {
    ZUNODynamicArray<ZUNOString> angular, segLength, chordal;
    int count = 0, current = 0;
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
  if (jt::GetSwitches().enableDump == 3) WriteFileStructure(root);
  ZUNOJTTolerance::SetEpsType(lsg->GetUnits());
}

void ZUNOJTReaderFile::WriteFileStructure(ZUNOJTBaseNodeData* root) {
  const std::string suffix = "_FileStructure.txt";
  // Beside the JT file (its folder found whatever its case), else the path
  // exactly as given.
  FILE* out = ZUNOFilePath(filePath_.GetPath() + ZUNOString(suffix)).OpenFile("w");
  if (!out) out = std::fopen((ZUNOFilePath::ToNative(filePath_.GetPath()) + suffix).c_str(), "w");
  if (!out) return;
  PrintFileStructure(root, out, 0);
  std::fclose(out);
}

void ZUNOJTReaderFile::PrintTab(FILE* stream, int n) {
  if (!stream) return;
  for (int i = 0; i < n; ++i) std::fputc('\t', stream);
}

void ZUNOJTReaderFile::DumpinFile(FILE* stream, ZUNOJTBaseNodeData* node, int depth) {
  if (!stream || !node) return;
  const int type = node->GetNodeType();
  const bool instance = type == jt::kNodeInstance;
  PrintTab(stream, depth);
  std::fprintf(stream, "NodeType:%s\n", (std::string(NodeTypeName(type)) + "(" + std::to_string(type) + ")").c_str());
  PrintTab(stream, depth);
  std::fprintf(stream, "InstanceName:%s\n", ZUNOStringAsciiCharUtil(node->GetStoredTrimmedName(), '_').GetAsciiString());
  PrintTab(stream, depth);
  std::fprintf(stream, "ObjectID:%d\n", node->GetObjectId());
  PrintTab(stream, depth);
  std::fprintf(stream, "ParentObjectID:%d\n", node->GetParent() ? node->GetParent()->GetObjectId() : -1);
  PrintTab(stream, depth);
  std::fprintf(stream, "IsSubNodeProperty:%s\n", node->IsSubNode() ? "True" : "False");
  PrintTab(stream, depth);
  std::fprintf(stream, "PartitionNodeType:%d\n", node->GetExternalRootFlag());
  PrintTab(stream, depth);
  std::fprintf(stream, "IsAssembly:%d\n", node->GetAssemblyFlag());
  if (ZUNOJTStringPropertyAtomData* unit = node->GetUnitAtom()) {
    PrintTab(stream, depth);
    std::fprintf(stream, "Unit:%s\n", ZUNOStringAsciiCharUtil(unit->GetValue(), '_').GetAsciiString());
  }
  const int children = instance ? 1 : node->GetChildCount();
  PrintTab(stream, depth);
  std::fprintf(stream, "ChildCount:%d\n", children);
  PrintTab(stream, depth);
  std::fputs("ChildNodeObjectIDs:", stream);
  if (instance) {
    auto* inst = static_cast<ZUNOJTInstanceNodeData*>(node);
    std::fprintf(stream, "%d  ", inst->GetChild() ? inst->GetChild()->GetObjectId() : inst->GetChildID());
  } else if (auto* group = dynamic_cast<ZUNOJTGroupNodeData*>(node)) {
    // A count above the stored identifiers prints only those.
    const ZUNODynamicArray<int>& ids = group->GetChildIDs();
    for (int i = 0; i < children && i < ids.GetSize(); ++i) std::fprintf(stream, "%d  ", ids[i]);
  }
  std::fputs("\n\n", stream);
}

void ZUNOJTReaderFile::PrintFileStructure(ZUNOJTBaseNodeData* node, FILE* stream, int depth) {
  std::vector<const ZUNOJTBaseNodeData*> path;
  PrintFileStructure(node, stream, depth, path);
}

void ZUNOJTReaderFile::PrintFileStructure(ZUNOJTBaseNodeData* node, FILE* stream, int depth,
                                          std::vector<const ZUNOJTBaseNodeData*>& path) {
  if (!stream || !node) return;
  DumpinFile(stream, node, depth);
  const int type = node->GetNodeType();
  if (type == jt::kNodePart) return;
  // A node already on the path would be written again and again.
  if (std::find(path.begin(), path.end(), node) != path.end()) return;
  path.push_back(node);
  if (type == jt::kNodeInstance) {
    PrintFileStructure(static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild(), stream, depth + 1, path);
  } else {
    for (int i = 0, n = node->GetChildCount(); i < n; ++i) PrintFileStructure(node->GetChildAt(i), stream, depth + 1, path);
  }
  path.pop_back();
}

void ZUNOJTReaderFile::ProcessJTMetaData(ZUNOJTDataDoc* model) {
  if (!model || !UserDefinedAttributesOn()) return;
  ZUNOString type;
  model->GetDocumentType(type);
  ZUNOJTLSGData* lsg = model->GetLSGData();
  ZUNOJTBaseNodeData* root = lsg ? lsg->GetRoot() : nullptr;
  if (type == ZUNOString("Part") && root) {
    model->AddMetaDataGUIDsVsName(*root);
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
    if (!toc || !segmentGuidToTocIndex_.Find(pair.first, index) || index < 0 || index >= toc->GetEntryCount())
      continue;
    if (ZUNOJTMetaData* meta = ReadLateLoadedMetaDataAt(toc->GetEntries()[index].segmentOffset, &pair.second))
      model->AddMetaData(meta);
  }
  if (opened && buffer_.IsValid()) buffer_ = ZUNODefaultBinaryBufferHandle();
}

void ZUNOJTReaderFile::ProcessPartJTMetaData(ZUNOJTBaseNodeData* node, ZUNOJTDataDoc& model) {
  std::vector<const ZUNOJTBaseNodeData*> path;
  CollectPartMetaData(node, model, path);
}

void ZUNOJTReaderFile::CollectPartMetaData(ZUNOJTBaseNodeData* node, ZUNOJTDataDoc& model,
                                           std::vector<const ZUNOJTBaseNodeData*>& path) {
  const size_t mark = path.size();
  // Linked trees are acyclic, but instance children and hand-built graphs
  // are not checked: a node already on the path ends it.
  while (node && std::find(path.begin(), path.end(), node) == path.end()) {
    path.push_back(node);
    model.AddMetaDataGUIDsVsName(*node);
    const int type = node->GetNodeType();
    if (type == jt::kNodePart) break;
    if (type != jt::kNodeInstance) {
      for (int i = 0, n = node->GetChildCount(); i < n; ++i) CollectPartMetaData(node->GetChildAt(i), model, path);
      break;
    }
    node = static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild();
  }
  path.resize(mark);
}

void ZUNOJTReaderFile::AttachMetaData(ZUNOJTBaseNodeData* owner, ZUNOJTBaseNodeData* child) {
  ZUNOJTReaderFile* reader = owner->GetJTReader();
  if (!reader) return;
  const bool onOwner = owner->GetNodeType() == jt::kNodePartition || child->GetNodeType() != jt::kNodeMeta;
  for (const auto& pair : owner->GetMetaDataGUIDsVsName()) {
    ZUNOJTMetaData* meta = nullptr;
    if (!reader->guidToMetaData_.Find(pair.first, meta) || !meta) continue;
    meta->SetName(pair.second);
    ZUNOPropertyContainerHandle properties;
    meta->GetJTUserProperties(properties);
    (onOwner ? owner : child)->SetNodeDefUserProperties(properties);
  }
}

void ZUNOJTReaderFile::ProcessAssemblyMetaData(ZUNOJTBaseNodeData* node) {
  if (!node) return;
  const int type = node->GetNodeType();
  if (type == jt::kNodeInstance) {
    ZUNOJTBaseNodeData* child = static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild();
    if (!child || child->IsMetaDataProcessed()) return;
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

void ZUNOJTReaderFile::ProcessAssemblyMetaNodeData(ZUNOJTBaseNodeData* parent, ZUNOJTBaseNodeData* node) {
  if (!parent || !node || node->IsMetaDataProcessed()) return;
  node->SetMetaDataIsProcessed(true);
  AttachMetaData(node->GetNodeType() == jt::kNodePartition ? node : parent, node);
}

namespace {
struct ShapeLoad {
  const char* stage;
  const char* entity;
};
const ShapeLoad kVisualizationLoad = {"Visualization Load", "JT Visualization Load"};
const ShapeLoad kLumvexLoad = {"Lumvex Load", "JT Lumvex Load"};
constexpr size_t kPreReadBuffer = size_t{1} << 20;

unsigned short FacetComponent(float c) {
  if (!(c > 0.0f)) return 0;
  if (c > 1.0f) c = 1.0f;
  return static_cast<unsigned short>(c * 255.0f);
}

class AdapterFacets : public jt::FacetColourSource {
public:
  explicit AdapterFacets(ZUNOJTIxoTriStrips& mesh) : mesh_(mesh) {}
  int GetNumberOfFaces() override { return mesh_.GetNumberOfFaces(); }
  bool IsTriStrip() override { return mesh_.IsTriStrip(); }
  void GetFacetColor(int face, ZUNODynamicArray<float>& colour) override { mesh_.GetFacetColor(face, colour); }

private:
  ZUNOJTIxoTriStrips& mesh_;
};
}  // namespace

void jt::AppendFaceColours(FacetColourSource& mesh, unsigned short colour[4], bool entityColour,
                           std::vector<std::vector<unsigned short>>& out) {
  int faces = mesh.GetNumberOfFaces();
  if (faces < 0) faces = 0;
  const bool triStrip = mesh.IsTriStrip();
  if (!triStrip && out.size() < static_cast<size_t>(faces)) out.resize(static_cast<size_t>(faces));
  for (int k = 0; k < faces; ++k) {
    ZUNODynamicArray<float> facet;
    mesh.GetFacetColor(k, facet);
    const bool hasFacet = facet.GetSize() >= 3;
    if (!hasFacet && !entityColour) continue;
    if (hasFacet)
      for (int i = 0; i < 3; ++i) colour[i] = FacetComponent(facet[i]);
    if (!triStrip) {
      out[static_cast<size_t>(k)].insert(out[static_cast<size_t>(k)].end(), colour, colour + 4);
    } else {
      out.emplace_back(colour, colour + 4);
    }
  }
}

ZUNOResult ZUNOJTReaderFile::RestoreMeshes(ZUNOJTVisualEntityHandle& entity,
                                           std::vector<std::vector<unsigned short>>& colours) {
  if (!entity.IsValid()) return jt::kFailure;
  ZUNOJTIxoTriStripsHandle mesh;
  const ZUNOResult meshResult = entity->GetVisualMesh(mesh);
  unsigned short colour[4] = {256, 256, 256, 256};
  const ZUNOResult colourResult = entity->GetColor(colour);
  if (!meshResult.IsSuccess()) return meshResult;
  AdapterFacets facets(*mesh);
  jt::AppendFaceColours(facets, colour, colourResult.IsSuccess(), colours);
  return meshResult;
}

ZUNOResult ZUNOJTReaderFile::ProcessVisualization(ZUNOJTDataDoc* model) { return LoadShapeLODs(model, false); }
ZUNOResult ZUNOJTReaderFile::ProcessLumvex(ZUNOJTDataDoc* model) { return LoadShapeLODs(model, true); }

ZUNOResult ZUNOJTReaderFile::LoadShapeLODs(ZUNOJTDataDoc* model, bool lumvex) {
  ZUNOResult result = jt::kFailure;
  if (!model) return result;
  if (lumvex ? model->IsLumvexProcessed() : model->IsVisualizationProcessed()) return jt::kOk;
  const ShapeLoad& texts = lumvex ? kLumvexLoad : kVisualizationLoad;

  result = ProcessShapeGUIDs(model);
  const std::vector<std::vector<_GUID>> lists = model->GetShapeGUIDLists();
  const int n = static_cast<int>(lists.size());
  ZUNOConversionStageEvent stage(ZUNOString(texts.stage), n, 0.5, true);
  if (n > 0) KELMEventBus::Fire(stage);
  CreateMemoryArraysForViz();

  ZUNOJTTocSegment* toc = GetTocHandle().get();
  const int entries = toc ? toc->GetEntryCount() : 0;
  for (int i = 0; i < n; ++i) {
    ZUNODynamicArray<ZUNOJTShapeLODHandle> lods;
    bool readFailed = false;
    for (_GUID guid : lists[static_cast<size_t>(i)]) {
      std::pair<ZUNOJTReaderMemory*, int> entry(nullptr, -1);
      if (auto* held = guidToLoadedSegment_.Lookup(guid)) {
        entry = *held;
        held->first = nullptr;  // consumed: the reader is deleted below
      }
      std::unique_ptr<ZUNOJTReaderMemory> memory(entry.first);
      if (!memory) {
        if (entry.second < 0 || entry.second >= entries) {
          readFailed = true;
          break;
        }
        memory.reset(CreateMemoryReaderForSegment(entry.second, nullptr));
        if (!memory) {
          readFailed = true;
          break;
        }
      }
      int type = 0, length = 0;
      _GUID segment;
      ZUNOJTTools::ReadSegHeader(memory.get(), type, length, segment);
      ZUNOJTShapeLODHandle lod = lumvex ? ReadLODLumvexSegment(guid, memory.get()) : ReadLODSegment(guid, memory.get());
      if (lod.IsValid()) lods.Add(lod);
      memory.reset();
      if (auto* held = guidToLoadedSegment_.Lookup(guid))
        *held = {nullptr, entry.second};
      else
        guidToLoadedSegment_.Insert(guid, {nullptr, entry.second});
    }
    if (!lods.IsEmpty()) {
      // A failed read later in the list stays a failure: what was read is kept.
      if (!readFailed) result = jt::kOk;
      model->AddShape(lods);
    }
    if (readFailed) result = jt::kFailure;
    if (result == jt::kFailure) break;
    ZUNOStartTranslateEntityEvent::Fire(ZUNOString(texts.stage), ZUNOString(texts.entity), i);
    result = jt::kOk;
  }
  if (result == jt::kOk) {
    if (lumvex)
      model->SetLumvexIsProcessed(true);
    else
      model->SetVisualizationIsProcessed(true);
  }
  if (n > 0) {
    stage.SetFinished();
    KELMEventBus::Fire(stage);
  }
  return result;
}

ZUNOResult ZUNOJTReaderFile::ProcessShapeGUIDs(ZUNOJTDataDoc* model) {
  ZUNOResult result = jt::kFailure;
  if (!model) return result;
  std::vector<std::vector<_GUID>>& lists = model->GetShapeGUIDLists();
  if (lists.empty() && model->GetFlagLSGFromFile()) {
    ZUNOJTLSGData* lsg = model->GetLSGData();
    ZUNOJTBaseNodeData* root = lsg ? lsg->GetRoot() : nullptr;
    if (!root) return jt::kFailure;
    result = root->GetAllShapeGUIDsAndAttributes(lists, model->GetShapeAttributeMap());
  } else {
    const std::vector<std::vector<_GUID>> copy = lists;
    const int count = static_cast<int>(copy.size());
    int chosen = ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier);
    if (chosen > count || chosen < 1) chosen = 1;
    if (count == 0) return jt::kFailure;
    lists.assign(1, copy[static_cast<size_t>(chosen - 1)]);
    const std::vector<_GUID>& kept = lists.front();
    ZUNOJTDataDoc::ShapeAttributeMap narrowed;
    model->GetShapeAttributeMap().ForEach([&](const _GUID& guid, const std::shared_ptr<ZUNOJTShapeAttributes>& a) {
      if (std::find(kept.begin(), kept.end(), guid) != kept.end()) narrowed.Insert(guid, a);
    });
    model->GetShapeAttributeMap() = narrowed;
    // This path reports failure; the loader then needs a first list that yields a shape LOD.
  }
  if (shapeLODGuids_.empty()) AddShapeGUIDs(lists);
  return result;
}

void ZUNOJTReaderFile::PopulateIndexVsGUIDMap() {
  if (!tocIndexToGuid_.empty()) return;
  for (const _GUID& guid : shapeLODGuids_) {
    int index = -1;
    if (segmentGuidToTocIndex_.Find(guid, index)) tocIndexToGuid_[index] = guid;
  }
}

void ZUNOJTReaderFile::CreateMemoryArraysForViz() {
  if (shapeLODGuids_.empty() || !guidToLoadedSegment_.IsEmpty()) return;
  PopulateIndexVsGUIDMap();
  FILE* file = nullptr;
  if (!fileHandle_.IsValid() || fileHandle_->GetFilePointer(file, ZUNOFile::kOpenRead) != 0 || !file) return;
  // Segments follow each other in the file: a large stream buffer turns the
  // many small reads into a few.
  std::setvbuf(file, nullptr, _IOFBF, kPreReadBuffer);
  // Ascending index is ascending file offset: the table is sorted.
  for (const auto& [index, guid] : tocIndexToGuid_) {
    auto* held = guidToLoadedSegment_.Lookup(guid);
    if (held && held->first) continue;
    int at = index;
    ZUNOJTReaderMemory* memory = CreateMemoryReaderForSegment(at, file);
    if (held)
      *held = {memory, index};
    else
      guidToLoadedSegment_.Insert(guid, {memory, index});
  }
  fileHandle_->Close();
}

ZUNOJTReaderMemory* ZUNOJTReaderFile::CreateMemoryReaderForSegment(int& index, FILE* file) {
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  if (!toc || index < 0 || index >= toc->GetEntryCount() || !fileHandle_.IsValid()) return nullptr;
  bool opened = false;
  if (!file) {
    if (fileHandle_->GetFilePointer(file, ZUNOFile::kOpenRead) != 0 || !file) return nullptr;
    opened = true;
  }
  const TOCEntry& entry = toc->GetEntries()[index];
  struct stat st;
  const uint64_t size = fstat(fileno(file), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  ZUNOJTReaderMemory* memory = nullptr;
  // The segment is bounded by the file; the memory reader holds at most INT32_MAX bytes.
  if (entry.segmentOffset < size && entry.segmentOffset <= static_cast<uint64_t>(LLONG_MAX)) {
    const uint64_t length = std::min<uint64_t>(entry.segmentLength, size - entry.segmentOffset);
    const off_t offset = static_cast<off_t>(entry.segmentOffset);
    // Segments read in offset order usually follow each other: no seek then.
    if (length > 0 && length <= static_cast<uint64_t>(INT32_MAX) &&
        (ftello(file) == offset || fseeko(file, offset, SEEK_SET) == 0)) {
      unsigned char* buffer = static_cast<unsigned char*>(JTMemoryAlloc(length));
      const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), file);
      // A short read gives a reader over the bytes that were read.
      if (got > 0)
        memory = new ZUNOJTReaderMemory(buffer, static_cast<int>(got), GetMajorVersion(), GetMinorVersion());
      else
        JTMemoryFree(buffer);
    }
  }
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
  ZUNOJTShapeLODHandle result;
  if (!reader) return result;
  const _GUID allOnes = ZUNOJTSegment::AllOnesGuid();
  ZUNOJTElementHeader header(0xFF, &allOnes, 0);
  header.Read(reader);
  const _GUID type = header.GetObjectTypeGuid();
  if (type != jt::kTriStripSetLODGuid && type != jt::kPolygonSetLODGuid) return result;
  // A shape that cannot be decoded is dropped; the others still load.
  const char* failure = nullptr;
  std::string message;
  try {
    ZUNOJTShapeLOD* lod = makeShapeLOD_ ? makeShapeLOD_(type, bytesMode) : new ZUNOJTShapeLOD(type, bytesMode);
    result = ZUNOJTShapeLODHandle(lod);
    lod->SetSegmentGUID(guid);
    lod->Read(reader);
    if (reader->HasOverrun()) failure = ZUNOJTReadProblemText();
  } catch (const Zk_Exception& e) {
    message = e.what();
    failure = message.c_str();
  } catch (const std::bad_alloc&) {
    failure = ZUNOJTReadProblemText();
  } catch (bool) {
    failure = ZUNOJTReadProblemText();
  }
  if (failure) {
    ZUNOErrorEvent::Fire(failure);
    result = ZUNOJTShapeLODHandle();
  }
  return result;
}

namespace {
// Reads n XT bytes from the payload and writes them to path; false when the
// payload is short, the file cannot be opened or the write is short.
bool CopyXTBytes(ZUNOJTReader* payload, int n, const ZUNOFilePath& path) {
  if (n <= 0 || payload->GetRemaining() < static_cast<uint64_t>(n)) return false;
  std::vector<unsigned char> bytes(static_cast<size_t>(n));
  payload->ReadBytesMemCpy(n, bytes.data());
  if (payload->HasOverrun()) return false;
  FILE* f = path.OpenFile("wb");
  if (!f) return false;
  const bool full = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && full;
}
}  // namespace

bool ZUNOJTReaderFile::WriteXTData(const ZUNOFilePath& path, const _GUID& guid) {
  std::unique_ptr<ZUNOJTReader> payload(ZUNOJTTools::ReadEleHeaderZLIB(true, this));
  if (!payload) return false;
  ZUNOJTReader* r = payload.get();
  const int major = GetMajorVersion();
  r->ReadInt32();  // element length
  r->ReadGuid();   // object type
  r->ReadByte();   // base type
  if (major >= 9) r->ReadInt32();  // object ID
  int type = 0;
  segmentGuidToType_.Find(guid, type);
  bool ok = false;
  if (major < 10) {
    for (int i = 0; i < (major == 9 ? 4 : 3); ++i) r->ReadInt32();
    const int n = r->ReadInt32();
    ok = !r->HasOverrun() && CopyXTBytes(r, n, path);
  } else {
    r->ReadByte();  // version
    ZUNODynamicArray<int> ints;
    ZUNODynamicArray<double> doubles;
    if (type == jt::kSegmentMultiXTBrep) {
      for (int i = 0; i < 3; ++i) r->ReadInt32();
      if (r->ReadByte() == 0 && r->ReadUInt32() != 0) ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, ints, doubles);
      const int n = r->ReadInt32();
      ok = !r->HasOverrun() && CopyXTBytes(r, n, path);
    } else if (r->ReadByte() != 0) {
      const uint32_t c = r->ReadUInt32();
      if (c != 0 && !r->HasOverrun()) {
        ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, ints, doubles);
        ZUNOHashList<int> ids;
        const int take = static_cast<int>(std::min<uint64_t>(c, static_cast<uint64_t>(ints.GetSize())));
        for (int i = 0; i < take; ++i) ids.Add(ints[i]);
        guidToBodyIds_.Insert(guid, ids);
      }
      r->ReadInt32();
      r->ReadGuid();
      ok = c > 0 && !r->HasOverrun();
    } else {
      for (int i = 0; i < 3; ++i) r->ReadInt32();
      r->ReadByte();
      const int n = r->ReadInt32();
      // Bytes announced past the payload's end leave the packets unplaced.
      const bool placed = !r->HasOverrun() && (n <= 0 || r->GetRemaining() >= static_cast<uint64_t>(n));
      if (n > 0 && placed) ok = CopyXTBytes(r, n, path);
      if (placed && !r->HasOverrun()) {
        ZUNODynamicArray<int> first, second;
        ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, first, doubles);
        ZUNOJTTools::CodecLocal(r, 0, PredictorNULL, second, doubles);
        ZUNOJTCADTag* tag = new ZUNOJTCADTag(first, second);
        if (!guidToCADTag_.Insert(guid, tag)) delete tag;
      }
    }
  }
  return ok;
}

bool ZUNOJTReaderFile::ProcessXTData(_GUID& guid, ZUNODynamicArray<ZUNOTemporaryFile*>& files) {
  ZUNOTemporaryFile* file = new ZUNOTemporaryFile(ZUNOFilePath(), __FILE__, __LINE__);
  const ZUNOFilePath path = file->GetPath();
  bool ok = false;
  try {
    ok = !path.IsEmpty() && WriteXTData(path, guid);
  } catch (const Zk_Exception&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
  }
  if (ok) {
    files.Add(file);
  } else {
    if (!path.IsEmpty()) std::remove(ZUNOFilePath::ToNative(path.GetPath()).c_str());
    delete file;
  }
  return ok;
}

void ZUNOJTReaderFile::ProcessXTBrep(ZUNOJTDataDoc* model, ZUNODynamicArray<_GUID> guids,
                                     ZUNODynamicArray<ZUNOTemporaryFile*>& files, ZUNODynamicArray<_GUID> written) {
  if (!model) return;
  const bool opened = GetBinaryBuffer();
  ZUNOJTTocSegment* toc = GetTocHandle().get();
  for (int i = 0; i < guids.GetSize(); ++i) {
    _GUID g = guids[i];
    int type = -1, index = -1;
    if (!segmentGuidToType_.Find(g, type) || (type != jt::kSegmentXTBrep && type != jt::kSegmentMultiXTBrep)) continue;
    if (!toc || !segmentGuidToTocIndex_.Find(g, index) || index < 0 || index >= toc->GetEntryCount()) continue;
    written.Add(g);
    const uint64_t offset = toc->GetEntries()[index].segmentOffset;
    if (!buffer_.IsValid() || offset >= buffer_->GetFileSize()) continue;
    Seek(offset);
    int segType = 0, segLength = 0;
    _GUID header;
    try {
      ZUNOJTTools::ReadSegHeader(this, segType, segLength, header);
    } catch (const Zk_Exception&) {
      ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
      continue;
    }
    ProcessXTData(g, files);
  }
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

void ZUNOJTReaderFile::HasXTBrepJTBrep(ZUNODynamicArray<_GUID>& guids, bool& xt, bool& jt) {
  xt = jt = false;
  for (int i = 0; i < guids.GetSize() && !(xt && jt); ++i) {
    int type = -1;
    if (!segmentGuidToType_.Find(guids[i], type)) continue;
    if (type == ::jt::kSegmentJTBrep || type == ::jt::kSegmentWireframe) jt = true;
    if (type == ::jt::kSegmentXTBrep) xt = true;
  }
}

int ZUNOJTReaderFile::IsJTOrXTBrep(_GUID& guid) {
  int type = -1;
  if (!segmentGuidToType_.Find(guid, type)) return 0;
  if (type == jt::kSegmentJTBrep || type == jt::kSegmentWireframe) return 1;
  return type == jt::kSegmentXTBrep ? 2 : 0;
}

int ZUNOJTReaderFile::IsJTOrXTBrep(ZUNODynamicArray<_GUID>& guids) {
  for (int i = 0; i < guids.GetSize(); ++i) {
    int type = -1;
    if (segmentGuidToType_.Find(guids[i], type)) return IsJTOrXTBrep(guids[i]);
  }
  return 0;
}

ZUNOResult ZUNOJTReaderFile::LinkJTBrepAndVisualization(ZUNOJTVisualEntityHandle& root, ZUNOJTDataDoc* model) {
  if (!root.get()) return jt::kFailure;
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  ZUNOResult result = root->GetChildrens(children);
  if (children.GetSize() == 0) return jt::kFailure;
  const ZUNODynamicArray<ZUNODynamicArray<int>>& groups = root->GetGroupChildIndices();
  ZUNOJTDataDoc::BodyFaceColorData colours(static_cast<size_t>(groups.GetSize()));
  for (int b = 0; b < groups.GetSize(); ++b) {
    for (int j = 0; j < groups[b].GetSize(); ++j) {
      const int k = groups[b][j];
      if (k < 0 || k >= children.GetSize() || !children[k].get()) continue;
      ZUNOJTVisualEntityHandle child = children[k];
      RestoreMeshes(child, colours[static_cast<size_t>(b)]);
    }
  }
  if (model) {
    model->SetBodyFaceColorData(colours);
    model->SetVisualizationIsProcessed(true);
  }
  return result;
}

void ZUNOJTReaderFile::ProcessJTBrep(ZUNOJTData* model, ZUNODynamicArray<_GUID> guids) {
  if (!model) return;
  const bool opened = GetBinaryBuffer();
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
    read = true;
    ZUNOJTBrepData* brep = nullptr;
    try {
      int segType = 0, segLength = 0;
      _GUID header;
      ZUNOJTTools::ReadSegHeader(this, segType, segLength, header);
      brep = new ZUNOJTBrepData();
      ZUNOJTTools::ReadData(this, brep, nullptr, type);
      brep->SetSegmentGUID(header);
      ZUNODynamicArray<int> a1, a2, a3;
      brep->GetCADTagArrays(a1, a2, a3);
      ZUNOJTCADTag* tag = new ZUNOJTCADTag(a2, a3);
      if (!guidToCADTag_.Insert(header, tag)) delete tag;
    } catch (const Zk_Exception&) {
      ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
      delete brep;
      continue;
    } catch (const std::bad_alloc&) {
      ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
      delete brep;
      continue;
    }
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
