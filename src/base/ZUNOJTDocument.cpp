/*
 * Links the host's document interface to a JT model and the reader that fills it. DoLoadHeader
 * applies the user options, creates reader and model where they are absent, parses the file and
 * passes unit and header values on to the host's record. Visual data is processed later, on
 * request, through the same reader. Accessors forward to model_ and answer with failure, -1, null
 * or an empty value while there is none. Reader and model can each be owned or lent, which
 * ownsReader_ and deleteModel_ record. Export requests become a library and factory name for the
 * host's loader.
 */
#include "ZUNOJTDocument.h"

#include <new>

#include "JTCheck.h"
#include "JTLoadingChain.h"
#include "JTRepresentationTypes.h"
#include "ZUNOCompareUtil.h"
#include "ZUNODocumentFeatureExporter.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOFile.h"
#include "ZUNOHeaderExporter.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTData.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTMultiProcStruct.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOLibrary.h"
#include "ZUNONumFormatter.h"
#include "ZUNOStringAsciiCharUtil.h"

namespace {
// Touched only by document constructors and destructors, on the host's thread.
unsigned g_liveDocuments = 0;
// Shared by the live documents: the first one loads it, the last one deletes it.
ZUNOLibrary* g_lzmaLibrary = nullptr;
}  // namespace

// A writer needs its model at once. For other modes model_ stays null until the header is loaded
// or a call such as CreateJTDocIfEmpty makes one.
ZUNOJTDocument::ZUNOJTDocument(bool readerMode, bool writerMode) : readerMode_(readerMode), writerMode_(writerMode) {
  if (writerMode_) model_ = new ZUNOJTData(false, true, false);
  try {
    ZUNOJTOptions::Initialize();
    Attach();
  } catch (...) {
    delete model_;  // the destructor does not run for a half-built document
    throw;
  }
}

// The reader is made here, so LoadHeader finds it and does not create another.
ZUNOJTDocument::ZUNOJTDocument(bool readerMode, bool writerMode, ZUNOFilePath path)
    : readerMode_(readerMode), writerMode_(writerMode) {
  ZUNOJTOptions::Initialize();
  SetFileHandle(ZUNOFileHandle(new ZUNOFile(path)));
  reader_ = new ZUNOJTReaderFile(GetFileHandle(), false, true);
  Attach();
}

void ZUNOJTDocument::Attach() {
  // The first live document loads the LZMA library; a failed load leaves
  // only LZMA-compressed elements unreadable, so the document goes on.
  if (g_liveDocuments == 0) {
    g_lzmaLibrary = new ZUNOLibrary(jt::kLZMALibraryName, ZUNOString(""), ZUNOString(""));
    // Stays marked this way until the last document's destructor lifts the mark, just before the
    // delete.
    g_lzmaLibrary->SetUnloadable(false);
    if (g_lzmaLibrary->LoadAndInitialize(true) != jt::kOk) ZUNODebug::Printf("Cannot load 7z.dll\n");
  }
  // Counted last: if loading throws, the count stays at 0 and the next document tries again.
  ++g_liveDocuments;
}

// The count before the decrement decides about the library: going from 1 to 0 releases it, going
// from 3 to 2 leaves it to the others.
ZUNOJTDocument::~ZUNOJTDocument() {
  unsigned before = g_liveDocuments;
  if (g_liveDocuments > 0) --g_liveDocuments;
  if (before == 1 && g_lzmaLibrary) {
    g_lzmaLibrary->SetUnloadable(true);
    delete g_lzmaLibrary;
    g_lzmaLibrary = nullptr;
  }
  if (model_) {
    // A lent model is only forgotten here; its owner deletes it.
    if (deleteModel_) delete model_;
    model_ = nullptr;
  }
  if (ownsReader_ && reader_) {
    delete reader_;
    reader_ = nullptr;
  }
  // Both are borrowed pointers. The PMI data is one of the model's meta data objects, so it must
  // not be deleted separately.
  pmiData_ = nullptr;
  context_ = nullptr;
}

unsigned ZUNOJTDocument::LiveDocumentsForTest() { return g_liveDocuments; }

ZUNOResult ZUNOJTDocument::GetType(ZUNOString& type) {
  type = ZUNOString("JT");
  return jt::kOk;
}

ZUNOResult ZUNOJTDocument::GetUnit(ZUNOUnit& unit) { return model_ ? model_->GetUnit(unit) : ZUNOResult(jt::kFailure); }
bool ZUNOJTDocument::IsThreadSafe() { return false; }
ZUNOResult ZUNOJTDocument::DoLoad() { return jt::kOk; }

ZUNOResult ZUNOJTDocument::SetTranslationContext(ZUNOConverter* context) {
  context_ = context;
  return ZUNODocument::SetTranslationContext(context);
}

