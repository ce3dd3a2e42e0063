// Test-side builder of hand-linked scene graphs: nodes are read from JT 10
// element bytes (SceneGraphElements.h) (so child identifiers and file names are as a file gives
// them), then linked by pointer the way tree building links them. The kit
// owns every node and atom it makes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SceneGraphElements.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTMetaNodeData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTShapeLODNodeData.h"
#include "ZUNOJTStringPropertyAtomData.h"

class NodeKit {
public:
  static constexpr JTVersion kVersion{10, 0, "JT10"};

  // A group-derived node with these children (identifiers and pointers, the
  // children's parent set), or without children.
  ZUNOJTGroupNodeData* Group(int id, const std::vector<ZUNOJTBaseNodeData*>& children = {}) {
    return Make<ZUNOJTGroupNodeData>(id, children, [&](const sg::Ids& ids) { return sg::Group(kVersion, id, {}, ids); },
                                     [](ZUNOJTGroupNodeData* n, ZUNOJTReader* r) { n->ReadGroupNodeData(r, {}); });
  }
  ZUNOJTMetaNodeData* Meta(int id, const std::vector<ZUNOJTBaseNodeData*>& children = {}) {
    return Make<ZUNOJTMetaNodeData>(id, children, [&](const sg::Ids& ids) { return sg::Meta(kVersion, id, {}, ids); },
                                    [](ZUNOJTMetaNodeData* n, ZUNOJTReader* r) { n->ReadMetaNodeData(r, {}); });
  }
  ZUNOJTPartNodeData* Part(int id, const std::vector<ZUNOJTBaseNodeData*>& children = {}) {
    return Make<ZUNOJTPartNodeData>(id, children, [&](const sg::Ids& ids) { return sg::Part(kVersion, id, {}, ids); },
                                    [](ZUNOJTPartNodeData* n, ZUNOJTReader* r) { n->ReadPartNodeData(r, {}); });
  }
  // A partition naming fileName (as stored, e.g. "sub/part1.jt;1").
  ZUNOJTPartitionNodeData* Partition(int id, const std::u16string& fileName,
                                     const std::vector<ZUNOJTBaseNodeData*>& children = {}) {
    return Make<ZUNOJTPartitionNodeData>(
        id, children, [&](const sg::Ids& ids) { return sg::Partition(kVersion, id, {}, ids, fileName); },
        [](ZUNOJTPartitionNodeData* n, ZUNOJTReader* r) { n->ReadPartitionNodeData(r, {}); });
  }
  // A range LOD without range limits.
  ZUNOJTRangeLODNodeData* RangeLOD(int id, const std::vector<ZUNOJTBaseNodeData*>& children = {}) {
    return Make<ZUNOJTRangeLODNodeData>(
        id, children, [&](const sg::Ids& ids) { return sg::RangeLOD(kVersion, id, {}, ids, {}); },
        [](ZUNOJTRangeLODNodeData* n, ZUNOJTReader* r) { n->ReadRangLODNodeData(r, {}); });
  }
  ZUNOJTInstanceNodeData* Instance(int id, ZUNOJTBaseNodeData* child) {
    auto* n = new ZUNOJTInstanceNodeData();
    n->SetObjectId(id);
    if (child) {
      n->SetChild(child);
      if (!child->GetParent()) child->SetParent(n);
    }
    nodes_.emplace_back(n);
    return n;
  }
  ZUNOJTShapeLODNodeData* TriStrip(int id) {
    auto* n = new ZUNOJTShapeLODNodeData();
    n->SetObjectId(id);
    nodes_.emplace_back(n);
    return n;
  }

  // A string atom holding the text.
  ZUNOJTStringPropertyAtomData* Text(const std::u16string& text) {
    auto r = MemReader(sg::StringAtom(kVersion, 0, text), kVersion.major, kVersion.minor);
    auto* atom = new ZUNOJTStringPropertyAtomData();
    atom->ReadStringPropertyData(r.get());
    atoms_.emplace_back(atom);
    return atom;
  }

  // The name atom (its text as stored) and the trimmed name tree building keeps.
  void Name(ZUNOJTBaseNodeData* node, const std::u16string& text) {
    ZUNOJTStringPropertyAtomData* atom = Text(text);
    node->SetNameAtom(atom);
    ZUNOString trimmed;
    atom->GetTrimmedName(trimmed);
    node->SetStoredTrimmedName(trimmed);
  }

  // A late-loaded atom naming a segment of the given type.
  ZUNOJTLateLoadedPropertyAtomData* LateLoaded(ZUNOJTBaseNodeData* node, const _GUID& segment, int segmentType) {
    auto r = MemReader(sg::LateLoadedAtom(kVersion, 0, segment, segmentType), kVersion.major, kVersion.minor);
    auto* atom = new ZUNOJTLateLoadedPropertyAtomData();
    atom->ReadLateLoadedPropertyData(r.get());
    atoms_.emplace_back(atom);
    node->AddLateLoadedPropertyAtom(atom);
    return atom;
  }

private:
  template <typename T, typename Data, typename Read>
  T* Make(int id, const std::vector<ZUNOJTBaseNodeData*>& children, Data data, Read read) {
    sg::Ids ids;
    for (auto* c : children) ids.push_back(c ? c->GetObjectId() : -1);
    auto r = MemReader(data(ids), kVersion.major, kVersion.minor);
    auto* n = new T();
    read(n, r.get());
    n->SetObjectId(id);
    for (auto* c : children) {
      n->AddChildPointer(c);
      if (c && !c->GetParent()) c->SetParent(n);
    }
    nodes_.emplace_back(n);
    return n;
  }

  std::vector<std::unique_ptr<ZUNOJTBaseNodeData>> nodes_;
  std::vector<std::unique_ptr<ZUNOJTBasePropertyAtomData>> atoms_;
};
