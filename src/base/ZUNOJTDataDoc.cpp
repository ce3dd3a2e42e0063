/*
 * Keeps the state of one JT document in memory: header, unit, scene graph, meta data, shape LODs
 * in groups, colours and the visual tree made from those shapes. Setters and Add calls fill the
 * members, and the getters answer from them. GetVisualEntity is where the parts meet: it joins
 * shapes, meshes and attributes into a tree on the first request and keeps it until ClearVisuData.
 * The B-rep, wire frame and generic data calls are stubs here that store nothing.
 */
#include "ZUNOJTDataDoc.h"

#include <cmath>

#include "JTFormatConstants.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTVisualEntity.h"
#include "ZUNONumFormatter.h"

namespace {
// Separates the parts of a PMI property name: a backslash and the digit zero.
const ZUNOString kPropertyNameSeparator("\\0");

// Scales 0..1 to 0..255 and cuts off the fraction instead of rounding: 0.5 gives 127.5 and so 127.
// Only inputs of 1.0 and above are sure to reach 255.
unsigned short ColorComponent(float c) {
  // Colours come from files: NaN and values outside 0..1 would make the
  // conversion undefined.
  if (!(c > 0.0f)) return 0;
  if (c > 1.0f) c = 1.0f;
  return static_cast<unsigned short>(c * 255.0f);
}
}  // namespace

ZUNOJTDataDoc::ZUNOJTDataDoc(bool reader, bool writer, bool root) : reader_(reader), writer_(writer), root_(root) {}

// The document owns its meta data objects and deletes them here. The property name map holds raw
// pointers to meta data as well, so it is only emptied and never used to delete.
ZUNOJTDataDoc::~ZUNOJTDataDoc() {
  ClearLSGData();
  // ClearLSGData leaves the pointer standing when the graph is not the document's to delete, so it
  // is dropped here.
  lsg_ = nullptr;
  ClearVisuData();
  for (ZUNOJTMetaData* m : metaData_) delete m;
  metaData_.Clear();
  freePoints_.clear();
  propertyNameMap_ = ZUNOHashMap<ZUNOString, ZUNOJTMetaData*, ZUNOStringHash>();
  JTMemoryFree(documentColor_);
  documentColor_ = nullptr;
}