void ZUNOJTDocument::AddBrep(ZUNOJTBrepData* brep) {
  if (model_) model_->AddBrep(brep);
}
// Here -1 means that there is no model, which a caller can tell apart from a model with nothing in
// it. The other count calls that ask the model do the same.
int ZUNOJTDocument::GetBrepCount() const { return model_ ? model_->GetBrepCount() : -1; }
ZUNOJTBrepData* ZUNOJTDocument::GetBrep(int index) const { return model_ ? model_->GetBrep(index) : nullptr; }
void ZUNOJTDocument::AddMetaData(ZUNOJTMetaData* metaData) {
  if (model_) model_->AddMetaData(metaData);
}
ZUNOJTMetaData* ZUNOJTDocument::GetMetaData(int index) const { return model_ ? model_->GetMetaData(index) : nullptr; }
// Gives the pointer LoadHeader stored after the parse, without searching again. PMI data added to
// the model later is not seen here.
ZUNOJTMetaData* ZUNOJTDocument::GetPMIData() { return pmiData_; }
ZUNOJTLSGData* ZUNOJTDocument::GetLSGData() const { return model_ ? model_->GetLSGData() : nullptr; }
ZUNOJTBaseNodeData* ZUNOJTDocument::GetComponents() { return model_ ? model_->GetComponents() : nullptr; }
ZUNOResult ZUNOJTDocument::SetComponents(ZUNOJTBaseNodeData* components) {
  return model_ ? model_->SetComponents(components) : ZUNOResult(jt::kFailure);
}
// True means that a model was there to ask, not that any entry was added.
bool ZUNOJTDocument::GetUDAMetaData(ZUNODynamicArray<ZUNOJTMetaData*>& metaData) const {
  if (!model_) return false;
  model_->GetUDAMetaData(metaData);
  return true;
}

// The caller keeps ownership of this reader and must keep it alive for as long as the document
// uses it.
void ZUNOJTDocument::SetJTReader(ZUNOJTReaderFile* reader) {
  reader_ = reader;
  ownsReader_ = false;
}

ZUNOResult ZUNOJTDocument::CreateJTDocIfEmpty() {
  if (!model_) model_ = new ZUNOJTData(false, false, false);
  return jt::kOk;
}

// Creates the model if needed, so the map can be set before the header is loaded. LoadHeader then
// keeps this model and the map in it.
void ZUNOJTDocument::SetFilePathVsDocumentMap(std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& map) {
  if (!model_) model_ = new ZUNOJTData(true, false, false);
  model_->SetFilePathVsDocumentMap(map);
}

// The result is a reference, and without a model there is nothing it could refer to, hence the
// exception in place of a result code.
std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& ZUNOJTDocument::GetFilePathVsDocumentMap() {
  if (!model_)
    throw ZUNOException("Object not initialized.", "Internal error.", "Contact customer support.",
                        static_cast<int>(jt::kFailure), "", "");
  return model_->GetFilePathVsDocumentMap();
}

ZUNOResult ZUNOJTDocument::GetFileName(ZUNOString& name) {
  if (!GetFileHandle().IsValid()) return jt::kFailure;
  name = GetFileHandle()->GetFileName();
  return jt::kOk;
}

ZUNOResult ZUNOJTDocument::GetHeader(HeaderInfo& header) {
  return model_ ? model_->GetHeader(header) : ZUNOResult(jt::kFailure);
}
ZUNOResult ZUNOJTDocument::GetData(ZUNOJTEntityPtr& entity) {
  return model_ ? model_->GetData(entity) : ZUNOResult(jt::kFailure);
}
ZUNOResult ZUNOJTDocument::GetDataByIndex(int index, ZUNOJTEntityPtr& entity) {
  return model_ ? model_->GetDataByIndex(index, entity) : ZUNOResult(jt::kFailure);
}
ZUNOResult ZUNOJTDocument::SetData(const ZUNOJTEntityPtr& entity) {
  return model_ ? model_->SetData(entity) : ZUNOResult(jt::kFailure);
}
ZUNOResult ZUNOJTDocument::SetVisualEntity(ZUNOJTVisualEntityHandle& entity) {
  return model_ ? model_->SetVisualEntity(entity) : ZUNOResult(jt::kFailure);
}
// Through the base model these answer 0 and do nothing, as the host expects.
ZUNOResult ZUNOJTDocument::GetVertexLink(ZUNOJTEntityPtr& link) {
  return model_ ? model_->GetVertexLink(link) : ZUNOResult(jt::kFailure);
}
ZUNOResult ZUNOJTDocument::SetVertexLink(const ZUNOJTEntityPtr& link) {
  return model_ ? model_->SetVertexLink(link) : ZUNOResult(jt::kFailure);
}

int ZUNOJTDocument::GetNumberOfBodies() { return model_ ? model_->GetNumberOfBodies() : -1; }
int ZUNOJTDocument::GetNumberofData() { return model_ ? model_->GetNumberofData() : -1; }
int ZUNOJTDocument::GetNumberofFreeCurves() { return model_ ? model_->GetNumberofFreeCurves() : -1; }
int ZUNOJTDocument::GetWireFramesCount() { return model_ ? model_->GetWireFramesCount() : -1; }
int ZUNOJTDocument::GetNumberOfVisualizationRootChildren() { return model_ ? 0 : -1; }
void ZUNOJTDocument::SetNumberOfVisualizationRootChildren(int count) { (void)count; }

