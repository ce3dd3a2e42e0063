/*
 * Reads the elements of a JT scene graph one by one into an arena, files them by object ID, and
 * then joins them into a tree with names, units, layers and user properties. The Read methods only
 * collect: nodes, attributes, property atoms and a flat table of IDs. BuildLSGTree must run after
 * the last of them, since it turns IDs into pointers and then drops the table and the attribute
 * and atom maps. The ByNode queries and UpdateBrepAttr walk parent links and so depend on it.
 * readOrder_ decides wherever the first matching node counts.
 */
#include "ZUNOJTLSGData.h"

#include "JTArena.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ZUNOEvents.h"
#include "ZUNONumFormatter.h"
#include "ZUNOProperty.h"
#include "ZUNOUnitValue.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTConstants.h"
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
#include "ZUNOJTTools.h"
#include "ZUNOJTTransformData.h"
#include "ZUNOJTVersionFields.h"
#include "ZUNOJTVertexShapeNodeData.h"

// The arena is made at once because each element reader builds its object in it.
ZUNOJTLSGData::ZUNOJTLSGData() : ZUNOJTSegment(0, AllOnesGuid()), arena_(std::make_unique<jt::Arena>()) {}

ZUNOJTLSGData::~ZUNOJTLSGData() {
  // The objects live in the arena, which goes after this body: only their
  // destructors run here, releasing what they own beside it. Nodes own
  // nothing of each other, so any order will do: in address order (the
  // order they were read, which is also roughly the order of what they
  // own), the memory is walked once from end to end instead of at random
  // (the map's order), which halves the cost of freeing a large graph.
  std::vector<ZUNOJTBaseNodeData*> nodes;
  nodes.reserve(static_cast<size_t>(nodeMap_.GetSize()));
  // Each entry is cleared as it is copied, so the map keeps no pointer to a node whose destructor
  // has run.
  nodeMap_.ForEach([&nodes](int, ZUNOJTBaseNodeData*& node) {
    nodes.push_back(node);
    node = nullptr;
  });
  std::sort(nodes.begin(), nodes.end(), std::less<ZUNOJTBaseNodeData*>());
  for (ZUNOJTBaseNodeData* node : nodes) jt::Arena::Destroy(node);
  for (ZUNOJTBaseAttributeData*& a : attributes_) {
    jt::Arena::Destroy(a);
    a = nullptr;
  }
  // Atoms own nothing outside the arena (a string atom keeps its record and
  // texts there), so they are not walked: their memory goes with it.
}

// Takes over the node; both pointers must be non-null. From version 9 the ID comes from the
// caller, before that it is the one the node already holds. Null is returned for a duplicate ID,
// and the node passed in is then gone, so callers must not touch it afterwards.
ZUNOJTBaseNodeData* ZUNOJTLSGData::AddToNodes(ZUNOJTBaseNodeData* node, int objectId, ZUNOJTReader* reader) {
  if (reader->GetMajorVersion() >= 9) node->SetObjectId(objectId);
  int id = node->GetObjectId();
  // Added before the insert, so a duplicate ID stands here twice; LinkNodes filters the repeats
  // out.
  readOrder_.Add(id);
  if (!nodeMap_.Insert(id, node)) {
    // Only the map owns nodes, and it keeps the first one filed under the ID.
    jt::Arena::Destroy(node);
    return nullptr;
  }
  return node;
}

// The list is what the destructor walks, so an attribute is destroyed even if its ID was already
// taken in the map. Unlike a node, it therefore stays valid after this call.
void ZUNOJTLSGData::AddToAttributes(ZUNOJTBaseAttributeData* attribute, int objectId, ZUNOJTReader* reader) {
  if (!attribute || !reader) return;
  if (reader->GetMajorVersion() >= 9) attribute->SetObjectId(objectId);
  attributes_.Add(attribute);
  attributeMap_.Insert(attribute->GetObjectId(), attribute);
}

// Filed like an attribute, under the caller's ID from version 9 and under the atom's own ID before
// that.
void ZUNOJTLSGData::AddToProperties(ZUNOJTBasePropertyAtomData* atom, int objectId, ZUNOJTReader* reader) {
  if (!atom || !reader) return;
  if (reader->GetMajorVersion() >= 9) atom->SetObjectId(objectId);
  atoms_.Add(atom);
  atomMap_.Insert(atom->GetObjectId(), atom);
}

