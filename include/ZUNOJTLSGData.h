// One file's logical scene graph: the nodes, attributes and property atoms of
// its scene-graph segment, filed by object ID as the element readers below
// read them, the property table read after the last element, and the
// per-node queries (colour, layer, name, shape attributes) that walk from a
// node to the root. Owns every node, attribute and atom it filed: they are
// made in its arena (the string atoms' texts too) and go with it, so pointers
// to them are valid as long as the container; not copyable.
#pragma once
#include <memory>

#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTSegment.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

class ZUNOJTBaseAttributeData;
class ZUNOJTBaseNodeData;
class ZUNOJTBasePropertyAtomData;
class ZUNOJTBrepData;
class ZUNOJTShapeAttributes;
class ZUNOJTStringPropertyAtomData;
struct ZUNOJTDate;
struct ZUNOJTToolsProgressTrackingInfo;
namespace jt {
class Arena;
}

// "year/month/day-hour:minute:second", the month counted from 1, month to
// second with two digits.
ZUNOJT_EXPORT ZUNOString FormatJTDate(const ZUNOJTDate& date);

class ZUNOJT_EXPORT ZUNOJTLSGData : public ZUNOJTSegment {
public:
  using NodeMap = ZUNOHashMap<int, ZUNOJTBaseNodeData*>;
  using AtomMap = ZUNOHashMap<int, ZUNOJTBasePropertyAtomData*>;
  using AttributeMap = ZUNOHashMap<int, ZUNOJTBaseAttributeData*>;

  ZUNOJTLSGData();
  ZUNOJTLSGData(const ZUNOJTLSGData&) = delete;
  ZUNOJTLSGData& operator=(const ZUNOJTLSGData&) = delete;
  ~ZUNOJTLSGData() override;

  // Element readers, one per element kind. Each reads the element into a new
  // object and files it under its object ID: the given one (from the element
  // header) from JT 9 on, the one in the element before. A duplicate ID keeps
  // the object filed first; a node's ID still enters the read order. Nothing
  // for a null reader.
  void ReadPartitionNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadGroupNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadInstanceNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadPartNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadMetaNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadRangeLODNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadSwitchNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadVertexShapeNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadTripSetNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  // Vertex shape node plus the poly-line fields (dropped).
  void ReadPolyLineNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  // Group node plus the level-of-detail fields (dropped).
  void ReadLODNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  // Vertex shape node plus the point-set fields (dropped).
  void ReadPointSetNodeData(ZUNOJTReader* reader, _GUID objectType, int objectId);
  void ReadStringPropertyData(ZUNOJTReader* reader, int objectId);
  void ReadIntegerPropertyData(ZUNOJTReader* reader, int objectId);
  void ReadFloatPropertyData(ZUNOJTReader* reader, int objectId);
  void ReadObjectReferencePropertyData(ZUNOJTReader* reader, int objectId);
  void ReadDatePropertyData(ZUNOJTReader* reader, int objectId);
  void ReadLateLoadedPropertyData(ZUNOJTReader* reader, int objectId);
  // The material record's identifier becomes the object ID in decimal.
  void ReadMaterialData(ZUNOJTReader* reader, int objectId);
  void ReadLineStyleData(ZUNOJTReader* reader, int objectId);
  // Throws the decoding failure when the palette packet cannot be decoded.
  void ReadPaletteMapData(ZUNOJTReader* reader, int objectId);
  void ReadTransformData(ZUNOJTReader* reader, int objectId, int elementLength);
  void ReadTextureImageData(ZUNOJTReader* reader, int objectId);

  // Appends, in file order, per element: its ID, each key and value atom ID,
  // and the 0 that ends the element. An element count that does not fit in
  // what remains reads nothing; a missing 0 ends the list at the end of data.
  void ReadPropertyTableData(ZUNOJTReader* reader);

  // Links the filed elements into a tree once the property table was read:
  // the root is the first partition in read order (without one nothing
  // happens), attributes, children, instance children and parents are
  // resolved by ID (missing IDs are left out), the property table is applied,
  // unknown units are replaced and the units taken. Afterwards the property
  // table and the atom and attribute maps are empty.
  //
  // The result is a tree: each node is linked once, links that would close a
  // cycle are dropped, and so are links that would put a node more than
  // kMaxTreeDepth levels below another (a warning tells how many), so every
  // recursive walk of the graph ends and stays within the stack.
  void BuildLSGTree(const ZUNOJTToolsProgressTrackingInfo& progress);
  static constexpr int kMaxTreeDepth = 1024;

