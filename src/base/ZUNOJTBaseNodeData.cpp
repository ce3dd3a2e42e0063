/*
 * Holds the data of a tree node and gathers the shapes and attributes below it. ReadBaseNodeData
 * stores attribute ids only; SetAttributes supplies the attribute objects that the colour,
 * transform and shape lookups search. The reader and the document are found by climbing parent
 * links. The shape walk goes down through the children, replaces instances by their targets, and
 * at a part adds the GUIDs of one selected level of detail.
 */
#include "ZUNOJTBaseNodeData.h"

#include "JTFormatConstants.h"
#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTMaterialAttributeData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTPaletteMapAttributeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTextureImageAttributeData.h"
#include "ZUNOJTTransformData.h"
#include "ZUNOJTVersionFields.h"
#include "ZUNOOption.h"

ZUNOJTBaseNodeData::ZUNOJTBaseNodeData() : ZUNOJTBaseNodeData(0) {}

ZUNOJTBaseNodeData::ZUNOJTBaseNodeData(int nodeType) : ZUNOJTBaseEntity(-1), nodeType_(nodeType) {}

ZUNOJTBaseNodeData::~ZUNOJTBaseNodeData() = default;

void ZUNOJTBaseNodeData::ReadBaseNodeData(ZUNOJTReader* reader, const _GUID&) {
  if (!reader) return;
  if (reader->GetMajorVersion() < 9) SetObjectId(reader->ReadInt32());
  jt::ReadClassVersion(reader);
  reader->ReadUInt32();  // node flags
  int32_t n = reader->ReadInt32();
  // When the list is empty or the count is refused, no id is read and attributeIds_ stays as it
  // was.
  if (n == 0 || !reader->AcceptCount(n, 4)) return;
  attributeIds_.Reserve(attributeIds_.GetSize() + n);
  for (int32_t i = 0; i < n; ++i) attributeIds_.Add(reader->ReadInt32());
}

// The nearest node that has a reader wins, starting with this one, so a node's own reader hides
// those of its ancestors. GetJTDataDoc climbs the same way.
ZUNOJTReaderFile* ZUNOJTBaseNodeData::GetJTReader() const {
  for (const ZUNOJTBaseNodeData* n = this; n; n = n->parent_)
    if (n->reader_) return n->reader_;
  return nullptr;
}

ZUNOJTDataDoc* ZUNOJTBaseNodeData::GetJTDataDoc() const {
  for (const ZUNOJTBaseNodeData* n = this; n; n = n->parent_)
    if (n->dataDoc_) return n->dataDoc_;
  return nullptr;
}

ZUNOResult ZUNOJTBaseNodeData::GetNameOfInstance(ZUNOString& out) const {
  if (trimmedName_.isEmpty()) return jt::kFailure;
  out = trimmedName_;
  return jt::kOk;
}

void ZUNOJTBaseNodeData::GetTrimmedName(ZUNOString& out) const {
  // Cleared first, so that a node without a name atom yields an empty string and not the caller's
  // old text.
  out = ZUNOString();
  if (nameAtom_) nameAtom_->GetTrimmedName(out);
}

void ZUNOJTBaseNodeData::GetUnits(ZUNOString& out) const { out = unitAtom_ ? unitAtom_->GetValue() : ZUNOString(); }

