#include "ZUNOJTLSGData.h"

#include <memory>
#include <string>

#include "ZUNONumFormatter.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTDataPropertyAtomData.h"
#include "ZUNOJTFloatingPropertyAtomData.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTIntegerPropertyAtomData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTLineStyleAttributeData.h"
#include "ZUNOJTMaterialAttributeData.h"
#include "ZUNOJTMetaNodeData.h"
#include "ZUNOJTObjectReferencePropertyAtomData.h"
#include "ZUNOJTPaletteMapAttributeData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTShapeLODNodeData.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTSwitchNodeData.h"
#include "ZUNOJTTextureImageAttributeData.h"
#include "ZUNOJTTransformData.h"
#include "ZUNOJTVersionFields.h"
#include "ZUNOJTVertexShapeNodeData.h"

ZUNOJTLSGData::ZUNOJTLSGData() : ZUNOJTSegment(0, AllOnesGuid()) {}

ZUNOJTLSGData::~ZUNOJTLSGData() {
  nodeMap_.ForEach([](int, ZUNOJTBaseNodeData*& node) {
    delete node;
    node = nullptr;
  });
  for (ZUNOJTBaseAttributeData*& a : attributes_) {
    delete a;
    a = nullptr;
  }
  for (ZUNOJTBasePropertyAtomData*& a : atoms_) {
    delete a;
    a = nullptr;
  }
}

ZUNOJTBaseNodeData* ZUNOJTLSGData::AddToNodes(ZUNOJTBaseNodeData* node, int objectId, ZUNOJTReader* reader) {
  if (reader->GetMajorVersion() >= 9) node->SetObjectId(objectId);
  int id = node->GetObjectId();
  readOrder_.Add(id);
  if (!nodeMap_.Insert(id, node)) {
    // Only the map owns nodes, and it keeps the first one filed under the ID.
    delete node;
    return nullptr;
  }
  return node;
}

void ZUNOJTLSGData::AddToAttributes(ZUNOJTBaseAttributeData* attribute, int objectId, ZUNOJTReader* reader) {
  if (!attribute || !reader) return;
  if (reader->GetMajorVersion() >= 9) attribute->SetObjectId(objectId);
  attributes_.Add(attribute);
  attributeMap_.Insert(attribute->GetObjectId(), attribute);
}

void ZUNOJTLSGData::AddToProperties(ZUNOJTBasePropertyAtomData* atom, int objectId, ZUNOJTReader* reader) {
  if (!atom || !reader) return;
  if (reader->GetMajorVersion() >= 9) atom->SetObjectId(objectId);
  atoms_.Add(atom);
  atomMap_.Insert(atom->GetObjectId(), atom);
}

namespace {
template <typename Node, typename Read>
std::unique_ptr<Node> ReadNode(ZUNOJTReader* reader, const _GUID& objectType, Read read) {
  auto node = std::make_unique<Node>();
  ((*node).*read)(reader, objectType);
  return node;
}
}  // namespace

#define ZUNOJT_LSG_NODE_READER(Member, Node, NodeRead)                                 \
  void ZUNOJTLSGData::Member(ZUNOJTReader* reader, _GUID objectType, int objectId) {   \
    if (!reader) return;                                                               \
    AddToNodes(ReadNode<Node>(reader, objectType, &Node::NodeRead).release(), objectId, reader); \
  }

ZUNOJT_LSG_NODE_READER(ReadPartitionNodeData, ZUNOJTPartitionNodeData, ReadPartitionNodeData)
ZUNOJT_LSG_NODE_READER(ReadGroupNodeData, ZUNOJTGroupNodeData, ReadGroupNodeData)
ZUNOJT_LSG_NODE_READER(ReadInstanceNodeData, ZUNOJTInstanceNodeData, ReadInstanceNodeData)
ZUNOJT_LSG_NODE_READER(ReadPartNodeData, ZUNOJTPartNodeData, ReadPartNodeData)
ZUNOJT_LSG_NODE_READER(ReadMetaNodeData, ZUNOJTMetaNodeData, ReadMetaNodeData)
ZUNOJT_LSG_NODE_READER(ReadRangeLODNodeData, ZUNOJTRangeLODNodeData, ReadRangLODNodeData)
ZUNOJT_LSG_NODE_READER(ReadSwitchNodeData, ZUNOJTSwitchNodeData, ReadSwitchNodeData)
ZUNOJT_LSG_NODE_READER(ReadVertexShapeNodeData, ZUNOJTVertexShapeNodeData, ReadVertexShapeNodeData)
ZUNOJT_LSG_NODE_READER(ReadTripSetNodeData, ZUNOJTShapeLODNodeData, ReadTripSetNodeData)
#undef ZUNOJT_LSG_NODE_READER