ZUNOJTBrepData* ZUNOJTDocument::GetWireFrame(int index) { return model_ ? model_->GetWireFrame(index) : nullptr; }
ZUNOJTBrepData* ZUNOJTDocument::FindBrepByGUID(_GUID guid) { return model_ ? model_->FindBrepByGUID(guid) : nullptr; }
ZUNOJTShapeLODHandle ZUNOJTDocument::FindShapeByGUID(_GUID guid) {
  return model_ ? model_->FindShapeByGUID(guid) : ZUNOJTShapeLODHandle();
}
ZUNOJTEntityPtr ZUNOJTDocument::GetFreeCurveAt(int index) {
  return model_ ? model_->GetFreeCurveAt(index) : ZUNOJTEntityPtr();
}
void ZUNOJTDocument::AddFreeCurve(ZUNOJTEntityPtr curve) {
  if (model_) model_->AddFreeCurve(curve);
}
void ZUNOJTDocument::AddWireFrame(ZUNOJTBrepData* wireFrame) {
  if (model_) model_->AddWireFrame(wireFrame);
}
void ZUNOJTDocument::SetLSGData(ZUNOJTLSGData* lsg) {
  if (model_) model_->SetLSGData(lsg);
}
void ZUNOJTDocument::SetName(ZUNOString name) {
  if (model_) model_->SetName(name);
}
void ZUNOJTDocument::SetNumberOfBodies(int count) {
  if (model_) model_->SetNumberOfBodies(count);
}
void ZUNOJTDocument::GetComponentName(ZUNOString& name) const {
  if (model_) name = model_->GetCompName();
}
void ZUNOJTDocument::GetTrimmedName(MbString* text, ZUNOString& out) {
  if (model_) model_->GetTrimmedName(text, out);
}
bool ZUNOJTDocument::GetFlagLSGFromFile() { return model_ ? model_->GetFlagLSGFromFile() : false; }
bool ZUNOJTDocument::IsMonolithicFile() { return model_ ? model_->IsMonolithicFile() : false; }

// Free points are taken from the PMI data, not from the model's own list, so the count is 0 until
// a header load has found PMI data.
int ZUNOJTDocument::GetNumberofFreePoints() const { return pmiData_ ? pmiData_->GetOwnerPointsCount() : 0; }
// Without PMI data point keeps the caller's value.
void ZUNOJTDocument::GetOwnerPointAt(int index, ZUNOPoint3D& point) const {
  if (pmiData_) pmiData_->GetOwnerPointAt(index, point);
}

// The reader runs on the model first, because GetVisualEntity builds its tree from the shapes the
// model holds at that moment. The entity is handed out even when the reader reports a failure, so
// callers must look at the result. Only running out of memory is turned into a result code; other
// exceptions pass through.
ZUNOResult ZUNOJTDocument::ProcessVisualization(ZUNOJTVisualEntityHandle& entity) {
  if (!model_ || !reader_) return jt::kFailure;
  try {
    const ZUNOResult result = reader_->ProcessVisualization(model_);
    model_->GetVisualEntity(entity);
    return result;
  } catch (const std::bad_alloc&) {
    return jt::kFailure;
  }
}

// Works like ProcessVisualization with another reader pass. Both hand out the single visual entity
// that the model keeps.
ZUNOResult ZUNOJTDocument::ProcessLumvex(ZUNOJTVisualEntityHandle& entity) {
  if (!model_ || !reader_) return jt::kFailure;
  try {
    const ZUNOResult result = reader_->ProcessLumvex(model_);
    model_->GetVisualEntity(entity);
    return result;
  } catch (const std::bad_alloc&) {
    return jt::kFailure;
  }
}

namespace {
bool MatchesAny(const char* name, std::initializer_list<const char*> patterns) {
  for (const char* p : patterns)
    if (ZUNOCompareUtil::isEqual(name, p)) return true;
  return false;
}

// SetUnit compares the plural name with the unit text it is given and writes the singular form to
// the header.
struct UnitRow {
  const char* name;
  ZUNOUnit code;
  const char* singular;
};
constexpr UnitRow kUnits[] = {
    {"Millimeters", ZUNOUnitMillimeter, "Millimeter"}, {"Centimeters", ZUNOUnitCentimeter, "Centimeter"},
    {"Meters", ZUNOUnitMeter, "Meter"},                {"Inches", ZUNOUnitInch, "Inch"},
    {"Feet", ZUNOUnitFoot, "Foot"},                    {"Yards", ZUNOUnitYard, "Yard"},
};
}  // namespace

// Turns running out of memory into an event and a failure code, so that std::bad_alloc does not
// reach the host. Other exceptions are not caught at this level.
ZUNOResult ZUNOJTDocument::DoLoadHeader() {
  try {
    return LoadHeader();
  } catch (const std::bad_alloc&) {
    // Before or after the parse (the parse's own are caught around it).
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return jt::kFailure;
  }
}

