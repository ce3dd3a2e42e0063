#include "ZUNOJTDataDoc.h"

#include "ZUNOJTMetaData.h"
#include "ZUNOJTResultCodes.h"

namespace {
// Object types of the meta-data elements the model tells apart.
const _GUID kPMIManagerMetaData = {0xce357249, 0x38fb, 0x11d1, {0xa5, 0x06, 0x00, 0x60, 0x97, 0xbd, 0xc6, 0xe1}};
const _GUID kPropertyProxyMetaData = {0xce357247, 0x38fb, 0x11d1, {0xa5, 0x06, 0x00, 0x60, 0x97, 0xbd, 0xc6, 0xe1}};
}  // namespace

ZUNOJTDataDoc::ZUNOJTDataDoc(bool reader, bool writer, bool root) : reader_(reader), writer_(writer), root_(root) {}

ZUNOJTDataDoc::~ZUNOJTDataDoc() {
  // The scene graph is released by its own class once scene graphs are read.
  lsg_ = nullptr;
  for (ZUNOJTMetaData* m : metaData_) delete m;
  metaData_.Clear();
}

ZUNOResult ZUNOJTDataDoc::GetUnit(ZUNOUnit& unit) {
  unit = unit_;
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::SetUnit(ZUNOUnit& unit) {
  unit_ = unit;
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::SetData(const ZUNOJTEntityPtr& entity) {
  (void)entity;
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::GetData(ZUNOJTEntityPtr& entity) {
  entity = ZUNOJTEntityPtr();
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::GetDataByIndex(int index, ZUNOJTEntityPtr& entity) {
  (void)index;
  (void)entity;
  return jt::kOk;
}

int ZUNOJTDataDoc::GetNumberofData() { return 0; }
int ZUNOJTDataDoc::GetNumberOfBodies() { return numberOfBodies_; }

ZUNOResult ZUNOJTDataDoc::GetHeader(HeaderInfo& header) {
  if (&header != &header_) {
    header.fileName = header_.fileName;
    header.reserved = header_.reserved;
    header.version = header_.version;
    header.documentType = header_.documentType;
    header.units = header_.units;
  }
  return jt::kOk;
}

void ZUNOJTDataDoc::AddBrep(ZUNOJTBrepData* brep) { (void)brep; }
int ZUNOJTDataDoc::GetBrepCount() { return 0; }
ZUNOJTBrepData* ZUNOJTDataDoc::GetBrep(int index) {
  (void)index;
  return nullptr;
}

void ZUNOJTDataDoc::AddMetaData(ZUNOJTMetaData* metaData) { metaData_.Add(metaData); }

ZUNOJTMetaData* ZUNOJTDataDoc::GetMetaData(int index) {
  ZUNOJTMetaData* m = nullptr;
  metaData_.Get(index, m);
  return m;
}

ZUNOJTMetaData* ZUNOJTDataDoc::GetPMIData() {
  for (ZUNOJTMetaData* m : metaData_)
    if (m && m->GetElementGUID() == kPMIManagerMetaData) return m;
  return nullptr;
}

bool ZUNOJTDataDoc::GetUDAMetaData(ZUNODynamicArray<ZUNOJTMetaData*>& metaData) {
  for (ZUNOJTMetaData* m : metaData_)
    if (m && m->GetElementGUID() == kPropertyProxyMetaData) metaData.Add(m);
  return true;
}

std::vector<std::pair<_GUID, ZUNOString>> ZUNOJTDataDoc::GetMetaDataGUIDsVsName() { return metaDataGuidsVsName_; }

ZUNOJTLSGData* ZUNOJTDataDoc::GetLSGData() { return lsg_; }
ZUNOJTBaseNodeData* ZUNOJTDataDoc::GetComponents() { return components_; }

ZUNOResult ZUNOJTDataDoc::SetComponents(ZUNOJTBaseNodeData* components) {
  components_ = components;
  return jt::kOk;
}

int ZUNOJTDataDoc::GetWireFramesCount() { return 0; }
ZUNOJTBrepData* ZUNOJTDataDoc::GetWireFrame(int index) {
  (void)index;
  return nullptr;
}
void ZUNOJTDataDoc::AddWireFrame(ZUNOJTBrepData* wireFrame) { (void)wireFrame; }
ZUNOJTBrepData* ZUNOJTDataDoc::FindBrepByGUID(_GUID& guid) {
  (void)guid;
  return nullptr;
}

ZUNOJTShapeLODHandle ZUNOJTDataDoc::FindShapeByGUID(_GUID& guid) {
  // Shape LODs carry their segment GUID once they are read; none are yet.
  (void)guid;
  return ZUNOJTShapeLODHandle();
}

void ZUNOJTDataDoc::AddShape(ZUNODynamicArray<ZUNOJTShapeLODHandle>& shapes) { shapes_.Add(shapes); }
int ZUNOJTDataDoc::GetShapeCount() { return shapes_.GetSize(); }
// Bounded: an index outside the list gives an empty group.
ZUNODynamicArray<ZUNOJTShapeLODHandle> ZUNOJTDataDoc::GetShape(int index) {
  ZUNODynamicArray<ZUNOJTShapeLODHandle> group;
  shapes_.Get(index, group);
  return group;
}

ZUNOJTEntityPtr ZUNOJTDataDoc::GetFreeCurveAt(int index) {
  ZUNOJTEntityPtr curve;
  freeCurves_.Get(index, curve);
  return curve;
}

bool ZUNOJTDataDoc::IsThreadSafe() { return false; }
ZUNOString ZUNOJTDataDoc::GetCompName() { return name_; }

bool ZUNOJTDataDoc::IsMonolithicFile() {
  // Answered by the scene graph once scene graphs are read.
  return false;
}

ZUNOResult ZUNOJTDataDoc::SetVisualEntity(ZUNOJTVisualEntityHandle& entity) {
  if (!entity.IsValid()) return jt::kFailure;
  visualEntity_ = entity;
  return jt::kOk;
}

void ZUNOJTDataDoc::GetVisualEntity(ZUNOJTVisualEntityHandle& entity) {
  // The tree is built from the loaded shape LODs; until then the model hands out what it holds.
  entity = visualEntity_;
}

void ZUNOJTDataDoc::GetTrimmedName(MbString* text, ZUNOString& out) {
  if (!text) return;
  std::u16string units;
  for (int i = 0; i < text->count && text->units; ++i) {
    char16_t c = static_cast<char16_t>(text->units[i]);
    if (c == u';') break;
    units.push_back(c);
  }
  size_t dot = units.rfind(u'.');
  if (dot != std::u16string::npos) units.resize(dot);
  out = ZUNOString(units);
}

ZUNOResult ZUNOJTDataDoc::GetVertexLink(ZUNOJTEntityPtr& link) {
  (void)link;
  return jt::kOk;
}
ZUNOResult ZUNOJTDataDoc::SetVertexLink(const ZUNOJTEntityPtr& link) {
  (void)link;
  return jt::kOk;
}
int ZUNOJTDataDoc::GetNumberOfVisualizationRootChildren() { return 0; }
void ZUNOJTDataDoc::SetNumberOfVisualizationRootChildren(int count) { (void)count; }