void ZUNOJTLSGData::ReadPolyLineNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId) {
  if (!reader) return;
  AddToNodes(ReadNode<ZUNOJTVertexShapeNodeData>(reader, objectType, &ZUNOJTVertexShapeNodeData::ReadVertexShapeNodeData)
                 .release(),
             objectId, reader);
  int16_t version = jt::ReadClassVersion(reader, 1);
  reader->ReadSingle();  // area factor
  if (reader->GetMajorVersion() == 9 && version != 1) reader->ReadInt64();  // vertex bindings
}

void ZUNOJTLSGData::ReadLODNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId) {
  if (!reader) return;
  AddToNodes(ReadNode<ZUNOJTGroupNodeData>(reader, objectType, &ZUNOJTGroupNodeData::ReadGroupNodeData).release(),
             objectId, reader);
  int major = reader->GetMajorVersion();
  if (major >= 10) {
    reader->ReadChar();  // version; a JT 10 element holds nothing more
    return;
  }
  if (major == 9) reader->ReadUInt16();  // version
  int32_t n = reader->ReadInt32();
  if (n != 0 && !reader->AcceptCount(n, 4)) return;
  for (int32_t i = 0; i < n; ++i) reader->ReadSingle();
  reader->ReadSingle();
}

void ZUNOJTLSGData::ReadPointSetNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId) {
  if (!reader) return;
  AddToNodes(ReadNode<ZUNOJTVertexShapeNodeData>(reader, objectType, &ZUNOJTVertexShapeNodeData::ReadVertexShapeNodeData)
                 .release(),
             objectId, reader);
  if (reader->GetMajorVersion() < 9) {
    reader->ReadSingle();  // area factor
    return;
  }
  uint16_t version = reader->ReadUInt16();
  reader->ReadSingle();                  // area factor
  if (version != 1) reader->ReadInt64();  // vertex bindings
}

#define ZUNOJT_LSG_ATOM_READER(Member, Atom)                           \
  void ZUNOJTLSGData::Member(ZUNOJTReader* reader, int objectId) {     \
    if (!reader) return;                                               \
    auto atom = std::make_unique<Atom>();                              \
    atom->Member(reader);                                              \
    AddToProperties(atom.release(), objectId, reader);                 \
  }

ZUNOJT_LSG_ATOM_READER(ReadStringPropertyData, ZUNOJTStringPropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadIntegerPropertyData, ZUNOJTIntegerPropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadFloatPropertyData, ZUNOJTFloatingPropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadObjectReferencePropertyData, ZUNOJTObjectReferencePropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadDatePropertyData, ZUNOJTDataPropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadLateLoadedPropertyData, ZUNOJTLateLoadedPropertyAtomData)
#undef ZUNOJT_LSG_ATOM_READER

void ZUNOJTLSGData::ReadMaterialData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  auto material = std::make_unique<ZUNOJTMaterialAttributeData>();
  material->ReadMaterialData(reader);
  ZUNOJTMaterialAttributeData* filed = material.release();
  AddToAttributes(filed, objectId, reader);
  filed->GetMaterial()->identifier = ZUNONumFormatter("C").FormatInt(filed->GetObjectId());
}

void ZUNOJTLSGData::ReadLineStyleData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  auto a = std::make_unique<ZUNOJTLineStyleAttributeData>();
  a->ReadLineStyleData(reader);
  AddToAttributes(a.release(), objectId, reader);
}

void ZUNOJTLSGData::ReadPaletteMapData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  auto a = std::make_unique<ZUNOJTPaletteMapAttributeData>();
  a->ReadPaletteMapData(reader);
  AddToAttributes(a.release(), objectId, reader);
}

void ZUNOJTLSGData::ReadTransformData(ZUNOJTReader* reader, int objectId, int elementLength) {
  if (!reader) return;
  auto a = std::make_unique<ZUNOJTTransformData>();
  a->ReadTransformData(reader, elementLength);
  AddToAttributes(a.release(), objectId, reader);
}

void ZUNOJTLSGData::ReadTextureImageData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  auto a = std::make_unique<ZUNOJTTextureImageAttributeData>();
  a->ReadTextureImageAttributeData(reader);
  AddToAttributes(a.release(), objectId, reader);
}

void ZUNOJTLSGData::ReadPropertyTableData(ZUNOJTReader* reader) {
  if (!reader) return;
  reader->ReadUInt16();  // version
  int32_t count = reader->ReadInt32();
  // An element entry takes at least its ID and the 0 that ends it.
  if (count == 0 || !reader->AcceptCount(count, 8)) return;
  for (int32_t e = 0; e < count; ++e) {
    if (reader->GetRemaining() < 4) return;
    propertyTable_.Add(reader->ReadInt32());  // element ID
    for (;;) {
      if (reader->GetRemaining() < 4) return;
      int32_t key = reader->ReadInt32();
      propertyTable_.Add(key);
      if (key == 0) break;
      if (reader->GetRemaining() < 4) return;
      propertyTable_.Add(reader->ReadInt32());  // value
    }
  }
}

