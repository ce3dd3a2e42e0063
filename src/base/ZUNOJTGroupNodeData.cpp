/*
 * Reads the child ids of a group node and, once child pointers are linked, walks the tree below
 * it. BuildVerifiedStructure drops unresolved children and puts external roots in place of their
 * partitions; the other walks look for LODs, gather metadata GUIDs and test the sub node property.
 * childIds_ and children_ run in parallel, so a change to one has to be matched in the other.
 */
#include "ZUNOJTGroupNodeData.h"

#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTransformData.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTGroupNodeData::ReadGroupNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadBaseNodeData(reader, objectType);
  jt::ReadClassVersion(reader);
  int32_t n = reader->ReadInt32();
  // The count is checked against 4 bytes per id before memory is reserved for it; a refused count
  // leaves the list as it was.
  if (n == 0 || !reader->AcceptCount(n, 4)) return;
  childIds_.Reserve(childIds_.GetSize() + n);
  for (int32_t i = 0; i < n; ++i) childIds_.Add(reader->ReadInt32());
}

ZUNOJTBaseNodeData* ZUNOJTGroupNodeData::GetChildAt(int index) const {
  ZUNOJTBaseNodeData* child = nullptr;
  children_.Get(index, child);
  return child;
}

ZUNOJTTransformData* ZUNOJTGroupNodeData::GetTransform() const {
  for (ZUNOJTBaseAttributeData* a : GetAttributePointers())
    if (a && a->GetAttributeType() == jt::kAttrTransform) return static_cast<ZUNOJTTransformData*>(a);
  return nullptr;
}

bool ZUNOJTGroupNodeData::GetNumberOfLODs(int& count, int& selected, ZUNODynamicArray<ZUNOString>& angular,
                                         ZUNODynamicArray<ZUNOString>& segLength,
                                         ZUNODynamicArray<ZUNOString>& chordal) const {
  bool answer = false;
  for (ZUNOJTBaseNodeData* child : children_) {
    if (!child) continue;
    switch (child->GetNodeType()) {
      case jt::kNodeMeta:
        answer = static_cast<ZUNOJTGroupNodeData*>(child)->GetNumberOfLODs(count, selected, angular, segLength, chordal);
        break;
      case jt::kNodeInstance:
        answer = static_cast<ZUNOJTInstanceNodeData*>(child)->GetNumberOfLODs(count, selected, angular, segLength,
                                                                             chordal);
        break;
      case jt::kNodeRangeLOD:
        // A range LOD child supplies only the selected level and the loop goes on, while a part
        // child ends the search at once with true.
        static_cast<ZUNOJTRangeLODNodeData*>(child)->GetCurrentSelectedLOD(selected);
        answer = true;
        break;
      case jt::kNodePart:
        static_cast<ZUNOJTPartNodeData*>(child)->GetNumberOfLODs(count, selected, angular, segLength, chordal);
        return true;
      default:
        break;
    }
  }
  return answer;
}

namespace {
// Nodes without a child list answer as a group without children would.
bool SubNodeProperty(const ZUNOJTBaseNodeData* node) {
  // A null node also gives false, because dynamic_cast of a null pointer yields null.
  auto* group = dynamic_cast<const ZUNOJTGroupNodeData*>(node);
  return group && group->CheckForSubNodeProperty();
}

bool HasTransformAttribute(const ZUNOJTBaseNodeData* node) {
  for (const ZUNOJTBaseAttributeData* a : node->GetAttributePointers())
    if (a && a->GetAttributeType() == jt::kAttrTransform) return true;
  return false;
}
}  // namespace