namespace {
// Holds an object until it is filed: if reading throws, its destructor still runs, while the
// memory stays with the arena. release() hands it to the map or list.
template <typename T>
using ArenaPtr = std::unique_ptr<T, jt::ArenaDestroy>;

// Makes the node in the arena and fills it through the given member function, so one template
// serves node classes whose read methods have different names.
template <typename Node, typename Read>
ArenaPtr<Node> ReadNode(jt::Arena& arena, ZUNOJTReader* reader, const _GUID& objectType, Read read) {
  ArenaPtr<Node> node(arena.Make<Node>());
  ((*node).*read)(reader, objectType);
  return node;
}
}  // namespace

// The node is read before it is filed, because in files before version 9 AddToNodes takes the ID
// from the node itself. The result of AddToNodes is not needed: a duplicate has been read in full,
// so the reader stands at the right place either way.
#define ZUNOJT_LSG_NODE_READER(Member, Node, NodeRead)                                 \
  void ZUNOJTLSGData::Member(ZUNOJTReader* reader, _GUID objectType, int objectId) {   \
    if (!reader) return;                                                               \
    AddToNodes(ReadNode<Node>(*arena_, reader, objectType, &Node::NodeRead).release(), objectId, reader); \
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
  AddToNodes(ReadNode<ZUNOJTVertexShapeNodeData>(*arena_, reader, objectType, &ZUNOJTVertexShapeNodeData::ReadVertexShapeNodeData)
                 .release(),
             objectId, reader);
  // The rest of the element is read from the reader alone and not stored. The node may already
  // have been destroyed as a duplicate, so nothing here may use it.
  int16_t version = jt::ReadClassVersion(reader, 1);
  reader->ReadSingle();  // area factor
  if (reader->GetMajorVersion() == 9 && version != 1) reader->ReadInt64();  // vertex bindings
}

// Filed as a plain group node. That happens before the trailer is read, so the node and its
// children remain in the graph even if the trailer's count is refused.
void ZUNOJTLSGData::ReadLODNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId) {
  if (!reader) return;
  AddToNodes(ReadNode<ZUNOJTGroupNodeData>(*arena_, reader, objectType, &ZUNOJTGroupNodeData::ReadGroupNodeData).release(),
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
  AddToNodes(ReadNode<ZUNOJTVertexShapeNodeData>(*arena_, reader, objectType, &ZUNOJTVertexShapeNodeData::ReadVertexShapeNodeData)
                 .release(),
             objectId, reader);
  // Before version 9 the element has no version field here, so the area factor comes first.
  if (reader->GetMajorVersion() < 9) {
    reader->ReadSingle();  // area factor
    return;
  }
  uint16_t version = reader->ReadUInt16();
  reader->ReadSingle();                  // area factor
  if (version != 1) reader->ReadInt64();  // vertex bindings
}

// Member names both the method defined here and the atom's own read method, so the two must be
// spelled alike.
#define ZUNOJT_LSG_ATOM_READER(Member, Atom)                           \
  void ZUNOJTLSGData::Member(ZUNOJTReader* reader, int objectId) {     \
    if (!reader) return;                                               \
    ArenaPtr<Atom> atom(arena_->Make<Atom>());                         \
    atom->Member(reader);                                              \
    AddToProperties(atom.release(), objectId, reader);                 \
  }

// Written out instead of using the macro because a string atom also needs the arena, where it
// keeps its texts.
void ZUNOJTLSGData::ReadStringPropertyData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  ArenaPtr<ZUNOJTStringPropertyAtomData> atom(arena_->Make<ZUNOJTStringPropertyAtomData>());
  atom->ReadStringPropertyData(reader, arena_.get());
  AddToProperties(atom.release(), objectId, reader);
}
ZUNOJT_LSG_ATOM_READER(ReadIntegerPropertyData, ZUNOJTIntegerPropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadFloatPropertyData, ZUNOJTFloatingPropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadObjectReferencePropertyData, ZUNOJTObjectReferencePropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadDatePropertyData, ZUNOJTDataPropertyAtomData)
ZUNOJT_LSG_ATOM_READER(ReadLateLoadedPropertyData, ZUNOJTLateLoadedPropertyAtomData)
#undef ZUNOJT_LSG_ATOM_READER

void ZUNOJTLSGData::ReadMaterialData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  ArenaPtr<ZUNOJTMaterialAttributeData> material(arena_->Make<ZUNOJTMaterialAttributeData>());
  material->ReadMaterialData(reader);
  ZUNOJTMaterialAttributeData* filed = material.release();
  AddToAttributes(filed, objectId, reader);
  // The identifier is the object ID as text. It is set after filing because from version 9 the ID
  // is only assigned in AddToAttributes.
  filed->GetMaterial()->identifier = ZUNONumFormatter("C").FormatInt(filed->GetObjectId());
}