ZUNOJTBaseNodeData* ZUNOJTLSGData::FindNodeByID(int id) const {
  ZUNOJTBaseNodeData* node = nullptr;
  nodeMap_.Find(id, node);
  return node;
}

ZUNOJTBaseAttributeData* ZUNOJTLSGData::FindAttrByID(int id) const {
  ZUNOJTBaseAttributeData* a = nullptr;
  attributeMap_.Find(id, a);
  return a;
}

ZUNOJTBasePropertyAtomData* ZUNOJTLSGData::FindPropertyAtomByID(int id) const {
  ZUNOJTBasePropertyAtomData* a = nullptr;
  atomMap_.Find(id, a);
  return a;
}

ZUNOJTBaseNodeData* ZUNOJTLSGData::GetFatherNode(ZUNOJTBaseNodeData* node) const {
  return node ? node->GetParent() : nullptr;
}

RGBA ZUNOJTLSGData::GetColor(int) const { return RGBA{0.6f, 0.6f, 0.6f, 1.0f}; }

bool ZUNOJTLSGData::GetColorByNode(ZUNOJTBaseNodeData* node, RGBA& out) const {
  bool found = false;
  for (const ZUNOJTBaseNodeData* n = node; n; n = n->GetParent()) {
    for (const ZUNOJTBaseAttributeData* a : n->GetAttributePointers()) {
      if (!a || a->GetAttributeType() != jt::kAttrMaterial) continue;
      float c[4];
      static_cast<const ZUNOJTMaterialAttributeData*>(a)->GetMaterial()->GetDiffuseColor(c);
      out = RGBA{c[0], c[1], c[2], c[3]};
      found = true;
      break;
    }
  }
  return found;
}

int ZUNOJTLSGData::GetLayerByNode(ZUNOJTBaseNodeData* node) const {
  for (const ZUNOJTBaseNodeData* n = node; n; n = n->GetParent()) {
    const ZUNOJTStringPropertyAtomData* atom = n->GetLayerAtom();
    const MbString* record = atom ? atom->GetCharacterRecord() : nullptr;
    if (!record) continue;
    std::string text;
    for (int32_t i = 0; i < record->count && record->units; ++i) {
      char c = static_cast<char>(record->units[i] & 0xFF);
      if (c == 0) break;
      text.push_back(c);
    }
    int32_t layer = -1;
    ZUNOStrToNumFormatter("C").FormatStrToInt32_t(ZUNOString(text), layer);
    return layer;
  }
  return -1;
}

ZUNOString ZUNOJTLSGData::GetNameByNode(ZUNOJTBaseNodeData* node) const {
  ZUNOString name;
  for (const ZUNOJTBaseNodeData* n = node; n; n = n->GetParent())
    if (n->GetNameAtom()) {
      n->GetTrimmedName(name);
      break;
    }
  return name;
}

bool ZUNOJTLSGData::GetShapeAttributesByNode(ZUNOJTBaseNodeData* node,
                                             std::shared_ptr<ZUNOJTShapeAttributes>& attributes) const {
  bool added = false;
  for (const ZUNOJTBaseNodeData* n = node; n; n = n->GetParent())
    if (n->GetShapeAttributes(attributes)) added = true;
  return added;
}

void ZUNOJTLSGData::SetUnits() {
  for (int id : readOrder_) {
    ZUNOJTBaseNodeData* node = FindNodeByID(id);
    if (!node || !node->GetUnitAtom()) continue;
    node->GetUnits(units_);
    return;
  }
}

void ZUNOJTLSGData::UpdateBrepAttr(ZUNOJTBrepData* brep) const {
  if (!brep) return;
  const _GUID guid = brep->GetSegmentGUID();
  for (int id : readOrder_) {
    ZUNOJTBaseNodeData* node = FindNodeByID(id);
    if (!node) continue;
    bool match = false;
    for (int i = 0; i < node->GetNumberOfLateLoadedPropertyAtom() && !match; ++i) {
      const ZUNOJTLateLoadedPropertyAtomData* atom = node->GetLateLoadedPropertyAtom(i);
      match = atom && atom->GetSegmentGUID() == guid;
    }
    if (!match) continue;
    RGBA color = brep->GetColor();
    if (GetColorByNode(node, color)) brep->SetColor(color);
    brep->SetName(GetNameByNode(node));
    brep->SetLayer(GetLayerByNode(node));
    return;
  }
}