// The options come first because they are static values shared by all documents and must be in
// place when the parse runs. They also stay in force after this document is loaded, until
// something sets them again.
ZUNOResult ZUNOJTDocument::LoadHeader() {
  const ZUNOFileHandle& file = GetFileHandle();
  // Leaves before any option, reader or model has been touched.
  if (!file.IsValid() || !file->IsValidFile()) return jt::kNoObject;
  ZUNOString name = file->GetFileName();

  ZUNOOption* option = nullptr;
  if (GetUserOption(ZUNOString(ZUNOOptionName::EnableMissingComponentsData), option).IsSuccess() && option)
    option->GetValue(ZUNOJTOptions::_pEnableMissingComponentsData);
  // Reset so that a lookup that leaves the pointer alone cannot make the previous option be read
  // again under this name.
  option = nullptr;
  if (GetUserOption(ZUNOString(ZUNOOptionName::TranslateUserDefinedAttributes), option).IsSuccess() && option) {
    int value = 0;
    option->GetValue(value);
    if (ZUNOJTOptions::_pTranslateUserDefinedAttributes) ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(value);
  }
  // Applied before the enumeration below, so a matching reader option from the translation context
  // overrides this value.
  option = nullptr;
  if (GetUserOption(ZUNOString(ZUNOOptionName::LODIdentifier), option).IsSuccess() && option) {
    int value = 0;
    option->GetValue(value);
    if (ZUNOJTOptions::_pLODIdentifier) ZUNOJTOptions::_pLODIdentifier->SetValue(value);
  }
  if (ZUNOConverter* context = GetTranslationContext()) {
    if (ZUNOOptions* options = context->GetUserOptions()) {
      // The position is kept in the options object, so the enumeration has to be restarted before
      // each pass. ProcessUserOptions walks the same object.
      options->InitEnumeration();
      ZUNOOption* next = nullptr;
      // Every match is applied: the last one wins.
      while (options->GetNext(next) && next) {
        ZUNOStringAsciiCharUtil text(next->GetName(), '_');
        if (!MatchesAny(text, {"JT.*.Reader.LODIdentifier", "JTDirect.*.Reader.LODIdentifier"})) continue;
        int value = 0;
        next->GetValue(value);
        if (ZUNOJTOptions::_pLODIdentifier) ZUNOJTOptions::_pLODIdentifier->SetValue(value);
      }
    }
  }

  // A reader from the path constructor, SetJTReader or an earlier load is used again. Only one
  // created here is marked as owned, and only after its construction succeeded.
  if (!reader_) {
    try {
      reader_ = new ZUNOJTReaderFile(file, false, false);
    } catch (const std::bad_alloc&) {
      return jt::kNoReader;
    }
    ownsReader_ = true;
  }
  // A model that already exists is kept, with the document map it may have been given.
  if (!model_) model_ = new ZUNOJTData(true, false, root_);

  ZUNOResult result = jt::kFailure;
  // Set before the parse, so that the header record has a file name and a type even if the parse
  // fails. With the type JT, IsAssemblyDocument answers false unless the type becomes Assembly.
  model_->SetName(name);
  model_->GetHeaderInfo().fileName = name;
  model_->GetHeaderInfo().documentType = ZUNOString("JT");
  try {
    // External files naming this one are not opened again while it loads.
    jt::LoadingChain::Entry onChain(this, file->GetFilePath());
    result = reader_->Parse(model_);
  } catch (const Zk_Exception& e) {
    // The codecs' decoding failures come as Zk_Exception too.
    ZUNOErrorEvent::Fire(e.GetMessage().c_str());
    result = jt::kFailure;
    reader_->ReleaseBinaryBuffer();  // the parse stopped before closing the file
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    result = jt::kFailure;
    reader_->ReleaseBinaryBuffer();
  }
  // From here on the steps run after a failed parse as well, on whatever the model holds by then.
  pmiData_ = model_->GetPMIData();
  // Makes the model the owner of its scene graph: ClearLSGData deletes only a graph with this
  // flag, including one left by a parse that stopped halfway.
  model_->SetFlagLSGFromFile(true);
  // Has to come before the header update, because SetUnit writes the unit text that
  // UpdateFileHeaderInfo copies to the host's record.
  if (model_->GetLSGData()) SetUnitFromLSGData();
  result &= UpdateFileHeaderInfo();
  return result;
}