void ZUNOJTLSGData::ReadLineStyleData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  ArenaPtr<ZUNOJTLineStyleAttributeData> a(arena_->Make<ZUNOJTLineStyleAttributeData>());
  a->ReadLineStyleData(reader);
  AddToAttributes(a.release(), objectId, reader);
}

void ZUNOJTLSGData::ReadPaletteMapData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  ArenaPtr<ZUNOJTPaletteMapAttributeData> a(arena_->Make<ZUNOJTPaletteMapAttributeData>());
  a->ReadPaletteMapData(reader);
  AddToAttributes(a.release(), objectId, reader);
}

// The element length is passed on because the transform's reader takes it as well as the data.
void ZUNOJTLSGData::ReadTransformData(ZUNOJTReader* reader, int objectId, int elementLength) {
  if (!reader) return;
  ArenaPtr<ZUNOJTTransformData> a(arena_->Make<ZUNOJTTransformData>());
  a->ReadTransformData(reader, elementLength);
  AddToAttributes(a.release(), objectId, reader);
}

void ZUNOJTLSGData::ReadTextureImageData(ZUNOJTReader* reader, int objectId) {
  if (!reader) return;
  ArenaPtr<ZUNOJTTextureImageAttributeData> a(arena_->Make<ZUNOJTTextureImageAttributeData>());
  a->ReadTextureImageAttributeData(reader);
  AddToAttributes(a.release(), objectId, reader);
}

// Flattens the table into one list: the element ID, its key and value atom IDs in pairs, then a 0.
// Element 5 with key 7 and value 9 becomes 5 7 9 0. If the data ends early, what was read so far
// is kept, and ApplyPropertyTable copes with an entry that stops in the middle.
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
      // The 0 is stored too, since it is the only mark between one element's pairs and the next
      // element.
      if (key == 0) break;
      if (reader->GetRemaining() < 4) return;
      propertyTable_.Add(reader->ReadInt32());  // value
    }
  }
}

// An unknown ID gives null. The node map is kept after the tree is built, so this lookup still
// works then.
ZUNOJTBaseNodeData* ZUNOJTLSGData::FindNodeByID(int id) const {
  ZUNOJTBaseNodeData* node = nullptr;
  nodeMap_.Find(id, node);
  return node;
}

// Once BuildLSGTree has emptied the map this finds nothing, though the attributes themselves live
// on.
ZUNOJTBaseAttributeData* ZUNOJTLSGData::FindAttrByID(int id) const {
  ZUNOJTBaseAttributeData* a = nullptr;
  attributeMap_.Find(id, a);
  return a;
}

// Like the attribute lookup, of use only until BuildLSGTree has emptied its map.
ZUNOJTBasePropertyAtomData* ZUNOJTLSGData::FindPropertyAtomByID(int id) const {
  ZUNOJTBasePropertyAtomData* a = nullptr;
  atomMap_.Find(id, a);
  return a;
}

ZUNOJTBaseNodeData* ZUNOJTLSGData::GetFatherNode(ZUNOJTBaseNodeData* node) const {
  return node ? node->GetParent() : nullptr;
}

// The same opaque grey for each ID; the argument is not used.
RGBA ZUNOJTLSGData::GetColor(int) const { return RGBA{0.6f, 0.6f, 0.6f, 1.0f}; }

// Goes all the way up to the root without stopping at the first hit, so the material of the
// highest ancestor wins over those below it. Within one node the first material counts. If none is
// found, out is left as the caller set it.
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

