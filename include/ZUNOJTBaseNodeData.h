// Base of the scene-graph node classes. A node owns only its own strings,
// arrays and maps; its parent, children, attributes, atoms, reader and
// documents belong to others (the scene-graph container owns the nodes,
// attributes and atoms). Copies duplicate the node's own data and share the
// pointers.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOFilePath.h"
#include "ZUNOJTBaseEntity.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTGUIDKey.h"
#include "ZUNOJTTypes.h"
#include "ZUNOProperty.h"
#include "ZUNOString.h"

class ZUNOJTBaseAttributeData;
class ZUNOJTDataDoc;
class ZUNOJTDocument;
class ZUNOJTLateLoadedPropertyAtomData;
class ZUNOJTReaderFile;
class ZUNOJTShapeAttributes;
class ZUNOJTStringPropertyAtomData;

namespace jt {
// Node type codes.
constexpr int kNodePartition = 1;
constexpr int kNodeGroup = 2;
constexpr int kNodeInstance = 3;
constexpr int kNodePart = 4;
constexpr int kNodeMeta = 5;
constexpr int kNodeLOD = 6;
constexpr int kNodeRangeLOD = 7;
constexpr int kNodeSwitch = 8;
constexpr int kNodeBaseShape = 9;
constexpr int kNodeVertexShape = 10;
constexpr int kNodeTriStripSet = 11;
constexpr int kNodePointSet = 12;
}  // namespace jt

class ZUNOJT_EXPORT ZUNOJTBaseNodeData : public ZUNOJTBaseEntity {
public:
  using ShapeAttributesPtr = std::shared_ptr<ZUNOJTShapeAttributes>;
  using ShapeAttributesMap = ZUNOJTGUIDMap<ShapeAttributesPtr>;
  using MetaDataGUIDsVsName = std::vector<std::pair<_GUID, ZUNOString>>;
  using ShapeGUIDLists = std::vector<std::vector<_GUID>>;

  ZUNOJTBaseNodeData();
  ZUNOJTBaseNodeData(const ZUNOJTBaseNodeData&) = default;
  ZUNOJTBaseNodeData& operator=(const ZUNOJTBaseNodeData&) = delete;
  ~ZUNOJTBaseNodeData() override;

  // Element readers take the element's object-type GUID only to pass it on.
  // Nothing for a null reader. Counts that do not fit in what remains read
  // nothing more and leave the reader exhausted.
  void ReadBaseNodeData(ZUNOJTReader* reader, const _GUID& objectType);

  int GetNodeType() const { return nodeType_; }

  // The node's own reader, else the nearest ancestor's; null when none.
  ZUNOJTReaderFile* GetJTReader() const;
  ZUNOJTDataDoc* GetJTDataDoc() const;
  // The node's own data document only (no walk).
  ZUNOJTDataDoc* GetOwnJTDataDoc() const { return dataDoc_; }
  // The node's own document only.
  virtual ZUNOJTDocument* GetJTDocument() const { return document_; }
  void SetJTReader(ZUNOJTReaderFile* reader) { reader_ = reader; }
  void SetJTDataDoc(ZUNOJTDataDoc* doc) { dataDoc_ = doc; }
  // A null document is ignored.
  void SetJTDocument(ZUNOJTDocument* doc) {
    if (doc) document_ = doc;
  }

  // The stored trimmed name and 0; 0x1000001 and out untouched when it is empty.
  ZUNOResult GetNameOfInstance(ZUNOString& out) const;
  // The name atom's trimmed text; empty without a name atom.
  void GetTrimmedName(ZUNOString& out) const;
  const ZUNOString& GetStoredTrimmedName() const { return trimmedName_; }
  void SetStoredTrimmedName(const ZUNOString& name) { trimmedName_ = name; }
  // The unit atom's text; empty without a unit atom.
  void GetUnits(ZUNOString& out) const;
  int GetLayer() const { return -1; }

  // Diffuse colour of the last material among the attribute pointers.
  bool GetColor(RGBA& out) const;
  // A copy of the first transform's sixteen cells (caller frees with
  // JTMemoryFree), or null.
  double* GetTransform() const;
  // Adds the node's textures, materials (named after their name atoms) and
  // palette maps, last attribute first. True when any was added.
  bool GetShapeAttributes(ShapeAttributesPtr& attributes) const;

  // Nodes without a child list answer no children.
  virtual int GetChildCount() const { return 0; }
  virtual ZUNOJTBaseNodeData* GetChildAt(int index) const {
    (void)index;
    return nullptr;
  }

  const ZUNODynamicArray<int>& GetAttributeIDs() const { return attributeIds_; }
  const ZUNODynamicArray<ZUNOJTBaseAttributeData*>& GetAttributePointers() const { return attributes_; }
  void AddAttributePointer(ZUNOJTBaseAttributeData* attribute) { attributes_.Add(attribute); }
  // Appends the pointers and then the identifiers, unless ids is empty.
  void SetAttributes(ZUNODynamicArray<int> ids, ZUNODynamicArray<ZUNOJTBaseAttributeData*> attributes);

  ZUNOJTStringPropertyAtomData* GetNameAtom() const { return nameAtom_; }
  void SetNameAtom(ZUNOJTStringPropertyAtomData* atom) { nameAtom_ = atom; }
  ZUNOJTStringPropertyAtomData* GetLayerAtom() const { return layerAtom_; }
  void SetLayerAtom(ZUNOJTStringPropertyAtomData* atom) { layerAtom_ = atom; }
  ZUNOJTStringPropertyAtomData* GetUnitAtom() const { return unitAtom_; }
  void SetUnitAtom(ZUNOJTStringPropertyAtomData* atom) { unitAtom_ = atom; }
  ZUNOJTBaseNodeData* GetParent() const { return parent_; }
  void SetParent(ZUNOJTBaseNodeData* parent) { parent_ = parent; }