// Applies the first match for each of four options and ignores later ones, which is the opposite
// of the loop in LoadHeader. If two matching reader options give LOD 1 and then 2, this leaves 1
// and LoadHeader leaves 2. Without a context or options there is nothing to do, and that counts as
// success.
ZUNOResult ZUNOJTDocument::ProcessUserOptions() {
  ZUNOConverter* context = GetTranslationContext();
  ZUNOOptions* options = context ? context->GetUserOptions() : nullptr;
  if (!options) return jt::kOk;
  bool freeCurves = false, lod = false, edges = false, attributes = false;
  options->InitEnumeration();
  ZUNOOption* next = nullptr;
  while (options->GetNext(next) && next) {
    ZUNOStringAsciiCharUtil text(next->GetName(), '_');
    if (!freeCurves && MatchesAny(text, {"TranslateFreeCurves"})) {
      freeCurves = true;
      bool value = false;
      next->GetValue(value);
      if (ZUNOJTOptions::_pTranslateFreeCurves) ZUNOJTOptions::_pTranslateFreeCurves->SetValue(value);
    } else if (!lod && MatchesAny(text, {"LODIdentifier", "JTDirect.*.Reader.LODIdentifier",
                                         "JT.*.Reader.LODIdentifier"})) {
      lod = true;
      int value = 0;
      next->GetValue(value);
      if (ZUNOJTOptions::_pLODIdentifier) ZUNOJTOptions::_pLODIdentifier->SetValue(value);
    } else if (!edges && MatchesAny(text, {"JT.*.Reader.ImportEdges", "JTDirect.*.Reader.ImportEdges"})) {
      edges = true;
      // Edges default to true if the option yields no value, while free curves above default to
      // false.
      bool value = true;
      next->GetValue(value);
      if (ZUNOJTOptions::_pImportEdges) ZUNOJTOptions::_pImportEdges->SetValue(value);
    } else if (!attributes && MatchesAny(text, {"JT.*.Reader.TranslateUserDefinedAttributes",
                                                "JTDirect.*.Reader.TranslateUserDefinedAttributes",
                                                "TranslateUserDefinedAttributes"})) {
      attributes = true;
      int value = 0;
      next->GetValue(value);
      if (ZUNOJTOptions::_pTranslateUserDefinedAttributes)
        ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(value);
    }
  }
  return jt::kOk;
}

// Answers success even when the reader fails. The problem is reported through the event alone, and
// the host carries on with the meta data gathered so far. The buffer is released because the
// reader stopped before its normal end.
ZUNOResult ZUNOJTDocument::DoPreProcess() {
  if (!reader_) return jt::kOk;
  try {
    reader_->PopulateGUIDVsMetaData();
  } catch (const Zk_Exception& e) {
    ZUNOErrorEvent::Fire(e.GetMessage().c_str());
    reader_->ReleaseBinaryBuffer();
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    reader_->ReleaseBinaryBuffer();
  }
  return jt::kOk;
}

ZUNOResult ZUNOJTDocument::SetUnitFromDefinition(ZUNOString unit) { return SetUnit(unit); }

// Looks up the plural name without regard to case: INCHES selects the inch code and writes Inch to
// the header. A text outside the table, such as Inch itself, changes neither unit_ nor the header,
// and the model is given the unit_ from before.
ZUNOResult ZUNOJTDocument::SetUnit(ZUNOString unit) {
  if (!model_) return jt::kOk;
  for (const UnitRow& row : kUnits) {
    if (!unit.equalsIgnoreCase(ZUNOString(row.name))) continue;
    unit_ = row.code;
    model_->GetHeaderInfo().units = ZUNOString(row.singular);
    break;
  }
  ZUNOUnit code = static_cast<ZUNOUnit>(unit_);
  model_->SetUnit(code);
  return jt::kOk;
}

ZUNOResult ZUNOJTDocument::SetUnitFromLSGData() {
  ZUNOJTLSGData* lsg = GetLSGData();
  if (!lsg || !model_) return jt::kFailure;
  SetUnit(lsg->GetUnits());
  return jt::kOk;
}

// Fetches the host's header record, or has it created and fetches it again, then copies the
// model's values into it. In the second case the result of the creation replaces that of the first
// fetch. Without a record or a model nothing is written.
ZUNOResult ZUNOJTDocument::UpdateFileHeaderInfo() {
  ZUNODocumentInformation* record = nullptr;
  ZUNOResult result = GetFileHeader(record);
  if (!record) {
    result = InitializeFileHeader();
    GetFileHeader(record);
  }
  if (!result.IsSuccess() || !record || !model_) return result;
  // Reads the header directly, since ZUNOJTDataDoc::GetHeader does not copy the LOD count and the
  // current LOD id needed below.
  HeaderInfo info = model_->GetHeaderInfo();
  record->SetValue(ZUNOString(ZUNODocumentInformation::FILE_NAME), info.fileName);
  record->SetValue(ZUNOString(ZUNODocumentInformation::VERSION), info.version);
  record->SetValue(ZUNOString(ZUNODocumentInformation::UNITS), info.units);
  record->SetValue(ZUNOString(ZUNODocumentInformation::DOCUMENT_TYPE), info.documentType);
  record->SetValue(ZUNOString(ZUNODocumentInformation::LOD_COUNT), info.lodCount);
  record->SetValue(ZUNOString(ZUNODocumentInformation::CURRENT_LOD_ID), info.currentLodId);

  // The count is held as text: 3 produces the ids 1, 2 and 3. Text that is not a number counts as
  // 0 and gives an empty list.
  int32_t count = 0;
  if (!ZUNOStrToNumFormatter("C").FormatStrToInt32_t(info.lodCount, count)) count = 0;
  ZUNODynamicArray<ZUNOString> ids;
  ZUNONumFormatter format("C");
  // count comes from the file's own tokens, so the list is as long as they are.
  for (int32_t i = 1; i <= count; ++i) ids.Add(format.FormatInt(i));
  ZUNODynamicArray<ZUNOString> angular, segLength, chordal;
  model_->GetLODInfoDetails(angular, segLength, chordal);
  record->SetLODIdentifiers(ids, angular, segLength, chordal);
  return result;
}