  // Null when nothing is filed under the ID.
  ZUNOJTBaseNodeData* FindNodeByID(int id) const;
  ZUNOJTBaseAttributeData* FindAttrByID(int id) const;
  ZUNOJTBasePropertyAtomData* FindPropertyAtomByID(int id) const;

  ZUNOJTBaseNodeData* GetRoot() const { return root_; }
  ZUNOString GetUnits() const { return units_; }
  bool IsMonolithicFile() const { return monolithic_; }
  ZUNODynamicArray<ZUNOJTBaseAttributeData*> GetBaseAttributeData() const { return attributes_; }
  ZUNOJTBaseNodeData* GetFatherNode(ZUNOJTBaseNodeData* node) const;
  // (0.6, 0.6, 0.6, 1) and an empty text, whatever the argument.
  RGBA GetColor(int) const;
  ZUNOString GetName(int) const { return ZUNOString(); }

  // Diffuse colour of the first material of the outermost node with one on
  // the path from the node to the root; false and out untouched when none.
  bool GetColorByNode(ZUNOJTBaseNodeData* node, RGBA& out) const;
  // The nearest layer text on the path as a number; -1 when there is none.
  int GetLayerByNode(ZUNOJTBaseNodeData* node) const;
  // The trimmed name of the nearest named node on the path; empty when none.
  ZUNOString GetNameByNode(ZUNOJTBaseNodeData* node) const;
  // Textures, materials and palette maps of every node on the path.
  bool GetShapeAttributesByNode(ZUNOJTBaseNodeData* node, std::shared_ptr<ZUNOJTShapeAttributes>& attributes) const;
  // The units := the unit text of the first node in read order with a unit atom.
  void SetUnits();
  // Colour, name and layer of the first node in read order whose late-loaded
  // atoms name the B-rep's segment.
  void UpdateBrepAttr(ZUNOJTBrepData* brep) const;

  const ZUNODynamicArray<int>& GetPropertyTable() const { return propertyTable_; }
  const ZUNODynamicArray<int>& GetReadOrder() const { return readOrder_; }
  const ZUNODynamicArray<ZUNOJTBasePropertyAtomData*>& GetPropertyAtoms() const { return atoms_; }
  const NodeMap& GetNodeMap() const { return nodeMap_; }
  const AtomMap& GetPropertyAtomMap() const { return atomMap_; }
  const AttributeMap& GetAttributeMap() const { return attributeMap_; }

private:
  // Files a node that has read its element; a node whose ID is taken is
  // deleted (its ID stays in the read order). Answers the filed node or null.
  ZUNOJTBaseNodeData* AddToNodes(ZUNOJTBaseNodeData* node, int objectId, ZUNOJTReader* reader);
  void AddToAttributes(ZUNOJTBaseAttributeData* attribute, int objectId, ZUNOJTReader* reader);
  void AddToProperties(ZUNOJTBasePropertyAtomData* atom, int objectId, ZUNOJTReader* reader);
  // False for the keys JT_LLPROP_PMI and JT_LLPROP_METADATA.
  bool IsUserProperty(ZUNOJTStringPropertyAtomData& key) const;
  // Breadth-first from the root: a unit atom saying "unknown" (any case)
  // takes the unit of the parent meta node or instance, scaled by the
  // parent's transform.
  void UpdateUnknownUnit();
  // Resolves attributes and child links of the nodes in read order.
  void LinkNodes(bool progress);
  // Applies the property table to nodes and attributes.
  void ApplyPropertyTable();

  // First, so that it goes last: the objects below point into it.
  std::unique_ptr<jt::Arena> arena_;
  ZUNODynamicArray<int> propertyTable_;
  ZUNOString units_;
  NodeMap nodeMap_{12, 0.75f};
  AtomMap atomMap_{12, 0.75f};
  AttributeMap attributeMap_{12, 0.75f};
  ZUNODynamicArray<int> readOrder_;
  ZUNODynamicArray<ZUNOJTBaseAttributeData*> attributes_;
  ZUNODynamicArray<ZUNOJTBasePropertyAtomData*> atoms_;
  ZUNOJTBaseNodeData* root_ = nullptr;
  bool monolithic_ = true;
};