// The nearest node upwards that has a layer text decides, even if that text is not a number.
// Without one the layer is -1.
int ZUNOJTLSGData::GetLayerByNode(ZUNOJTBaseNodeData* node) const {
  for (const ZUNOJTBaseNodeData* n = node; n; n = n->GetParent()) {
    const ZUNOJTStringPropertyAtomData* atom = n->GetLayerAtom();
    const MbString* record = atom ? atom->GetCharacterRecord() : nullptr;
    if (!record) continue;
    std::string text;
    for (int32_t i = 0; i < record->count && record->units; ++i) {
      // Only the low byte of each 16-bit unit is kept, which is enough for digits; a zero unit
      // ends the text early.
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

// The nearest node upwards with a name atom gives the name; the result is empty if there is none.
ZUNOString ZUNOJTLSGData::GetNameByNode(ZUNOJTBaseNodeData* node) const {
  ZUNOString name;
  for (const ZUNOJTBaseNodeData* n = node; n; n = n->GetParent())
    if (n->GetNameAtom()) {
      n->GetTrimmedName(name);
      break;
    }
  return name;
}

// Visits each ancestor and lets it add to the same attributes, nearest first. True if at least one
// of them added something.
bool ZUNOJTLSGData::GetShapeAttributesByNode(ZUNOJTBaseNodeData* node,
                                             std::shared_ptr<ZUNOJTShapeAttributes>& attributes) const {
  bool added = false;
  for (const ZUNOJTBaseNodeData* n = node; n; n = n->GetParent())
    if (n->GetShapeAttributes(attributes)) added = true;
  return added;
}

// The first node in read order with a unit atom gives the units of the whole graph. BuildLSGTree
// calls this after UpdateUnknownUnit, so that a unit worked out there is the one picked up.
void ZUNOJTLSGData::SetUnits() {
  for (int id : readOrder_) {
    ZUNOJTBaseNodeData* node = FindNodeByID(id);
    if (!node || !node->GetUnitAtom()) continue;
    node->GetUnits(units_);
    return;
  }
}

// Finds the first node in read order whose late-loaded atoms name this segment, and copies colour,
// name and layer from it and its ancestors. A segment that no node refers to is left unchanged.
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
    // Starts from the present colour, which stays when no material is found up to the root.
    RGBA color = brep->GetColor();
    if (GetColorByNode(node, color)) brep->SetColor(color);
    brep->SetName(GetNameByNode(node));
    brep->SetLayer(GetLayerByNode(node));
    return;
  }
}

// ---------------------------------------------------------------------------
// Tree building and the property table.

namespace {

const ZUNOString kProgressStage("Product Structure Load");
const ZUNOString kProgressEntity("JT Product Structure Load");
const ZUNOString kAssembly("Assembly");
const ZUNOString kUnknownUnit("unknown");
const ZUNOString kLODLabel("LODLabel");
const ZUNOString kLLPropPMI("JT_LLPROP_PMI");
const ZUNOString kOne("1");

// Types whose nodes may list several children. Instances are missing because they hold a single
// child and are linked separately.
bool IsGroupFamily(int type) {
  switch (type) {
    case jt::kNodePartition:
    case jt::kNodeGroup:
    case jt::kNodePart:
    case jt::kNodeMeta:
    case jt::kNodeLOD:
    case jt::kNodeRangeLOD:
    case jt::kNodeSwitch:
      return true;
    default:
      return false;
  }
}

// Null for null, for a type outside the family, and for an object that is not a group despite its
// type, so callers need only test the result.
ZUNOJTGroupNodeData* AsGroup(ZUNOJTBaseNodeData* node) {
  return node && IsGroupFamily(node->GetNodeType()) ? dynamic_cast<ZUNOJTGroupNodeData*>(node) : nullptr;
}

ZUNOJTInstanceNodeData* AsInstance(ZUNOJTBaseNodeData* node) {
  return node && node->GetNodeType() == jt::kNodeInstance ? dynamic_cast<ZUNOJTInstanceNodeData*>(node) : nullptr;
}

// The type test is what makes the static cast valid; it also gives null for an ID that found no
// atom.
ZUNOJTStringPropertyAtomData* AsString(ZUNOJTBasePropertyAtomData* atom) {
  return atom && atom->GetAtomType() == jt::kAtomString ? static_cast<ZUNOJTStringPropertyAtomData*>(atom) : nullptr;
}

ZUNOJTLateLoadedPropertyAtomData* AsLateLoaded(ZUNOJTBasePropertyAtomData* atom) {
  return atom && atom->GetAtomType() == jt::kAtomLateLoaded ? static_cast<ZUNOJTLateLoadedPropertyAtomData*>(atom)
                                                            : nullptr;
}

ZUNOString TwoDigits(const ZUNONumFormatter& f, int value) {
  return value >= 10 ? f.FormatInt(value) : ZUNOString("0") + f.FormatInt(value);
}

}  // namespace

// Months count from 0 and are written from 1, padded to two digits: month 8, day 5 of 2020 at
// 7:03:09 gives 2020/09/05-07:03:09, while month 9 gives 10.
ZUNOString FormatJTDate(const ZUNOJTDate& date) {
  const ZUNONumFormatter f("C");
  ZUNOString month = date.month >= 9 ? f.FormatInt(date.month + 1) : ZUNOString("0") + f.FormatInt(date.month + 1);
  return f.FormatInt(date.year) + ZUNOString("/") + month + ZUNOString("/") + TwoDigits(f, date.day) +
         ZUNOString("-") + TwoDigits(f, date.hour) + ZUNOString(":") + TwoDigits(f, date.minute) + ZUNOString(":") +
         TwoDigits(f, date.second);
}

// Both keys name segments to be loaded later, not values to show. ApplyPropertyTable handles the
// metadata key in an earlier row, so there it is the PMI key that this test holds back.
bool ZUNOJTLSGData::IsUserProperty(ZUNOJTStringPropertyAtomData& key) const {
  return !(key.Equal(kLLPropPMI) || key.Equal(jt::JT_LLPROP_METADATA));
}

// The first partition in read order becomes the root; without one nothing is linked. The order of
// the steps matters: units can only be resolved once parents are linked and unit atoms are
// attached, and SetUnits reads the outcome.
void ZUNOJTLSGData::BuildLSGTree(const ZUNOJTToolsProgressTrackingInfo& progress) {
  for (int id : readOrder_) {
    ZUNOJTBaseNodeData* node = FindNodeByID(id);
    if (node && node->GetNodeType() == jt::kNodePartition) {
      root_ = node;
      break;
    }
  }
  if (!root_) return;

  const bool byParts = progress.partCount >= 1;
  const int total = byParts ? progress.partCount : progress.partitionCount;
  ZUNOConversionStageEvent stage(kProgressStage, total, byParts ? 0.85 : 0.05, true);
  // Events need a positive total and an active system; a partition count of -1 turns them off even
  // when parts were counted.
  const bool progressOn = total >= 1 && progress.partitionCount != -1 && ZUNOIxoSystem::IsActivated();
  if (progressOn) KELMEventBus::Fire(stage);

  LinkNodes(progressOn);
  ApplyPropertyTable();
  UpdateUnknownUnit();
  SetUnits();

  // IDs are no longer needed once they have become pointers. Only the lookups are dropped here:
  // the attributes and atoms stay in the arena, so the nodes' pointers to them remain valid. The
  // node map stays for UpdateBrepAttr.
  propertyTable_ = ZUNODynamicArray<int>();
  atomMap_ = AtomMap(12, 0.75f);
  attributeMap_ = AttributeMap(12, 0.75f);

  if (progressOn) {
    stage.SetFinished();
    KELMEventBus::Fire(stage);
  }
}

// Works in three passes: collect the child links as indices, drop those that would close a cycle
// or go too deep, then set the child and parent pointers. Nothing is linked before the check, so
// later walks can follow the pointers without guarding against loops. The passes use no recursion,
// whatever the depth of the file's graph.
void ZUNOJTLSGData::LinkNodes(bool progress) {
  // Every filed node once, in read order (a duplicated ID names one node).
  std::vector<ZUNOJTBaseNodeData*> nodes;
  std::unordered_map<const ZUNOJTBaseNodeData*, int> indexOf;
  nodes.reserve(static_cast<size_t>(readOrder_.GetSize()));
  indexOf.reserve(static_cast<size_t>(readOrder_.GetSize()));
  for (int id : readOrder_) {
    ZUNOJTBaseNodeData* node = FindNodeByID(id);
    if (node && indexOf.emplace(node, static_cast<int>(nodes.size())).second) nodes.push_back(node);
  }
  const int n = static_cast<int>(nodes.size());

  // Attributes, and the candidate child links as node indices (flat lists).
  std::vector<int> first(static_cast<size_t>(n) + 1, 0);
  std::vector<int> links;
  for (int i = 0; i < n; ++i) {
    ZUNOJTBaseNodeData* node = nodes[static_cast<size_t>(i)];
    first[static_cast<size_t>(i)] = static_cast<int>(links.size());
    const ZUNODynamicArray<int>& attrIds = node->GetAttributeIDs();
    // IDs that name no attribute are passed over; the others keep the order in which the node
    // lists them.
    for (int a : attrIds)
      if (ZUNOJTBaseAttributeData* attr = FindAttrByID(a)) node->AddAttributePointer(attr);
    auto link = [&](int childId) {
      ZUNOJTBaseNodeData* child = FindNodeByID(childId);
      // A node found in the map has its ID in readOrder_, so it has an index and the lookup cannot
      // add a false 0.
      if (child) links.push_back(indexOf[child]);
    };
    if (ZUNOJTGroupNodeData* group = AsGroup(node)) {
      // Any partition besides the root means the structure is not held in one piece.
      if (node->GetNodeType() == jt::kNodePartition && node != root_) monolithic_ = false;
      for (int c : group->GetChildIDs()) link(c);
    } else if (ZUNOJTInstanceNodeData* instance = AsInstance(node)) {
      link(instance->GetChildID());
    }
  }
  // The closing entry gives the last node an end position like the others.
  first[static_cast<size_t>(n)] = static_cast<int>(links.size());

  // One depth-first pass in read order: a link to a node on the current path
  // would close a cycle; a link that would let a path run deeper than the
  // limit is dropped too. height[c] is the longest kept path below c.
  enum : uint8_t { kNew, kOnPath, kDone };
  std::vector<uint8_t> state(static_cast<size_t>(n), kNew);
  std::vector<int> height(static_cast<size_t>(n), 0);
  std::vector<std::pair<int, int>> stack;  // node, next link position
  int cycles = 0, tooDeep = 0;
  // Each node not yet reached starts its own walk at depth 0, so nodes that do not hang below the
  // root are checked too.
  for (int start = 0; start < n; ++start) {
    if (state[static_cast<size_t>(start)] != kNew) continue;
    state[static_cast<size_t>(start)] = kOnPath;
    stack.emplace_back(start, first[static_cast<size_t>(start)]);
    while (!stack.empty()) {
      auto& [v, next] = stack.back();
      if (next < first[static_cast<size_t>(v) + 1]) {
        // The position moves on before the child is entered, so the walk resumes with the next
        // link when it returns. The reference points into links, which lets a dropped link be
        // overwritten with -1 without shifting the others.
        int& c = links[static_cast<size_t>(next++)];
        // The stack holds the path down to v, so a walk's first node has depth 0.
        const int depth = static_cast<int>(stack.size()) - 1;
        const uint8_t s = state[static_cast<size_t>(c)];
        if (s == kOnPath) {
          c = -1;
          ++cycles;
        } else if (s == kDone) {
          // A finished node is not walked again; its stored height tells how deep the path would
          // run. With a limit of 3, a node at depth 2 cannot link to one of height 1, since 2 + 1
          // + 1 is 4.
          if (depth + 1 + height[static_cast<size_t>(c)] > kMaxTreeDepth) {
            c = -1;
            ++tooDeep;
          } else if (height[static_cast<size_t>(v)] < 1 + height[static_cast<size_t>(c)]) {
            height[static_cast<size_t>(v)] = 1 + height[static_cast<size_t>(c)];
          }
        } else if (depth + 1 > kMaxTreeDepth) {
          // A new node just past the limit is not entered from here. It keeps its new state, so a
          // shorter path or a walk of its own can still reach it.
          c = -1;
          ++tooDeep;
        } else {
          const int child = c;
          state[static_cast<size_t>(child)] = kOnPath;
          stack.emplace_back(child, first[static_cast<size_t>(child)]);  // invalidates v and next
        }
        continue;
      }
      // Copied because v refers to the stack entry that is about to be removed.
      const int done = v;
      state[static_cast<size_t>(done)] = kDone;
      stack.pop_back();
      if (!stack.empty()) {
        int& h = height[static_cast<size_t>(stack.back().first)];
        // The height goes up to the parent only now, when all links of the finished node have been
        // settled.
        if (h < 1 + height[static_cast<size_t>(done)]) h = 1 + height[static_cast<size_t>(done)];
      }
    }
  }
  if (cycles > 0) ZUNOWarning::Printf("Scene graph: %d links that close a cycle were dropped.\n", cycles);
  if (tooDeep > 0)
    ZUNOWarning::Printf("Scene graph deeper than %d levels: %d links were dropped.\n", kMaxTreeDepth, tooDeep);

  // The kept links become pointers; parents follow them, the last one wins.
  int event = 0;
  for (int i = 0; i < n; ++i) {
    ZUNOJTBaseNodeData* node = nodes[static_cast<size_t>(i)];
    const int from = first[static_cast<size_t>(i)], to = first[static_cast<size_t>(i) + 1];
    if (ZUNOJTGroupNodeData* group = AsGroup(node)) {
      // The number of links is an upper limit, since dropped ones still take a place in the list.
      group->ReserveChildPointers(to - from);
      for (int k = from; k < to; ++k) {
        const int c = links[static_cast<size_t>(k)];
        if (c < 0) continue;
        group->AddChildPointer(nodes[static_cast<size_t>(c)]);
        nodes[static_cast<size_t>(c)]->SetParent(node);
      }
    } else if (ZUNOJTInstanceNodeData* instance = AsInstance(node)) {
      // An instance has at most one link, and none when its child ID names no node; that case and
      // a dropped link both give a null child.
      const int c = from < to ? links[static_cast<size_t>(from)] : -1;
      instance->SetChild(c < 0 ? nullptr : nodes[static_cast<size_t>(c)]);
      if (c >= 0) nodes[static_cast<size_t>(c)]->SetParent(node);
    }
    const int type = node->GetNodeType();
    // Only parts and partitions are counted, so the event numbers run without gaps from 0.
    if (progress && (type == jt::kNodePart || type == jt::kNodePartition))
      ZUNOStartTranslateEntityEvent::Fire(kProgressStage, kProgressEntity, event++);
  }
}

// Goes through the flat table once and attaches each value atom to its node or attribute according
// to the text of the key atom. It needs the node, attribute and atom maps, so it must run before
// BuildLSGTree empties them.
void ZUNOJTLSGData::ApplyPropertyTable() {
  bool lodParameters = false;
  const int size = propertyTable_.GetSize();
  const bool childProcess = ZUNOMProcSystemBase::IsChildProcess();
  int p = 0;
  // With the table 5 7 9 0 12 0, element 5 gets the pair of key atom 7 and value atom 9, and
  // element 12 gets nothing.
  while (p < size) {
    const int elementId = propertyTable_[p++];
    ZUNOJTBaseNodeData* node = FindNodeByID(elementId);
    // Attributes are searched only when no node has the ID, so a node wins if both use the same
    // one.
    ZUNOJTBaseAttributeData* attribute = node ? nullptr : FindAttrByID(elementId);
    ZUNODynamicArray<ZUNOPropertyHandle> properties;
    // An unresolved entry is skipped pair by pair up to its 0 key, so an
    // element ID of 0 does not end it early.
    while (p < size) {
      const int keyId = propertyTable_[p++];
      if (keyId == 0) break;
      if (p >= size) break;  // a key without its value ends the table
      const int valueId = propertyTable_[p++];
      if (!node && !attribute) continue;
      ZUNOJTStringPropertyAtomData* key = AsString(FindPropertyAtomByID(keyId));
      ZUNOJTBasePropertyAtomData* value = FindPropertyAtomByID(valueId);
      // A key that is not a string or a value that is not found loses only this pair: p already
      // stands behind both, so the table stays in step.
      if (!key || !value) continue;
      // The key's text is compared in place; it is made only where it is kept.
      auto k = [key](const ZUNOString& text) { return key->Equal(text); };
      ZUNOJTStringPropertyAtomData* text = AsString(value);
      ZUNOJTLateLoadedPropertyAtomData* late = AsLateLoaded(value);

      // Rows in order; a matching key ends the pair. A value atom of the
      // wrong kind (it comes from the file) is skipped, never cast.
      if (k(jt::JT_PROP_MEASUREMENT_UNITS)) {
        if (node && text) node->SetUnitAtom(text);
      } else if (k(jt::JT_PROP_PARTITION_TYPE)) {
        if (node && text && text->Equal(kAssembly)) node->SetAssemblyFlag(1);
      } else if (k(jt::JT_PROP_LAYER)) {
        if (node && text) node->SetLayerAtom(text);
      } else if (k(jt::JT_PROP_NAME)) {
        if (node && text) {
          node->SetNameAtom(text);
          ZUNOString trimmed;
          node->GetTrimmedName(trimmed);
          node->SetStoredTrimmedName(trimmed);
        } else if (attribute && text) {
          attribute->SetNameAtom(text);
        }
      } else if (k(jt::JT_LLPROP_BREP) || k(jt::JT_LLPROP_WFREP) || k(jt::JT_LLPROP_SHAPEIMPL) ||
                 k(jt::JT_LLPROP_XTBREP) || k(jt::JT_LLPROP_MULTIXTBREP)) {
        if (node && late) node->AddLateLoadedPropertyAtom(late);
      } else if (k(jt::JT_PROP_SUBNODE)) {
        if (node && text) node->SetSubNode(text->Equal(kOne));
      } else if (k(jt::JT_LLPROP_METADATA)) {
        if (node && late) node->AddLateLoadedPropertyAtom(late);
      } else if (node && (k(jt::JT_PROP_ANGULAR) || k(jt::JT_PROP_SEGLENGTH) || k(jt::JT_PROP_CHORDAL))) {
        // Only parts keep these values. They are added in table order, so that order decides their
        // place in the part's lists.
        if (node->GetNodeType() == jt::kNodePart && text) {
          auto* part = static_cast<ZUNOJTPartNodeData*>(node);
          if (k(jt::JT_PROP_ANGULAR)) part->AddAngularPropertyOfLOD(text->GetValue());
          else if (k(jt::JT_PROP_SEGLENGTH)) part->AddSegLengthPropertyOfLOD(text->GetValue());
          else part->AddChordalPropertyOfLOD(text->GetValue());
          lodParameters = true;
        }
      } else if (node && key->StartsWith(kLODLabel)) {
        // Here the key itself is the label, and the value atom is not used.
        if (node->GetNodeType() == jt::kNodePart) static_cast<ZUNOJTPartNodeData*>(node)->AddLODLable(key->GetValue());
      } else if (!childProcess && node && node->GetNodeType() == jt::kNodeInstance && IsUserProperty(*key)) {
        const ZUNONumFormatter f("C");
        ZUNOString valueText;
        const int kind = value->GetAtomType();
        switch (kind) {
          // The type test in AsString is the same as this case, so text cannot be null here.
          case jt::kAtomString: valueText = text->GetValue(); break;
          case jt::kAtomInteger:
            valueText = f.FormatInt(static_cast<ZUNOJTIntegerPropertyAtomData*>(value)->GetValue());
            break;
          case jt::kAtomFloating:
            valueText = f.FormatDouble(static_cast<double>(static_cast<ZUNOJTFloatingPropertyAtomData*>(value)->GetValue()));
            break;
          // The property is kept with an empty text.
          case jt::kAtomObjectReference: break;
          case jt::kAtomDate: valueText = FormatJTDate(static_cast<ZUNOJTDataPropertyAtomData*>(value)->GetDate()); break;
          // This continues the loop over the pairs, not just the switch, so no property is made.
          default: continue;  // late-loaded atoms name segments, not values
        }
        ZUNOPropertyHandle property(new ZUNOProperty(key->GetValue(), kind, valueText));
        if (property.IsValid()) properties.Add(property);
      }
    }
    // The properties are gathered over the whole entry and attached as one container, named after
    // the instance. A node without any gets no container.
    if (node && !properties.IsEmpty()) {
      ZUNOString name;
      node->GetNameOfInstance(name);
      ZUNOPropertyContainerHandle container(new ZUNOPropertyContainer(properties, name));
      node->SetNodeUserProperties(container);
    }
  }
  // Given once for the whole graph, when no part received an angular, segment length or chordal
  // value.
  if (!lodParameters) ZUNOWarning::Printf("Missing LOD parameter data.\n");
}

// Replaces unit texts that read "unknown", in any case, with a unit derived from the parent. The
// walk goes level by level from the root, so a unit settled higher up can serve the nodes below
// it.
void ZUNOJTLSGData::UpdateUnknownUnit() {
  if (!root_) return;
  // The tree is acyclic once linked, but shared subtrees would be queued once
  // per path; each node is handled once, which gives the same units.
  std::unordered_set<const ZUNOJTBaseNodeData*> seen;
  std::deque<ZUNOJTBaseNodeData*> queue{root_};
  while (!queue.empty()) {
    ZUNOJTBaseNodeData* node = queue.front();
    queue.pop_front();
    // An instance without a child puts a null into the queue, which is dropped here.
    if (!node || !seen.insert(node).second) continue;
    ZUNOJTStringPropertyAtomData* unitAtom = node->GetUnitAtom();
    if (unitAtom && unitAtom->GetValue().equalsIgnoreCase(kUnknownUnit)) {
      ZUNOJTBaseNodeData* parent = node->GetParent();
      ZUNOUnit unit = ZUNOUnitUnknown;
      ZUNOString unitText;
      double* matrix = nullptr;
      if (parent) {
        // A meta node states its own unit. An instance has to ask its own parent, and
        // GetParentUnit already takes that parent's scale into account. Under any other parent the
        // unit stays unknown.
        if (parent->GetNodeType() == jt::kNodeMeta) {
          parent->GetUnits(unitText);
          unit = ZUNOUnitValue::GetUnitFromString(unitText);
        } else if (ZUNOJTInstanceNodeData* instance = AsInstance(parent)) {
          instance->GetParentUnit(unit);
          unitText = ZUNOUnitValue::GetUnitAsString(unit);
        }
        // The qualified call takes the base class version even where a derived class overrides it.
        matrix = parent->ZUNOJTBaseNodeData::GetTransform();
      }
      if (matrix) {
        // The scale is the length of the first row, so a row of 0, 2, 0 gives 2. With a transform
        // the unit is derived from this scale, and without one the parent's text is copied as it
        // is.
        const double scale = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
        unitAtom->SetValue(ZUNOUnitValue::GetChildUnitFromParentUnitAndScaleFactor(unit, scale));
        // GetTransform hands over a matrix that has to be freed here.
        JTMemoryFree(matrix);
      } else if (unit != ZUNOUnitUnknown) {
        // Reached only with a known unit, so an atom that cannot be resolved keeps its text.
        unitAtom->SetValue(unitText);
      }
    }
    if (ZUNOJTInstanceNodeData* instance = AsInstance(node)) {
      queue.push_back(instance->GetChild());
    } else if (node->GetNodeType() != jt::kNodePart) {
      if (ZUNOJTGroupNodeData* group = AsGroup(node))
        for (int i = 0; i < group->GetChildCount(); ++i) queue.push_back(group->GetChildAt(i));
    }
  }
}