bool ZUNOJTGroupNodeData::BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) {
  // A node reached again, through sharing or a cycle, is not walked twice; it answers with what
  // has been resolved so far.
  if (IsVisited()) return IsResolved();
  SetVisited(true);
  const bool keepMissing = ZUNOJTOptions::_pEnableMissingComponentsData;
  // Compacted in place: dropping thousands of unresolved partitions one
  // erase at a time would be quadratic.
  const int n = children_.GetSize();
  const int ids = childIds_.GetSize();
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    ZUNOJTBaseNodeData* child = children_[i];
    int id = i < ids ? childIds_[i] : 0;
    if (child) {
      bool ok = child->BuildVerifiedStructure(file, map);
      // One resolved child is enough to make the whole group resolved.
      if (ok) SetResolved(true);
      // Skipping the rest of the pass drops the child, since kept does not advance. Null entries
      // never come to this test and are kept.
      if (!ok && !keepMissing) continue;
      if (child->GetNodeType() == jt::kNodePartition) {
        auto* partition = static_cast<ZUNOJTPartitionNodeData*>(child);
        if (ZUNOJTBaseNodeData* root = partition->GetExternalRoot()) {
          // The external root takes the partition's place below, so it is given the partition's
          // attributes too; a partition without any leaves the root's attributes alone.
          if (!partition->GetAttributeIDs().IsEmpty())
            root->SetAttributes(partition->GetAttributeIDs(), partition->GetAttributePointers());
          // A root that already has a parent, for instance from another partition, keeps it.
          if (!root->GetParent()) root->SetParent(this);
          child = root;
          // The id changes along with the pointer so that both lists still name the same node.
          id = root->GetObjectId();
        }
      }
    }
    // kept is never greater than i, so this write cannot destroy an entry still to be visited.
    // With children A, B, C and B dropped, C moves to slot 1 and kept ends at 2.
    children_[kept] = child;
    if (i < ids) childIds_[kept] = id;
    ++kept;
  }
  children_.Resize(kept);
  // Identifiers beyond the pointers (never linked) stay behind the kept ones.
  int tail = ids > n ? ids - n : 0;
  // With 3 children, 5 ids and one child dropped, kept is 2 and tail is 2: ids 3 and 4 move to
  // slots 2 and 3, and the list shrinks to 4.
  for (int i = 0; i < tail; ++i) childIds_[kept + i] = childIds_[n + i];
  childIds_.Resize((kept < ids ? kept : ids) + tail);
  return IsResolved();
}

void ZUNOJTGroupNodeData::PopulateNodeGuids() {
  ZUNOString name;
  GetNameOfInstance(name);
  for (ZUNOJTBaseNodeData* child : children_) {
    if (!child) continue;
    // A part without a trimmed name takes this group's name, and its late loaded atoms are passed
    // over in this call.
    if (child->GetNodeType() == jt::kNodePart && child->GetStoredTrimmedName().isEmpty()) {
      child->SetStoredTrimmedName(GetStoredTrimmedName());
      continue;
    }
    for (int i = 0, m = child->GetNumberOfLateLoadedPropertyAtom(); i < m; ++i) {
      ZUNOJTLateLoadedPropertyAtomData* atom = child->GetLateLoadedPropertyAtom(i);
      // Metadata found on a child is recorded on this group, under the group's own instance name.
      if (atom && IsMetaDataSegment(atom->GetSegmentType())) AddMetaDataGUIDAndName(atom->GetSegmentGUID(), name);
    }
  }
}

bool ZUNOJTGroupNodeData::CheckForSubNodeProperty() const {
  // The result starts true only for a group that has children and whose external root flag is not
  // 1. From here on the loop can only turn it false.
  bool result = GetChildCount() >= 1 && GetExternalRootFlag() != 1;
  const bool isPart = GetNodeType() == jt::kNodePart;
  for (ZUNOJTBaseNodeData* child : children_) {
    if (child && child->GetNodeType() == jt::kNodeInstance) {
      ZUNOJTBaseNodeData* instanced = static_cast<ZUNOJTInstanceNodeData*>(child)->GetChild();
      if (child->IsSubNode()) {
        // An instance that is a sub node has its target checked only if that target is flagged as
        // an external root; otherwise the result stays as it is.
        if (instanced && instanced->GetExternalRootFlag() == 1) result = result && SubNodeProperty(instanced);
      } else if (HasTransformAttribute(child)) {
        // A transform on an instance that is not a sub node rules the property out, whatever lies
        // below it.
        result = false;
      } else {
        result = result && SubNodeProperty(instanced);
      }
    } else if (isPart) {
      // Below a part, children other than instances are not walked: the part's own sub node flag
      // decides, even for a null entry.
      result = result && IsSubNode();
    } else if (child) {
      result = result && SubNodeProperty(child);
    }
  }
  return result;
}
