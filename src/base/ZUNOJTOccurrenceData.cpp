/*
 * Flattens a node tree into a list of component entities, one for each visited child that has a
 * colour, plus one for the root. ProcessOccurrenceData adds the root and starts the recursion in
 * ProcessChildOccurrenceData, which asks GetDefinition for the node that stands for each child.
 * definitions_ maps name and ID keys to the first node seen, so repeated parts share a definition.
 * onPath_ holds the nodes being walked and stops endless recursion.
 */
#include "ZUNOJTOccurrenceData.h"

#include <limits>

#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNONumFormatter.h"

namespace {
bool HasName(const ZUNOJTBaseNodeData* node) { return !node->GetStoredTrimmedName().isEmpty(); }

// Trimmed name N and object ID I: "N_I", "I" without a name, "N" for ID -1.
ZUNOString DefinitionKey(const ZUNOJTBaseNodeData* node) {
  ZUNOString name;
  node->GetNameOfInstance(name);
  const int id = node->GetObjectId();
  if (id == -1) return name;
  ZUNOString number = ZUNONumFormatter("C").FormatInt(id);
  return name.isEmpty() ? number : name + ZUNOString("_") + number;
}
}  // namespace

ZUNOJTOccurrenceData::ZUNOJTOccurrenceData() = default;

// The copy gets a fresh ZUNOReferenceCount base and does not take over onPath_, which only has
// meaning during a walk.
ZUNOJTOccurrenceData::ZUNOJTOccurrenceData(const ZUNOJTOccurrenceData& other)
    : ZUNOReferenceCount(), components_(other.components_), definitions_(other.definitions_) {}

ZUNOJTOccurrenceData::~ZUNOJTOccurrenceData() = default;

ZUNOResult ZUNOJTOccurrenceData::GetOrCreateComponentEntity(ZUNOComponentEntityHandle& entity) {
  if (!entity.IsValid()) entity = ZUNOComponentEntityHandle(new ZUNOComponentEntity());
  return jt::kOk;
}

ZUNOResult ZUNOJTOccurrenceData::CreateComponent(ZUNOJTBaseNodeData* node, ZUNOComponentEntityHandle& out) {
  if (!node) return jt::kFailure;
  const float unset = std::numeric_limits<float>::max();
  RGBA color{unset, unset, unset, unset};
  // A node without a colour yields failure, so the callers add no component for it, yet its
  // children are still walked.
  if (!node->GetColor(color)) return jt::kFailure;
  ZUNOComponentEntityHandle entity;
  GetOrCreateComponentEntity(entity);
  entity->SetColorRGBA(color.red, color.green, color.blue, color.alpha);
  out = entity;
  return jt::kOk;
}

ZUNOResult ZUNOJTOccurrenceData::CreateComponent(ZUNOJTBaseNodeData* definition, ZUNOJTBaseNodeData* node,
                                                 ZUNODynamicArray<ZUNOJTBaseNodeData*> chain,
                                                 ZUNOComponentEntityHandle& out) {
  if (!definition || !node) return jt::kFailure;
  ZUNOComponentEntityHandle entity;
  if (CreateComponent(node, entity) != jt::kOk) return jt::kFailure;
  entity->SetOwnerComponentDefinition(definition);
  for (ZUNOJTBaseNodeData* n : chain)
    if (n) entity->AddComponentInstance(n);
  out = entity;
  return jt::kOk;
}

// Parts, and partitions flagged as external roots, are looked up by key; other nodes are their own
// definition. The first node with a key is stored, and a later one receives that earlier node: two
// parts named "Bolt" with ID 7 both use "Bolt_7" and resolve to the first.
ZUNOResult ZUNOJTOccurrenceData::GetDefinition(ZUNOJTBaseNodeData* node, ZUNOJTBaseNodeData*& definition) {
  if (!node) return jt::kFailure;
  definition = node;
  const int type = node->GetNodeType();
  if (type == jt::kNodePart || (type == jt::kNodePartition && node->GetExternalRootFlag() == 1)) {
    const ZUNOString key = DefinitionKey(node);
    if (!definitions_.Insert(key, node)) definitions_.Find(key, definition);
  }
  return jt::kOk;
}