// The pointer must really be a ZUNOJTMultiProcStruct, as the cast cannot check it. Null is
// accepted and changes nothing. The name argument is ignored because the snapshot brings its own.
ZUNOResult ZUNOJTDocument::SetNativeDocument(void* snapshot, ZUNOString name) {
  (void)name;
  if (!snapshot) return jt::kOk;
  try {
    return RebuildFromSnapshot(*static_cast<ZUNOJTMultiProcStruct*>(snapshot));
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return jt::kFailure;
  }
}

// Replaces file handle and model with the snapshot's content, but keeps an existing reader. The
// reader fills the new model first and the snapshot's lists are copied in afterwards. If the
// reader fails, the old model is already gone and the document is left with the new one, without
// those lists.
ZUNOResult ZUNOJTDocument::RebuildFromSnapshot(ZUNOJTMultiProcStruct& snapshot) {
  SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(snapshot.GetFilePath()))));
  if (!reader_) {
    reader_ = new ZUNOJTReaderFile(GetFileHandle(), false, false);
    ownsReader_ = true;
  }
  if (model_) {
    // A model the document was lent stays with its owner.
    if (deleteModel_) {
      // Without the flag the old model would leave its scene graph undeleted.
      model_->SetFlagLSGFromFile(true);
      delete model_;
    }
    model_ = nullptr;
  }
  // It pointed into the old model's meta data.
  pmiData_ = nullptr;
  model_ = new ZUNOJTData(true, false, root_);
  // The new model belongs to this document even if the previous one was lent.
  deleteModel_ = true;
  HeaderInfo& info = model_->GetHeaderInfo();
  info.fileName = snapshot.GetFilePath();
  info.documentType = ZUNOString("JT");

  const ZUNOResult result = reader_->setJTReaderData(&snapshot, model_);
  if (!result.IsSuccess()) return result;

  model_->GetBrepSegmentIDs() = snapshot.GetBrepSegmentIDs();
  model_->GetShapeGUIDLists() = snapshot.GetShapeGUIDLists();
  ZUNOString modelName = snapshot.GetName();
  model_->SetName(modelName);
  model_->SetMetaDataGUIDsVsName(snapshot.GetMetaDataGUIDsVsName());
  ZUNOJTDataDoc::ShapeAttributeMap& attributes = model_->GetShapeAttributeMap();
  // Only the shared pointers are copied, so model and snapshot refer to the same attribute objects
  // and a change through one shows in the other.
  snapshot.GetShapeAttributeMap().ForEach(
      [&attributes](const _GUID& guid, const std::shared_ptr<ZUNOJTShapeAttributes>& shape) {
        attributes.Insert(guid, shape);
      });
  RGBA color{};
  snapshot.GetDocumentColor().GetRGBA(color.red, color.green, color.blue, color.alpha);
  model_->SetDocumentColor(color);
  // An empty graph, so that GetLSGData does not return null after a rebuild.
  model_->SetLSGData(new ZUNOJTLSGData());
  // The model releases the empty scene graph with itself.
  model_->SetFlagLSGFromFile(true);
  return jt::kOk;
}

namespace {
using jt::Rep;
using jt::RepTypeOf;

const char kOwnLibrary[] = "ZUNOJTBase";

// Adapts the typed factory to the signature the loader expects. The local pointer lets the
// compiler convert from the exporter type to its base, and it stays null if the factory sets
// nothing.
uint32_t MakeDocFeatureExporter(ZUNODocument* document, ZUNORepresentation** representation) {
  ZUNODocumentFeatureExporter* exporter = nullptr;
  const uint32_t result = ZUNOCreateJTDocFeatureExporter(document, &exporter);
  *representation = exporter;
  return result;
}

uint32_t MakeHeaderExporter(ZUNODocument* document, ZUNORepresentation** representation) {
  ZUNOHeaderExporter* exporter = nullptr;
  // The header exporter takes a JT document; any other kind gives one
  // without a header record.
  const uint32_t result = ZUNOCreateJTHeaderExporter(dynamic_cast<ZUNOJTDocument*>(document), &exporter);
  *representation = exporter;
  return result;
}

// The host resolves a factory by library and name; this library's own are
// made known to its loader before the first request.
void RegisterOwnFactories() {
  // A static local is initialised once, on the first call, so repeated export requests do not
  // register the factories again.
  static const bool registered = [] {
    ZUNORepresentation::RegisterFactory(ZUNOString(kOwnLibrary), ZUNOString("ZUNOCreateJTDocFeatureExporter"),
                                        MakeDocFeatureExporter);
    ZUNORepresentation::RegisterFactory(ZUNOString(kOwnLibrary), ZUNOString("ZUNOCreateJTHeaderExporter"),
                                        MakeHeaderExporter);
    return true;
  }();
  (void)registered;
}
}  // namespace