  int GetAssemblyFlag() const { return assemblyFlag_; }
  void SetAssemblyFlag(int flag) { assemblyFlag_ = flag; }
  int GetExternalRootFlag() const { return externalRootFlag_; }
  void SetExternalRootFlag(int flag) { externalRootFlag_ = flag; }
  bool IsSubNode() const { return subNode_; }
  void SetSubNode(bool on) { subNode_ = on; }
  bool IsVisited() const { return visited_; }
  void SetVisited(bool on) { visited_ = on; }
  bool IsResolved() const { return resolved_; }
  void SetResolved(bool on) { resolved_ = on; }
  int GetSelectedLOD() const { return selectedLOD_; }
  void SetSelectedLOD(int lod) { selectedLOD_ = lod; }
  int GetLODCount() const { return lodCount_; }
  void SetLODCount(int count) { lodCount_ = count; }

  void AddLateLoadedPropertyAtom(ZUNOJTLateLoadedPropertyAtomData* atom) { lateLoaded_.Add(atom); }
  int GetNumberOfLateLoadedPropertyAtom() const { return lateLoaded_.GetSize(); }
  // Null for an index outside 0..count-1.
  ZUNOJTLateLoadedPropertyAtomData* GetLateLoadedPropertyAtom(int index) const;
  bool IsMetaDataSegment(int segmentType) const;

  MetaDataGUIDsVsName GetMetaDataGUIDsVsName() const { return metaDataGuids_; }
  void AddMetaDataGUIDAndName(const _GUID& guid, const ZUNOString& name) { metaDataGuids_.emplace_back(guid, name); }
  bool IsMetaDataProcessed() const { return metaDataProcessed_; }
  void SetMetaDataIsProcessed(bool on) { metaDataProcessed_ = on; }

  // Always true.
  bool GetNodeUserProperties(ZUNOPropertyContainerHandle& out) const;
  bool GetNodeDefUserProperties(ZUNOPropertyContainerHandle& out) const;
  void SetNodeUserProperties(const ZUNOPropertyContainerHandle& properties) { userProperties_ = properties; }
  void SetNodeDefUserProperties(const ZUNOPropertyContainerHandle& properties) { defUserProperties_ = properties; }

  // The selected level of detail := the LODIdentifier option's value, when
  // the option exists.
  void UpdateSelctedShapeGUID();

  using FilePathMapPtr = std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>;
  // Structure check of the node and what lies below it, for the file being
  // read. It runs once per node (later calls answer the stored resolved flag),
  // opens the external files of partitions through the shared map (absent:
  // nothing opened yet) and drops what did not resolve. The base node and the
  // shape nodes always resolve.
  virtual bool BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map);
  // Appends the shape-GUID lists of the selected level of detail below the
  // node, and their attributes (a key already present keeps its value). 0 when
  // the walk found something; 0x1000001 for a part without lists or a node
  // without children; 0x1000015 for a tri-strip set node.
  ZUNOResult GetAllShapeGUIDsAndAttributes(ShapeGUIDLists& lists, ShapeAttributesMap& map);

  virtual ZUNODynamicArray<_GUID> GetCompGUIDs() const { return ZUNODynamicArray<_GUID>(); }
  virtual ShapeGUIDLists GetShapeGUIDs() const { return shapeGuids_; }
  virtual ShapeAttributesMap GetShapeGUIDVsShapeAttributesMap() const { return shapeAttributes_; }

protected:
  explicit ZUNOJTBaseNodeData(int nodeType);
  virtual void PopulateNodeGuids() {}
  // Selection over collected lists: the list of the selected level of detail
  // (an option value out of range selects 1) with its attributes from the
  // node's own map or, when that is empty, the node's own attributes shared
  // by every GUID of the list.
  void SelectShapeGUIDs(ShapeGUIDLists& lists, ShapeAttributesMap& map);

  ShapeGUIDLists shapeGuids_;
  ShapeAttributesMap shapeAttributes_;

private:
  int32_t nodeType_;
  int32_t assemblyFlag_ = 0;
  int32_t externalRootFlag_ = 0;
  // The node arrays start without room: a large graph has many nodes and
  // most of these arrays stay empty or small.
  ZUNODynamicArray<int> attributeIds_ = ZUNODynamicArray<int>(0);
  ZUNODynamicArray<ZUNOJTBaseAttributeData*> attributes_ = ZUNODynamicArray<ZUNOJTBaseAttributeData*>(0);
  ZUNOJTStringPropertyAtomData* nameAtom_ = nullptr;
  ZUNOJTStringPropertyAtomData* layerAtom_ = nullptr;
  ZUNOJTStringPropertyAtomData* unitAtom_ = nullptr;
  ZUNOJTBaseNodeData* parent_ = nullptr;
  bool subNode_ = false;
  MetaDataGUIDsVsName metaDataGuids_;
  ZUNOString trimmedName_;
  ZUNOJTReaderFile* reader_ = nullptr;
  ZUNOJTDataDoc* dataDoc_ = nullptr;
  ZUNOJTDocument* document_ = nullptr;
  bool visited_ = false;
  bool resolved_ = false;
  int32_t selectedLOD_ = 0;
  int32_t lodCount_ = 0;
  ZUNODynamicArray<ZUNOJTLateLoadedPropertyAtomData*> lateLoaded_ = ZUNODynamicArray<ZUNOJTLateLoadedPropertyAtomData*>(0);
  ZUNOPropertyContainerHandle userProperties_;
  ZUNOPropertyContainerHandle defUserProperties_;
  bool metaDataProcessed_ = false;
};