void ZUNOJTOccurrenceData::ProcessOccurrenceData(ZUNOJTBaseNodeData* root) {
  if (!root) return;
  ZUNOComponentEntityHandle entity;
  if (CreateComponent(root, root, ZUNODynamicArray<ZUNOJTBaseNodeData*>(), entity) == jt::kOk)
    components_.Add(entity);
  ZUNOJTBaseNodeData* definition = nullptr;
  GetDefinition(root, definition);
  // Starts each walk with an empty path, because a leftover entry would make that node look busy
  // and skip its children.
  onPath_.clear();
  ProcessChildOccurrenceData(definition);
}

void ZUNOJTOccurrenceData::ProcessChildOccurrenceData(ZUNOJTBaseNodeData* node) {
  if (!node) return;
  ZUNOJTReaderFile* reader = node->GetJTReader();
  if (!reader) return;
  // The tree is acyclic, but a definition found by key may be a node whose
  // walk is under way (two files' roots under one key).
  if (!onPath_.insert(node).second) return;
  // The destructor takes the node off the path on every return below. The same definition can
  // therefore be walked again from a sibling, and only nesting inside itself is blocked.
  struct Leave {
    std::unordered_set<const ZUNOJTBaseNodeData*>& path;
    const ZUNOJTBaseNodeData* node;
    ~Leave() { path.erase(node); }
  } leave{onPath_, node};

  reader->ProcessAssemblyMetaData(node);

  ZUNOJTBaseNodeData* definition = nullptr;
  ZUNOJTBaseNodeData* walked = nullptr;
  if (node->GetNodeType() == jt::kNodeInstance) {
    definition = static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild();
    if (!definition) return;
    const int k = definition->GetNodeType() == jt::kNodePartition ? definition->GetChildCount() : 1;
    if (definition->GetNodeType() == jt::kNodePart || k == 0 || definition->GetChildCount() == 0) return;
    ZUNOJTBaseNodeData* first = definition->GetChildAt(0);
    // A named first child means the definition's own children are the components. An unnamed one
    // is treated as a wrapper, and its children are walked instead; a null one ends the walk.
    walked = first && HasName(first) ? definition : first;
  } else {
    definition = node;
    walked = node;
    // The same wrapper rule applies here only to a sole child: with two or more children the node
    // itself is walked, whether they have names or not.
    if (node->GetChildCount() == 1 && node->GetNodeType() != jt::kNodePart) {
      ZUNOJTBaseNodeData* only = node->GetChildAt(0);
      walked = only && HasName(only) ? definition : only;
    }
  }
  if (!walked) return;
  const int type = walked->GetNodeType();
  if (type == jt::kNodeInstance || type == jt::kNodePart) return;

  for (int i = 0, n = walked->GetChildCount(); i < n; ++i) {
    ZUNOJTBaseNodeData* child = walked->GetChildAt(i);
    if (!child) continue;
    ZUNOComponentEntityHandle entity;
    ZUNODynamicArray<ZUNOJTBaseNodeData*> chain;
    chain.Add(child);
    // The owner is the definition, even when the children come from an unnamed wrapper below it.
    if (CreateComponent(definition, child, chain, entity) == jt::kOk) components_.Add(entity);
    ZUNOJTBaseNodeData* childDefinition = nullptr;
    GetDefinition(child, childDefinition);
    // Parts are leaves of this walk. An instance is its own definition here, and the recursive
    // call follows it to the node it refers to.
    if (childDefinition && childDefinition->GetNodeType() != jt::kNodePart) ProcessChildOccurrenceData(childDefinition);
  }
}

ZUNOResult ZUNOJTOccurrenceData::GetNumberOfComponents(int& count) {
  count = components_.GetSize();
  return jt::kOk;
}

ZUNOResult ZUNOJTOccurrenceData::GetComponent(const int& index, ZUNOComponentEntityHandle& out) {
  // An index that the list rejects is reported as kFailure.
  return components_.Get(index, out) ? ZUNOResult(jt::kOk) : ZUNOResult(jt::kFailure);
}
