#include "ZUNOJTDocument.h"

#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOFile.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOLibrary.h"

namespace {
// Touched only by document constructors and destructors, on the host's thread.
unsigned g_liveDocuments = 0;
ZUNOLibrary* g_lzmaLibrary = nullptr;
}  // namespace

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
    g_lzmaLibrary->SetUnloadable(false);
    if (g_lzmaLibrary->LoadAndInitialize(true) != jt::kOk) ZUNODebug::Printf("Cannot load 7z.dll\n");
  }
  ++g_liveDocuments;
}

ZUNOJTDocument::~ZUNOJTDocument() {
  unsigned before = g_liveDocuments;
  if (g_liveDocuments > 0) --g_liveDocuments;
  if (before == 1 && g_lzmaLibrary) {
    g_lzmaLibrary->SetUnloadable(true);
    delete g_lzmaLibrary;
    g_lzmaLibrary = nullptr;
  }
  if (model_) {
    if (deleteModel_) delete model_;
    model_ = nullptr;
  }
  if (ownsReader_ && reader_) {
    delete reader_;
    reader_ = nullptr;
  }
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
int ZUNOJTDocument::GetBrepCount() const { return model_ ? model_->GetBrepCount() : -1; }
ZUNOJTBrepData* ZUNOJTDocument::GetBrep(int index) const { return model_ ? model_->GetBrep(index) : nullptr; }
void ZUNOJTDocument::AddMetaData(ZUNOJTMetaData* metaData) {
  if (model_) model_->AddMetaData(metaData);
}
ZUNOJTMetaData* ZUNOJTDocument::GetMetaData(int index) const { return model_ ? model_->GetMetaData(index) : nullptr; }
ZUNOJTMetaData* ZUNOJTDocument::GetPMIData() { return pmiData_; }
ZUNOJTLSGData* ZUNOJTDocument::GetLSGData() const { return model_ ? model_->GetLSGData() : nullptr; }
ZUNOJTBaseNodeData* ZUNOJTDocument::GetComponents() { return model_ ? model_->GetComponents() : nullptr; }
ZUNOResult ZUNOJTDocument::SetComponents(ZUNOJTBaseNodeData* components) {
  return model_ ? model_->SetComponents(components) : ZUNOResult(jt::kFailure);
}
bool ZUNOJTDocument::GetUDAMetaData(ZUNODynamicArray<ZUNOJTMetaData*>& metaData) const {
  if (!model_) return false;
  model_->GetUDAMetaData(metaData);
  return true;
}

void ZUNOJTDocument::SetJTReader(ZUNOJTReaderFile* reader) {
  reader_ = reader;
  ownsReader_ = false;
}

ZUNOResult ZUNOJTDocument::CreateJTDocIfEmpty() {
  if (!model_) model_ = new ZUNOJTData(false, false, false);
  return jt::kOk;
}

void ZUNOJTDocument::SetFilePathVsDocumentMap(std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>& map) {
  if (!model_) model_ = new ZUNOJTData(true, false, false);
  model_->SetFilePathVsDocumentMap(map);
}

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

int ZUNOJTDocument::GetNumberofFreePoints() const { return pmiData_ ? pmiData_->GetOwnerPointsCount() : 0; }
void ZUNOJTDocument::GetOwnerPointAt(int index, ZUNOPoint3D& point) const {
  if (pmiData_) pmiData_->GetOwnerPointAt(index, point);
}

ZUNOResult ZUNOJTDocument::ProcessVisualization(ZUNOJTVisualEntityHandle& entity) {
  if (!model_ || !reader_) return jt::kFailure;
  // Shape LODs are not loaded on demand yet: the reader has nothing to hand out.
  (void)entity;
  return jt::kFailure;
}

ZUNOResult ZUNOJTDocument::ProcessLumvex(ZUNOJTVisualEntityHandle& entity) {
  if (!model_ || !reader_) return jt::kFailure;
  (void)entity;
  return jt::kFailure;
}