ZUNOResult ZUNOJTDataDoc::GetUnit(ZUNOUnit& unit) {
  unit = unit_;
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::SetUnit(ZUNOUnit& unit) {
  unit_ = unit;
  return jt::kOk;
}

// Success here does not mean that anything was stored; the entity is ignored.
ZUNOResult ZUNOJTDataDoc::SetData(const ZUNOJTEntityPtr& entity) {
  (void)entity;
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::GetData(ZUNOJTEntityPtr& entity) {
  entity = ZUNOJTEntityPtr();
  return jt::kOk;
}

// Leaves entity as the caller passed it, unlike GetData, which resets it to an empty pointer.
ZUNOResult ZUNOJTDataDoc::GetDataByIndex(int index, ZUNOJTEntityPtr& entity) {
  (void)index;
  (void)entity;
  return jt::kOk;
}

int ZUNOJTDataDoc::GetNumberofData() { return 0; }
int ZUNOJTDataDoc::GetNumberOfBodies() { return numberOfBodies_; }

namespace {
// Copies five fields. The LOD count and the current LOD id are not among them, so the target keeps
// its own values for those two.
void CopyHeaderFields(const HeaderInfo& from, HeaderInfo& to) {
  if (&from == &to) return;
  to.fileName = from.fileName;
  to.reserved = from.reserved;
  to.version = from.version;
  to.documentType = from.documentType;
  to.units = from.units;
}
}  // namespace

ZUNOResult ZUNOJTDataDoc::GetHeader(HeaderInfo& header) {
  CopyHeaderFields(header_, header);
  return jt::kOk;
}

void ZUNOJTDataDoc::SetHeaderInfo(const HeaderInfo& header) { CopyHeaderFields(header, header_); }

void ZUNOJTDataDoc::PrintCompName() {
  if (name_.isEmpty()) return;
  std::string text = name_.toUTF8();
  if (!text.empty()) ZUNOWarning::Printf("Component Name: %s\n", text.c_str());
}

ZUNOResult ZUNOJTDataDoc::GetType(ZUNOString& type) {
  type = ZUNOString("JTDocument");
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::GetDocumentType(ZUNOString& type) {
  type = header_.documentType;
  return jt::kOk;
}

void ZUNOJTDataDoc::AddBrep(ZUNOJTBrepData* brep) { (void)brep; }
int ZUNOJTDataDoc::GetBrepCount() { return 0; }
ZUNOJTBrepData* ZUNOJTDataDoc::GetBrep(int index) {
  (void)index;
  return nullptr;
}

// Ownership passes to the document, whose destructor deletes the object. Adding the same pointer
// twice would delete it twice.
void ZUNOJTDataDoc::AddMetaData(ZUNOJTMetaData* metaData) { metaData_.Add(metaData); }

// Starting from null means that an index for which the array stores nothing gives null.
ZUNOJTMetaData* ZUNOJTDataDoc::GetMetaData(int index) {
  ZUNOJTMetaData* m = nullptr;
  metaData_.Get(index, m);
  return m;
}

// The first match wins. The returned pointer still belongs to the document.
ZUNOJTMetaData* ZUNOJTDataDoc::GetPMIData() {
  for (ZUNOJTMetaData* m : metaData_)
    if (m && m->GetElementGUID() == jt::kPMIManagerMetaDataGuid) return m;
  return nullptr;
}

// Appends to what the caller's array already holds, and answers true even when nothing matched.
bool ZUNOJTDataDoc::GetUDAMetaData(ZUNODynamicArray<ZUNOJTMetaData*>& metaData) {
  for (ZUNOJTMetaData* m : metaData_)
    if (m && m->GetElementGUID() == jt::kPropertyProxyMetaDataGuid) metaData.Add(m);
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

// Searches group by group, so with duplicate GUIDs the earliest LOD is returned. An unknown GUID
// gives an invalid handle, which callers test with IsValid.
ZUNOJTShapeLODHandle ZUNOJTDataDoc::FindShapeByGUID(_GUID& guid) {
  for (const auto& group : shapes_)
    for (const ZUNOJTShapeLODHandle& lod : group)
      if (lod.IsValid() && lod->GetSegmentGUID() == guid) return lod;
  return ZUNOJTShapeLODHandle();
}

void ZUNOJTDataDoc::AddShape(ZUNODynamicArray<ZUNOJTShapeLODHandle>& shapes) { shapes_.Add(shapes); }
int ZUNOJTDataDoc::GetShapeCount() { return shapes_.GetSize(); }

ZUNODynamicArray<ZUNOJTShapeLODHandle> ZUNOJTDataDoc::GetShape(int index) {
  ZUNODynamicArray<ZUNOJTShapeLODHandle> group;
  shapes_.Get(index, group);
  return group;
}

// The outer list keeps its positions: result entry i belongs to guids entry i, even if it is
// empty. Inner positions can shift, because unknown GUIDs are skipped: A, X, B with X unknown
// gives A, B.
ZUNODynamicArray<ZUNODynamicArray<ZUNOJTShapeLODHandle>> ZUNOJTDataDoc::GetShapes(
    ZUNODynamicArray<ZUNODynamicArray<_GUID>> guids) {
  ZUNODynamicArray<ZUNODynamicArray<ZUNOJTShapeLODHandle>> result;
  for (auto& list : guids) {
    ZUNODynamicArray<ZUNOJTShapeLODHandle> entry;
    for (_GUID& g : list) {
      ZUNOJTShapeLODHandle lod = FindShapeByGUID(g);
      if (lod.IsValid()) entry.Add(lod);
    }
    result.Add(entry);
  }
  return result;
}

ZUNOJTEntityPtr ZUNOJTDataDoc::GetFreeCurveAt(int index) {
  ZUNOJTEntityPtr curve;
  freeCurves_.Get(index, curve);
  return curve;
}

// Must return a reference even for a bad index, so noFreePoint_ stands in. It is reset on each
// miss, which discards anything a caller wrote through an earlier one.
ZUNOJTEntityPtr& ZUNOJTDataDoc::GetFreePointAt(int& index) {
  if (index >= 0 && static_cast<size_t>(index) < freePoints_.size()) return freePoints_[static_cast<size_t>(index)];
  noFreePoint_ = ZUNOJTEntityPtr();
  return noFreePoint_;
}

bool ZUNOJTDataDoc::IsThreadSafe() { return false; }
ZUNOString ZUNOJTDataDoc::GetCompName() { return name_; }
ZUNOResult ZUNOJTDataDoc::GetBodyFromGUID(_GUID, ZUNOIdentifier) { return jt::kNotProvided; }
ZUNOResult ZUNOJTDataDoc::GetGUIDFromBody(ZUNOIdentifier&, _GUID&) { return jt::kNotProvided; }

bool ZUNOJTDataDoc::IsMonolithicFile() { return lsg_ && lsg_->IsMonolithicFile(); }

// Deletes the graph only if it is flagged as read from a file. Otherwise it belongs to someone
// else and the pointer stays usable.
void ZUNOJTDataDoc::ClearLSGData() {
  if (!lsg_ || !lsgFromFile_) return;
  delete lsg_;
  lsg_ = nullptr;
}

// Entries accumulate over calls for several nodes, and duplicates are kept.
void ZUNOJTDataDoc::AddMetaDataGUIDsVsName(ZUNOJTBaseNodeData& node) {
  for (const auto& pair : node.GetMetaDataGUIDsVsName()) metaDataGuidsVsName_.push_back(pair);
}

// Empties the map object itself instead of letting go of the pointer, so documents sharing the map
// see it empty too. That is why only the root document may do it.
void ZUNOJTDataDoc::ReleaseFilePathMapIfRoot() {
  if (root_ && filePathMap_) *filePathMap_ = ZUNOJTFilePathVsJTDocumentMap();
}

// A null documentColor_ stands for no colour set, which GetDocumentColor reports as a failure.
void ZUNOJTDataDoc::SetDocumentColor(RGBA color) {
  JTMemoryFree(documentColor_);
  documentColor_ = static_cast<RGBA*>(JTMemoryAlloc(sizeof(RGBA)));
  *documentColor_ = color;
}

ZUNOResult ZUNOJTDataDoc::GetDocumentColor(unsigned short color[4]) {
  if (!documentColor_ || !color) return jt::kFailure;
  color[0] = ColorComponent(documentColor_->red);
  color[1] = ColorComponent(documentColor_->green);
  color[2] = ColorComponent(documentColor_->blue);
  color[3] = ColorComponent(documentColor_->alpha);
  return jt::kOk;
}

ZUNOResult ZUNOJTDataDoc::SetBodyFaceColorData(const BodyFaceColorData& data) {
  if (&data != &bodyFaceColors_) bodyFaceColors_ = data;
  return jt::kOk;
}

// On a bad index faces is left untouched; otherwise it receives a copy.
ZUNOResult ZUNOJTDataDoc::GetBodyFaceColorData(int& index, std::vector<std::vector<unsigned short>>& faces) {
  if (index < 0 || static_cast<size_t>(index) >= bodyFaceColors_.size()) return jt::kFailure;
  faces = bodyFaceColors_[static_cast<size_t>(index)];
  return jt::kOk;
}

// A valid entity set here takes the place of the built tree: GetVisualEntity returns it and does
// not build its own.
ZUNOResult ZUNOJTDataDoc::SetVisualEntity(ZUNOJTVisualEntityHandle& entity) {
  if (!entity.IsValid()) return jt::kFailure;
  visualEntity_ = entity;
  return jt::kOk;
}

// Builds the tree once, with one child for each valid LOD and one index list for each group.
// Groups of two and one valid LODs give children 0, 1, 2 and the lists 0, 1 and 2. Shapes added
// after that do not show up until ClearVisuData drops the tree.
void ZUNOJTDataDoc::GetVisualEntity(ZUNOJTVisualEntityHandle& entity) {
  if (!visualEntity_.IsValid()) {
    ZUNOJTVisualEntity* root = new ZUNOJTVisualEntity(ZUNOJTShapeLODHandle());
    visualEntity_ = ZUNOJTVisualEntityHandle(root);
    const bool dump = jt::GetSwitches().enableDump > 0;
    const ZUNONumFormatter format("C");
    int child = 0;
    for (int g = 0, groups = GetShapeCount(); g < groups; ++g) {
      ZUNODynamicArray<ZUNOJTShapeLODHandle> lods = GetShape(g);
      ZUNODynamicArray<int> positions(lods.GetSize());
      for (int j = 0; j < lods.GetSize(); ++j) {
        ZUNOJTShapeLODHandle& lod = lods[j];
        // An invalid LOD uses up no child index, so the indices stay in step with the root's
        // children.
        if (!lod.IsValid()) continue;
        ZUNOJTIxoTriStripsHandle mesh;
        lod->GetMeshData(mesh);
        ZUNOJTVisualEntityHandle entry(new ZUNOJTVisualEntity(lod));
        if (mesh.IsValid()) entry->SetVisualMesh(mesh);
        std::shared_ptr<ZUNOJTShapeAttributes> attributes;
        // Attributes are found by the LOD's segment GUID. Only the first material decides the
        // entity's colour, but the whole attribute set is attached.
        if (shapeAttributes_.Find(lod->GetSegmentGUID(), attributes)) {
          std::vector<ZUNOJTShapeAttributes::MaterialPtr> materials;
          if (attributes && attributes->GetMaterialAttributes(materials) == jt::kOk && materials.front()) {
            float diffuse[4];
            materials.front()->GetDiffuseColor(diffuse);
            entry->SetColor(diffuse);
          }
          entry->SetShapeAttributes(attributes);
        }
        root->AddChild(entry);
        positions.Add(child++);
        if (dump) {
          // Group and LOD position keep the dump names apart: name Bolt, group 1, LOD 0 gives
          // Bolt_1_0.
          ZUNOString name = name_ + ZUNOString("_") + format.FormatInt(g) + ZUNOString("_") + format.FormatInt(j);
          lod->DumpSTLFile(name);
        }
      }
      // Added for empty groups too, so that list g always belongs to shape group g.
      root->AddGroupChildIndices(positions);
    }
  }
  entity = visualEntity_;
}

// Also drops an entity given through SetVisualEntity. The shapes go with the tree, so they must be
// loaded again before the next GetVisualEntity can show anything.
void ZUNOJTDataDoc::ClearVisuData() {
  visualEntity_ = ZUNOJTVisualEntityHandle();
  for (auto& group : shapes_) group.Clear();
  shapes_.Clear();
  shapeGuidLists_.clear();
  shapeAttributes_ = ShapeAttributeMap();
  bodyFaceColors_.clear();
}

// The order of the three lists matters: ZUNOJTDocument::UpdateFileHeaderInfo reads them back as
// angular, segment length and chordal values.
void ZUNOJTDataDoc::AddLODInfoDetails(ZUNODynamicArray<ZUNOString>& first, ZUNODynamicArray<ZUNOString>& second,
                                      ZUNODynamicArray<ZUNOString>& third) {
  if (&first != &lodInfo1_) lodInfo1_ = first;
  if (&second != &lodInfo2_) lodInfo2_ = second;
  if (&third != &lodInfo3_) lodInfo3_ = third;
}

void ZUNOJTDataDoc::GetLODInfoDetails(ZUNODynamicArray<ZUNOString>& first, ZUNODynamicArray<ZUNOString>& second,
                                      ZUNODynamicArray<ZUNOString>& third) {
  if (&first != &lodInfo1_) first = lodInfo1_;
  if (&second != &lodInfo2_) second = lodInfo2_;
  if (&third != &lodInfo3_) third = lodInfo3_;
}

// The key is the part between the first and second separator. The separator is two characters
// long, so in A\0Weight\0B the key starts at 3, the next separator is at 9 and the key is Weight.
// A name without a separator is not entered.
void ZUNOJTDataDoc::SetPropertyNameVsMetaDataMap(ZUNOString& propertyName, ZUNOJTMetaData*& metaData) {
  const int first = propertyName.indexOf(kPropertyNameSeparator);
  if (first < 0) return;
  const int begin = first + static_cast<int>(kPropertyNameSeparator.length());
  const int second = propertyName.indexOf(kPropertyNameSeparator, begin);
  ZUNOString key = propertyName.substring(begin, second);  // -1: to the end
  propertyNameMap_.Insert(key, metaData);
}

void ZUNOJTDataDoc::GetPropertyNameVsMetaDataMapInfo(ZUNOString& key, ZUNOJTMetaData*& metaData) {
  propertyNameMap_.Find(key, metaData);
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