// Rests only on the document type text in the model's header. The lists of supported types and the
// refusals in GetQuorlanExportBaseRep both depend on it.
bool ZUNOJTDocument::IsAssemblyDocument() const {
  if (!model_) return false;
  ZUNOString type;
  model_->GetDocumentType(type);
  return type == ZUNOString("Assembly");
}

// A part with B-rep segments offers B-rep, document features, header, visualization, Lumvex and
// PMI. An assembly without such segments offers only header and assembly.
ZUNOResult ZUNOJTDocument::GetSupportedExportRepTypes(ZUNORepTypes& types) {
  ZUNOResult result = jt::kOk;
  if (model_ && !model_->GetBrepSegmentIDs().IsEmpty()) {
    result &= types.Add(RepTypeOf(Rep::BRep));
    result &= types.Add(RepTypeOf(Rep::DocumentFeature));
  }
  result &= types.Add(RepTypeOf(Rep::Header));
  if (IsAssemblyDocument()) {
    result &= types.Add(RepTypeOf(Rep::Assembly));
  } else {
    result &= types.Add(RepTypeOf(Rep::Visualization));
    result &= types.Add(RepTypeOf(Rep::Lumvex));
    result &= types.Add(RepTypeOf(Rep::PMI));
  }
  return result;
}

// Needs a scene graph with a root node and fails without one. Assembly is preferred only if the
// graph is flagged as read from a file, the root carries the assembly flag and the header type
// agrees. Otherwise it is B-rep when there are segments for it, or else visualization. The
// argument is overwritten, not added to.
ZUNOResult ZUNOJTDocument::GetPreferredExportRepTypes(ZUNORepTypes& types) {
  ZUNOJTLSGData* lsg = GetLSGData();
  ZUNOJTBaseNodeData* root = lsg ? lsg->GetRoot() : nullptr;
  if (!root) return jt::kFailure;
  if (model_->GetFlagLSGFromFile() && root->GetAssemblyFlag() != 0 && IsAssemblyDocument())
    types = RepTypeOf(Rep::Assembly);
  else
    types = RepTypeOf(model_->GetBrepSegmentIDs().IsEmpty() ? Rep::Visualization : Rep::BRep);
  return jt::kOk;
}

// Accepts only the types GetQuorlanImportRep can load, and of those only what the host offers.
ZUNOResult ZUNOJTDocument::GetSupportedImportRepTypes(ZUNORepTypes& offered, ZUNORepTypes& accepted) {
  if (offered.DoesContain(RepTypeOf(Rep::Visualization))) accepted.Add(RepTypeOf(Rep::Visualization));
  if (offered.DoesContain(RepTypeOf(Rep::Assembly))) accepted.Add(RepTypeOf(Rep::Assembly));
  return jt::kOk;
}

// Registering comes first, because the loader must know this library's own factories before it is
// asked for one of them.
ZUNOResult ZUNOJTDocument::LoadExportRep(const char* library, const char* factory,
                                         ZUNORepresentation*& representation) {
  RegisterOwnFactories();
  return ZUNORepresentation::LoadRepresentation(ZUNOString(library), ZUNOString(factory), this, representation);
}

namespace {
// The loader hands back a representation; an export request keeps only an
// export representation (anything else is released).
ZUNOResult AsExport(ZUNOResult result, ZUNORepresentation* made, ZUNOExportRepresentation*& out) {
  // A cast of null gives null, so a load that made nothing falls through to its own result code.
  out = dynamic_cast<ZUNOExportRepresentation*>(made);
  if (made && !out) {
    ZUNOTypedHandle<ZUNORepresentation> release(made);
    return jt::kFailure;
  }
  return result;
}
}  // namespace

// Only B-rep and assembly are chosen here, the two types ZUNOJTDirectDocument replaces with its
// own exporters. The rest go to GetQuorlanExportBaseRep, which both document kinds share.
ZUNOResult ZUNOJTDocument::GetQuorlanExportRep(ZUNORepType type, ZUNOExportRepresentation*& representation) {
  ZUNORepresentation* made = nullptr;
  ZUNOResult result = jt::kOk;
  if (type == RepTypeOf(Rep::BRep))
    result = LoadExportRep("ZUNOJTParasolid", "ZUNOCreateJTPSBRepExporter", made);
  else if (type == RepTypeOf(Rep::Assembly))
    result = LoadExportRep("ZUNOJTAssemblyExporter", "ZUNOCreateJTAssemblyExporter", made);
  else
    result = GetQuorlanExportBaseRep(type, made);
  return AsExport(result, made, representation);
}