bool ZUNOJTBaseNodeData::GetColor(RGBA& out) const {
  // Searched from the end, so the material appended last decides the colour.
  for (int i = attributes_.GetSize() - 1; i >= 0; --i) {
    const ZUNOJTBaseAttributeData* a = attributes_[i];
    if (!a || a->GetAttributeType() != jt::kAttrMaterial) continue;
    float c[4];
    static_cast<const ZUNOJTMaterialAttributeData*>(a)->GetMaterial()->GetDiffuseColor(c);
    out = RGBA{c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

double* ZUNOJTBaseNodeData::GetTransform() const {
  // Unlike GetColor, this takes the first match in the list. The caller gets a separate copy of
  // the 16 values, so changing it leaves the attribute alone.
  for (const ZUNOJTBaseAttributeData* a : attributes_) {
    if (!a || a->GetAttributeType() != jt::kAttrTransform) continue;
    const double* m = static_cast<const ZUNOJTTransformData*>(a)->GetMatrix();
    double* copy = static_cast<double*>(JTMemoryAlloc(16 * sizeof(double)));
    for (int i = 0; i < 16; ++i) copy[i] = m[i];
    return copy;
  }
  return nullptr;
}

bool ZUNOJTBaseNodeData::GetShapeAttributes(ShapeAttributesPtr& attributes) const {
  if (!attributes) return false;
  // Turns true once a texture, material or palette map is met; transforms and other types do not
  // count.
  bool added = false;
  for (int i = attributes_.GetSize() - 1; i >= 0; --i) {
    const ZUNOJTBaseAttributeData* a = attributes_[i];
    if (!a) continue;
    switch (a->GetAttributeType()) {
      case jt::kAttrTextureImage: {
        const auto& texture = static_cast<const ZUNOJTTextureImageAttributeData*>(a)->GetTextureAttribute();
        attributes->AddTextureAttribute(texture);
        if (a->GetNameAtom() && texture) texture->SetTextureName(a->GetNameAtom()->GetValue());
        added = true;
        break;
      }
      case jt::kAttrMaterial: {
        const auto& material = static_cast<const ZUNOJTMaterialAttributeData*>(a)->GetMaterial();
        attributes->AddMaterialAttribute(material);
        if (a->GetNameAtom() && material) material->SetMaterialName(a->GetNameAtom()->GetValue());
        added = true;
        break;
      }
      case jt::kAttrPaletteMap:
        attributes->AddPaletteMapAttribute(static_cast<const ZUNOJTPaletteMapAttributeData*>(a)->GetPaletteIndices());
        added = true;
        break;
      default:
        break;
    }
  }
  return added;
}

void ZUNOJTBaseNodeData::SetAttributes(ZUNODynamicArray<int> ids, ZUNODynamicArray<ZUNOJTBaseAttributeData*> attributes) {
  // An empty id list discards the whole call, attributes included. Otherwise both lists grow and
  // nothing is replaced.
  if (ids.IsEmpty()) return;
  attributes_.Append(attributes);
  attributeIds_.Append(ids);
}

ZUNOJTLateLoadedPropertyAtomData* ZUNOJTBaseNodeData::GetLateLoadedPropertyAtom(int index) const {
  ZUNOJTLateLoadedPropertyAtomData* atom = nullptr;
  lateLoaded_.Get(index, atom);
  return atom;
}

bool ZUNOJTBaseNodeData::GetNodeUserProperties(ZUNOPropertyContainerHandle& out) const {
  out = userProperties_;
  return true;
}

bool ZUNOJTBaseNodeData::GetNodeDefUserProperties(ZUNOPropertyContainerHandle& out) const {
  out = defUserProperties_;
  return true;
}

void ZUNOJTBaseNodeData::UpdateSelctedShapeGUID() {
  // Without the option, selectedLOD_ keeps its previous value.
  if (ZUNOJTOptions::_pLODIdentifier) selectedLOD_ = ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier);
}

bool ZUNOJTBaseNodeData::BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) {
  (void)file;
  (void)map;
  return true;
}

void ZUNOJTBaseNodeData::SelectShapeGUIDs(ShapeGUIDLists& lists, ShapeAttributesMap& map) {
  const ShapeGUIDLists& own = shapeGuids_;
  int c = static_cast<int>(own.size());
  UpdateSelctedShapeGUID();
  // Levels count from 1. With 3 lists, a choice of 5 or 0 falls back to 1, which picks own[0]
  // below.
  if (selectedLOD_ > c || selectedLOD_ < 1) selectedLOD_ = 1;
  std::vector<_GUID> selected;
  if (c > 0) {
    selected = own[static_cast<size_t>(selectedLOD_ - 1)];
    lists.push_back(selected);
  }
  const ShapeAttributesMap& ownMap = shapeAttributes_;
  // Per-shape attributes take precedence over the node's own, and a selected GUID without an entry
  // adds nothing to map. With no lists, selected is empty and the loop does nothing.
  if (c < 1 || !ownMap.IsEmpty()) {
    for (const _GUID& g : selected) {
      ShapeAttributesPtr found;
      if (ownMap.Find(g, found)) map.Insert(g, found);
    }
    return;
  }
  // With no per-shape attributes, one object built from the node's own attributes serves every
  // selected GUID.
  ShapeAttributesPtr shared = std::make_shared<ZUNOJTShapeAttributes>();
  if (!GetShapeAttributes(shared)) return;
  for (const _GUID& g : selected) {
    shared->SetGuid(g);
    map.Insert(g, shared);
  }
}

ZUNOResult ZUNOJTBaseNodeData::GetAllShapeGUIDsAndAttributes(ShapeGUIDLists& lists, ShapeAttributesMap& map) {
  switch (nodeType_) {
    case jt::kNodePart:
      SelectShapeGUIDs(lists, map);
      return shapeGuids_.empty() ? jt::kFailure : jt::kOk;
    case jt::kNodeRangeLOD:
      // The cast is unchecked, so nodeType_ must match the object's real class.
      static_cast<ZUNOJTRangeLODNodeData*>(this)->GetAllShapeGUIDsAndAttributes(lists, map);
      return jt::kOk;
    case jt::kNodeTriStripSet:
      return jt::kTriStripInShapeWalk;
    default:
      break;
  }
  ZUNOResult result = jt::kFailure;
  bool first = true;
  for (int i = 0, n = GetChildCount(); i < n; ++i) {
    ZUNOJTBaseNodeData* child = GetChildAt(i);
    if (!child) continue;
    // The initial failure code stands only when there is no non-null child. The first one resets
    // it, because the children's codes are merged by bitwise AND.
    if (first) {
      result = jt::kOk;
      first = false;
    }
    // The walk continues in the instance's target. An instance without one is skipped and leaves
    // the result unchanged.
    if (child->GetNodeType() == jt::kNodeInstance) {
      child = static_cast<ZUNOJTInstanceNodeData*>(child)->GetChild();
      if (!child) continue;
    }
    result &= child->GetAllShapeGUIDsAndAttributes(lists, map);
  }
  return result;
}

bool ZUNOJTBaseNodeData::IsMetaDataSegment(int segmentType) const { return segmentType == jt::kSegmentMetaData; }
