// The product structure handed to the host as component entities: one entity
// per occurrence whose node carries a material colour, with the definition
// node it belongs to and the occurrence node itself. The node pointers given
// to the host and kept in the definitions map are not owned; they stay valid
// while the document's scene graph lives.
#pragma once
#include <unordered_set>

#include "JTMemory.h"
#include "ZUNOComponentEntity.h"
#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTExport.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNOJTBaseNodeData;

class ZUNOJT_EXPORT ZUNOJTOccurrenceData : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTOccurrenceData();
  // Copies both lists; the node pointers are shared.
  ZUNOJTOccurrenceData(const ZUNOJTOccurrenceData& other);
  ZUNOJTOccurrenceData& operator=(const ZUNOJTOccurrenceData&) = delete;
  ~ZUNOJTOccurrenceData() override;

  // Walks the scene graph below the root, appending components (a second
  // call appends more and reuses the definitions already met). Nodes without
  // a reader are not walked. On the way the product structure's user
  // properties go to its nodes. The recursion goes as deep as the tree; a
  // definition already being walked on the current path is not walked again.
  void ProcessOccurrenceData(ZUNOJTBaseNodeData* root);
  ZUNOResult GetNumberOfComponents(int& count);
  // 0x1000001 and out untouched for an index outside the list.
  ZUNOResult GetComponent(const int& index, ZUNOComponentEntityHandle& out);

private:
  friend struct ZUNOJTOccurrenceDataTestAccess;

  void ProcessChildOccurrenceData(ZUNOJTBaseNodeData* node);
  ZUNOResult CreateComponent(ZUNOJTBaseNodeData* definition, ZUNOJTBaseNodeData* node,
                             ZUNODynamicArray<ZUNOJTBaseNodeData*> chain, ZUNOComponentEntityHandle& out);
  ZUNOResult CreateComponent(ZUNOJTBaseNodeData* node, ZUNOComponentEntityHandle& out);
  // The first node met under the node's key stands for every later one:
  // parts and roots of external files only; any other node is its own.
  ZUNOResult GetDefinition(ZUNOJTBaseNodeData* node, ZUNOJTBaseNodeData*& definition);
  ZUNOResult GetOrCreateComponentEntity(ZUNOComponentEntityHandle& entity);

  ZUNODynamicArray<ZUNOComponentEntityHandle> components_{4};
  ZUNOHashMap<ZUNOString, ZUNOJTBaseNodeData*, ZUNOStringHash> definitions_{12, 0.75f};
  std::unordered_set<const ZUNOJTBaseNodeData*> onPath_;
};