ZUNOResult ZUNOJTDocument::GetQuorlanExportBaseRep(ZUNORepType type, ZUNORepresentation*& representation) {
  // Cleared first, so that a type that is not served leaves null beside its result code.
  representation = nullptr;
  if (type == RepTypeOf(Rep::PMI)) return LoadExportRep("ZUNOJTPMIExporter", "ZUNOCreateJTPMIExporter", representation);
  if (type == RepTypeOf(Rep::Header))
    return LoadExportRep("ZUNODefaultHeaderExporter", "ZUNOCreateDefaultHeaderExporter", representation);
  if (type == RepTypeOf(Rep::DocumentFeature))
    return LoadExportRep(kOwnLibrary, "ZUNOCreateJTDocFeatureExporter", representation);
  if (type == RepTypeOf(Rep::Visualization)) {
    // Agrees with GetSupportedExportRepTypes, which does not list this type for assemblies.
    if (IsAssemblyDocument()) return jt::kNotServed;
    return LoadExportRep("ZUNOJTVisualization", "ZUNOCreateJTVisualizationExporter", representation);
  }
  if (type == RepTypeOf(Rep::Lumvex)) {
    if (IsAssemblyDocument()) return jt::kNotServed;
    return LoadExportRep("ZUNOJTLumvexExporter", "ZUNOCreateJTLumvexExporter", representation);
  }
  // Answering success here would tell the host a representation was made.
  return jt::kNotServed;
}

// Calls the loader directly, not through LoadExportRep: the factories registered there make
// exporters, and neither import library is this one.
ZUNOResult ZUNOJTDocument::GetQuorlanImportRep(ZUNORepType type, ZUNOImportRepresentation*& representation) {
  representation = nullptr;
  const char* library = nullptr;
  const char* factory = nullptr;
  if (type == RepTypeOf(Rep::Visualization)) {
    library = "ZUNOJTVisualization";
    factory = "ZUNOCreateJTVisualizationImporter";
  } else if (type == RepTypeOf(Rep::Assembly)) {
    library = "ZUNOJTAssembly";
    factory = "ZUNOCreateJTAssemblyImporter";
  } else {
    return jt::kFailure;
  }
  ZUNORepresentation* made = nullptr;
  ZUNOResult result = ZUNORepresentation::LoadRepresentation(ZUNOString(library), ZUNOString(factory), this, made);
  representation = dynamic_cast<ZUNOImportRepresentation*>(made);
  // Something was made, but it cannot import; the handle releases it here because the caller never
  // sees it.
  if (made && !representation) {
    ZUNOTypedHandle<ZUNORepresentation> release(made);
    return jt::kFailure;
  }
  return result;
}

// Faces, edges, bodies, curves and points take their id from the entity value written as a decimal
// number, so 42 becomes the text 42. A value of 0 means there is no id. Other types ask the
// exporter's own provider. Types are recognised by the address of the type string, not by its
// text, and id is written only on success.
bool ZUNOJTDocument::DoGetPersistentID(const ZUNOIdentifier& identifier, ZUNOPersistentID& id) {
  ZUNOExportRepresentation* exporter = identifier.GetExporter();
  if (!exporter) return false;
  const ZUNOString* type = identifier.GetType();
  ZUNOString text;
  if (type && (type == &ZUNOBRepExporter::ZUNOBRepTypeFace || type == &ZUNOBRepExporter::ZUNOBRepTypeEdge ||
               type == &ZUNOBRepExporter::ZUNOBRepTypeBody || type == &ZUNOGeometryExporter::ZUNOGeometryTypeCurve ||
               type == &ZUNOGeometryExporter::ZUNOGeometryTypePoint)) {
    const int64_t value = identifier.GetEntityValue();
    if (value == 0) return false;
    text = ZUNONumFormatter("C").FormatInt(value);
  } else {
    ZUNOPersistentIDProvider* provider = exporter->GetPersistentIDProvider();
    if (!provider || !provider->GetPersistentIDText(identifier, text).IsSuccess()) return false;
  }
  id = ZUNOPersistentID(new ZUNOPersistentIDSource(ZUNOString("JT_PID"), text));
  return true;
}

// Appends one container for each property proxy in the model's meta data. Without a model nothing
// is added, and the answer is still success.
ZUNOResult ZUNOJTDocument::GetUserProperties(std::vector<ZUNOPropertyContainerHandle>& containers) {
  ZUNODynamicArray<ZUNOJTMetaData*> metaData;
  GetUDAMetaData(metaData);
  containers.reserve(containers.size() + static_cast<size_t>(metaData.GetSize()));
  for (ZUNOJTMetaData* m : metaData) {
    if (!m) continue;
    ZUNOPropertyContainerHandle properties;
    m->GetJTUserProperties(properties);
    // Added even if the handle was left empty, which is why the feature exporter checks the entity
    // for null before using it.
    containers.push_back(properties);
  }
  return jt::kOk;
}
